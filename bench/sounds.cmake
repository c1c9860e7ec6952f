zev_add_bench(bench_sounds ${CMAKE_CURRENT_LIST_DIR}/sounds/BenchSounds.cpp)

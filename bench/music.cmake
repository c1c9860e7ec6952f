zev_add_bench(bench_music ${CMAKE_CURRENT_LIST_DIR}/music/BenchConversions.cpp)

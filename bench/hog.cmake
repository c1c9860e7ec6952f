zev_add_bench(bench_hog ${CMAKE_CURRENT_LIST_DIR}/hog/BenchHogArchive.cpp)
zev_add_bench(bench_hog_rebuild ${CMAKE_CURRENT_LIST_DIR}/hog/RebuildOnly.cpp)
add_executable(bench_make_hog ${CMAKE_CURRENT_LIST_DIR}/hog/MakeBigHog.cpp)

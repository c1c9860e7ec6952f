zev_add_bench(bench_ham_rebuild ${CMAKE_CURRENT_LIST_DIR}/tables/HamRebuild.cpp)

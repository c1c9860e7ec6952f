zev_add_bench(bench_gif ${CMAKE_CURRENT_LIST_DIR}/gif/GifBench.cpp)
target_link_libraries(bench_gif PRIVATE gif)

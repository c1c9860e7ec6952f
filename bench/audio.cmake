zev_add_bench(bench_audio_render ${CMAKE_CURRENT_LIST_DIR}/audio/RenderBench.cpp)
target_link_libraries(bench_audio_render PRIVATE zevaudio)

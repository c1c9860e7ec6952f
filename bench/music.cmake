zev_add_bench(bench_music ${CMAKE_CURRENT_LIST_DIR}/music/BenchConversions.cpp)
if(ZEV_BUILD_EDITOR)
  zev_add_bench(bench_music_manager ${CMAKE_CURRENT_LIST_DIR}/music/MusicManagerBench.cpp)
  target_link_libraries(bench_music_manager PRIVATE zevedit PkgConfig::FluidSynth)
  target_compile_definitions(bench_music_manager PRIVATE ZEV_DESCRIPTION_DIR="${ZEV_DESCRIPTION_DIR}"
                             ZEV_TOOL_PATH="$<TARGET_FILE:zevtool>")
  add_dependencies(bench_music_manager zevtool)
endif()

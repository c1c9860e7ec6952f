zev_add_bench(bench_sounds ${CMAKE_CURRENT_LIST_DIR}/sounds/BenchSounds.cpp)
# The Sound Manager window against plain Qt and SDL (fill and first buffer).
if(ZEV_BUILD_EDITOR)
  zev_add_bench(bench_sound_manager ${CMAKE_CURRENT_LIST_DIR}/sounds/BenchSoundManager.cpp)
  target_link_libraries(bench_sound_manager PRIVATE zevedit)
  target_compile_definitions(bench_sound_manager PRIVATE ZEV_DESCRIPTION_DIR="${ZEV_DESCRIPTION_DIR}")
endif()

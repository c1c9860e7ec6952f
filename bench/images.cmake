zev_add_bench(bench_images ${CMAKE_CURRENT_LIST_DIR}/images/BenchCodec.cpp)
# A whole-picture colour match as one program run (read BMP, match every pixel, write BMP), timed by
# bench/images-match.sh against GraphicsMagick doing the same.
add_executable(bench_images_match ${CMAKE_CURRENT_LIST_DIR}/images/MatchPicture.cpp)
target_link_libraries(bench_images_match PRIVATE zevcore)
target_include_directories(bench_images_match PRIVATE ${CMAKE_SOURCE_DIR}/src)
if(ZEV_BUILD_EDITOR)
  zev_add_bench(bench_image_manager ${CMAKE_CURRENT_LIST_DIR}/images/ImageManagerBench.cpp)
  target_link_libraries(bench_image_manager PRIVATE zevedit)
  target_compile_definitions(bench_image_manager PRIVATE ZEV_DESCRIPTION_DIR="${ZEV_DESCRIPTION_DIR}")
endif()
# The quality measure of bench/images-quality.sh: a matched picture against its true-colour source.
add_executable(bench_images_quality ${CMAKE_CURRENT_LIST_DIR}/images/MatchQuality.cpp)
target_link_libraries(bench_images_quality PRIVATE zevcore)
target_include_directories(bench_images_quality PRIVATE ${CMAKE_SOURCE_DIR}/src)
zev_place_modules(bench_images_quality)
# Each colour rule on a 640 x 480 picture in the process, against the plain rule (bench/images-quality.sh).
add_executable(bench_images_rules ${CMAKE_CURRENT_LIST_DIR}/images/MatchRules.cpp)
target_link_libraries(bench_images_rules PRIVATE zevcore)
target_include_directories(bench_images_rules PRIVATE ${CMAKE_SOURCE_DIR}/src)
zev_place_modules(bench_images_rules)
# Replace with undo against Replace alone, and the history's memory (bench/images-undo.sh).
if(ZEV_BUILD_EDITOR)
  zev_add_bench(bench_images_undo ${CMAKE_CURRENT_LIST_DIR}/images/UndoBench.cpp)
  target_link_libraries(bench_images_undo PRIVATE zevedit)
endif()

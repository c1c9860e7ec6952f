# Start-up of the editor: a probe that builds the real main window and reports when it is shown, and
# an empty Qt main window beside it.
if(ZEV_BUILD_EDITOR)
  add_executable(zev2_startup_probe ${CMAKE_CURRENT_SOURCE_DIR}/shell/StartupProbe.cpp)
  target_link_libraries(zev2_startup_probe PRIVATE zevedit)
  target_include_directories(zev2_startup_probe PRIVATE ${CMAKE_SOURCE_DIR}/src)
  add_executable(bench_empty_window ${CMAKE_CURRENT_SOURCE_DIR}/shell/EmptyWindow.cpp)
  target_link_libraries(bench_empty_window PRIVATE Qt6::Widgets)
endif()
# Two whole programs side by side (bench/perf-table.sh).
add_executable(bench_runs ${CMAKE_CURRENT_LIST_DIR}/common/RunTimer.cpp)
# What a safe replace costs against a truncate, on the file system of a chosen folder.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_executable(bench_replace_ways ${CMAKE_CURRENT_LIST_DIR}/common/ReplaceWays.cpp)
endif()

target_sources(zevpatcher_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PatcherSmokeTest.cpp
)
add_dependencies(zevpatcher_tests zev2ptch)

target_sources(zevpatcher_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PatcherTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../core/sounds/SoundFixtures.cpp
)
target_include_directories(zevpatcher_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
add_dependencies(zevpatcher_tests zev2ptch zevtool)

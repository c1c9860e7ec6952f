target_sources(zevtool_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CheckCommandTest.cpp
)
add_dependencies(zevtool_tests zevtool)

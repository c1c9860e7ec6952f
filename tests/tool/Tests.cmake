target_sources(zevtool_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CheckCommandTest.cpp
)
add_dependencies(zevtool_tests zevtool)
# Each subsystem's command tests list themselves in tests/tool/<subsystem>.cmake.
foreach(part dat hog images kit sounds audio content)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${part}.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/${part}.cmake)
  endif()
endforeach()
target_sources(zevtool_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModulesTest.cpp
)

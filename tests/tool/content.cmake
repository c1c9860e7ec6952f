# hog show and txb.
target_sources(zevtool_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ContentToolTest.cpp
)

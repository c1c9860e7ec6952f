# Commands of the HOG, mission and music groups, and the sample HOG.
target_sources(zevtool_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HogToolTest.cpp
)

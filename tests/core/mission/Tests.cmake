# Missions checked as the game loads them.
target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MissionCheckTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionDiffTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionFixtures.h
)

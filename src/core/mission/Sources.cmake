# Checking a mission against the rules the game's loader applies, and what a mission changes.
target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BriefingRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HamCounts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HamCounts.h
  ${CMAKE_CURRENT_LIST_DIR}/HxmRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/MissionDiff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionDiff.h
  ${CMAKE_CURRENT_LIST_DIR}/MissionFileRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionFinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionFinding.h
  ${CMAKE_CURRENT_LIST_DIR}/MissionRules.h
  ${CMAKE_CURRENT_LIST_DIR}/MissionSources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionSources.h
  ${CMAKE_CURRENT_LIST_DIR}/PogRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundRules.cpp
)

target_sources(zevtool PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HogCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleHog.cpp
)

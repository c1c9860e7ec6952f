target_sources(zevtool PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PigCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SamplePig.cpp
)

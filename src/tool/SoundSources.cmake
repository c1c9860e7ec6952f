target_sources(zevtool PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleSounds.cpp
)

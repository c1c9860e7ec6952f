target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MidiEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HmpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiChannelSplit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiTiming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Music.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HmpToMidi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiToHmp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongLength.cpp
)

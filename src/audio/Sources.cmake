target_sources(zevaudio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioLibraries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaveImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavePlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongSynth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongRenderer.cpp
)

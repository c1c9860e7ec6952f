target_sources(zevaudio_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundFontTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavePlayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstBufferTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioOutputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiTimingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiPlayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongRendererTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DemoSongsTest.cpp
)

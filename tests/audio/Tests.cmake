target_sources(zevaudio_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundFontTest.cpp
)

target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundFormFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundFormTest.cpp
)

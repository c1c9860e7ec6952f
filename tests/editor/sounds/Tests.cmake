target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundUndoTest.cpp
)

target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DosTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogPreviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogUndoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogResPreviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionCheckDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionDetailsDialogTest.cpp
)

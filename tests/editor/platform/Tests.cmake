target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandGuardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DragOutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorStyleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabStopListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaPlayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PromptsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveResourcesDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdjustVolumeDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoHistoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoKeysTest.cpp
)

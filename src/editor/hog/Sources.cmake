target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogDocumentWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionDetailsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogDocumentWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatchDocumentWindow.cpp
)
# The HOG Manager's preview of entries and its text editor.
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DosText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEditDialog.cpp
)

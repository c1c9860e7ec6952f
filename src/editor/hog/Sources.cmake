# The HOG Manager, its preview of entries, its text editor, the mission details and the mission check.
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionCheckDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionChangesDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionDetailsDialog.cpp
)
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DosText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEditDialog.cpp
)

target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FullView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportFormatDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListCaptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportBitmapDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImagePreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeleteBitmapsCommand.cpp
)

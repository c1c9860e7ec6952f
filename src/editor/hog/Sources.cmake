target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogResForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevForm.cpp
)
# The HOG Manager's preview of entries and its text editor.
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DosText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEditForm.cpp
)

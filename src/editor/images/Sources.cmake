target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BigTForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExpForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListCaptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewTForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TexturePreview.cpp
)

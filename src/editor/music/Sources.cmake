target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MusicManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicPackDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicPackMaker.cpp
)

target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelChangeForm.cpp
)

target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundListBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaveStrip.cpp
)

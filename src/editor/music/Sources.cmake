target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MusicManager.cpp
)

target_sources(zevaudio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundFont.cpp
)

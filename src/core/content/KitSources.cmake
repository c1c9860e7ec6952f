# Drawing entries: PCX pictures come through the image kit.
target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EntryPicture.cpp
)

target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GifReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GifWriter.cpp
)

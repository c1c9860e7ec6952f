target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColourMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PigFile.cpp
)

# What HOG entries hold: pictures, palettes, fonts and texts of the game's own kinds, and drawing them.
target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BbmFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentKind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TxbText.cpp
)

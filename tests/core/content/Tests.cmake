target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BbmTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TxbTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentRealDataTest.cpp
)
# Drawing entries needs the image kit (PCX).
target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EntryPictureTest.cpp
)

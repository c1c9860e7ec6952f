target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BbmTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaletteFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TxbTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentRealDataTest.cpp
)
# Drawing entries needs the image kit (PCX), which the Windows build does not have.
if(NOT WIN32)
  target_sources(zevcore_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EntryPictureTest.cpp
  )
endif()

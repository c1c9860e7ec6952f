target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TextureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodecTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePaletteDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageListsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapExportPlanTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColourMatcherTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogSheetTest.cpp
)
# These check our codecs against GraphicsMagick and go through the image kit, which the Windows
# build has not.
if(NOT WIN32)
  target_sources(zevcore_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/KitImageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExportImageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImportImageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnimationImportTest.cpp
  )
endif()

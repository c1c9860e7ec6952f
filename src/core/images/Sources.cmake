target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColourMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePaletteData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PigFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PigRebuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoardHam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageImport.cpp
)

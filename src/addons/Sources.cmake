target_sources(zevaddons PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AddonKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DxaArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicPack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicPackTarget.cpp
)

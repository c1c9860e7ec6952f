target_sources(zevaddonkit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AddonKitEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipArchives.cpp
)

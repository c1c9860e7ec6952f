target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveChanges.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogArchiveEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogRenaming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelPogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongListFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongSource.cpp
)
# HOG documents (the document windows' model).
target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentPaste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogDocument.cpp
)

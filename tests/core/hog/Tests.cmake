target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HogArchiveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionSoundsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicEditingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogEntryDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelPogsTest.cpp
)
# HOG documents.
target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentPasteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogDocumentTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogArchiveEditTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogRenamingTest.cpp
)

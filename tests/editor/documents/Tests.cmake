target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentPasteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogDocumentWindowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowDocumentsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionPackageTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/core/sounds/SoundFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogPatchDocumentTest.cpp
)

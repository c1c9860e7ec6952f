target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentPasteTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DosTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogFormTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogPreviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogResFormTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogResPreviewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormDocumentsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionFormTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogZevFormTest.cpp
)

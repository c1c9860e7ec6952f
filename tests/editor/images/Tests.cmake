target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CallersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageManagerFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoTest.cpp
)

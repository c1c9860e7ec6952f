target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AcceleratorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClosingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FindTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainHogUndoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RebuildTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoCommandsTest.cpp
)

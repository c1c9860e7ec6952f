target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ByteReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileBackupsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportNamesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeFileWriterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileIoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonWriterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListChangesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputTargetTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PairCommitTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecognisersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFunctionsTest.cpp
)

target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MusicNumbersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionTest.cpp
)

target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GifReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GifWriterTest.cpp
)
target_include_directories(zevcore_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

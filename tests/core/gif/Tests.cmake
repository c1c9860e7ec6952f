# Both compare with GraphicsMagick, which the Windows build does not have.
if(NOT WIN32)
  target_sources(zevcore_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GifReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GifWriterTest.cpp
  )
endif()
target_include_directories(zevcore_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

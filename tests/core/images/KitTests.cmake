target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KitImageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportImageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportImageTest.cpp
)

target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KitImageTest.cpp
)

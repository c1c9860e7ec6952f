target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TableFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableChecksTest.cpp
)

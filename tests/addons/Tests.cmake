target_sources(zevaddons_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DxaArchiveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicPackTest.cpp
)

target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IniFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecognisersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentFilesTest.cpp
)
target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PaletteTest.cpp
)

target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BadInputsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentFilesTest.cpp
)
target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionRealDataTest.cpp
)
# The shipped text tables, which these tests compile and check.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionRealDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceSearchTest.cpp
  PROPERTIES COMPILE_DEFINITIONS "ZEV_DESCRIPTION_DIR=\"${ZEV_DESCRIPTION_DIR}\"")
target_sources(zevcore_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ResourceClipboardTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ResourceSearchTest.cpp)

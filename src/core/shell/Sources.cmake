target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
)
target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptionText.cpp
)
# zev2.dat is looked for beside the program, then where the install puts it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DescriptionData.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZEV2_INSTALLED_DATA_DIR=\"${CMAKE_INSTALL_FULL_DATADIR}/zev2\"")
target_sources(zevcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ResourceClipboard.cpp ${CMAKE_CURRENT_LIST_DIR}/ResourceSearch.cpp)

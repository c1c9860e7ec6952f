target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Recognisers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
)
target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GamePalette.cpp
)

target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageImport.cpp
)

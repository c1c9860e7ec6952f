target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TableSchema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RobotCopy.cpp
)

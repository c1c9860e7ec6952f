target_sources(zevtool PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageKitCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageKitTool.h
  ${CMAKE_CURRENT_LIST_DIR}/PigExportCommand.cpp
)

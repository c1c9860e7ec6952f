# The game tables window.
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameTablesWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableValueCommand.cpp
)

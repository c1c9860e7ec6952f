target_sources(zev2ptch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Patcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatcherConsole.cpp
)

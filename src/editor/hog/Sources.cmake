target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogResForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZevForm.cpp
)

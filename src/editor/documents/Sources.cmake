# The three document windows (HOG, POG, patch) and the commands they share with the main window.
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogDocumentWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatchDocumentWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PogDocumentWindow.cpp
)

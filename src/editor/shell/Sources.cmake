target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFileCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowMenu.cpp
)
# The document windows' side of the main window.
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MainFormDocuments.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFormSounds.cpp
)

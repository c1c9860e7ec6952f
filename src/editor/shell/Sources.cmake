target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FindDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainEditCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainDocumentCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFileCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainHelpCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainManagerCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowMenu.cpp
)

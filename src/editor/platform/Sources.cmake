target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Buttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElidedLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hourglass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabStopList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UseInMissionHog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Prompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtPrompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveResourcesDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptedPrompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdjustVolumeDialog.cpp
)

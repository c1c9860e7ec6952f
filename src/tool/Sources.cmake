target_sources(zevtoolbase PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgressLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolSupport.cpp
)
target_sources(zevtool PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioProgram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompleteCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogShowCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageKitCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageKitTool.h
  ${CMAKE_CURRENT_LIST_DIR}/MissionCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PigCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PigExportCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleHog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SamplePig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TxbCommand.cpp
)

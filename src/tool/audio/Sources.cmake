target_sources(zevtool-audio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AddonCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderCommand.cpp
)

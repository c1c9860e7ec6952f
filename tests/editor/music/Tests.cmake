target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MusicManagerTest.cpp
)
# The scenarios show the shipped song descriptions and groups.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/MusicManagerTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "ZEV_DESCRIPTION_DIR=\"${ZEV_DESCRIPTION_DIR}\"")

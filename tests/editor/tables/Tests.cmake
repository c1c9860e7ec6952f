target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameTablesWindowTest.cpp
)

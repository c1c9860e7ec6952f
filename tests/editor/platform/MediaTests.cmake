target_sources(zevedit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MediaPlayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SelChangeFormTest.cpp
)

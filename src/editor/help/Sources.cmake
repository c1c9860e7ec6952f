# The help pages, built into the program.
target_sources(zevedit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/help.qrc
)

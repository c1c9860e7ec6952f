target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageKit.cpp
)

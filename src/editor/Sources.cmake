target_sources(zev2 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
)

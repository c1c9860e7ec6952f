target_sources(zev2ptch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
)

# The version the programs report: the project's, and the git commit when built from a checkout.
# The commit is looked up at every build (not only when configuring), so a program never names
# a commit it was not built from; the header changes only when the text does.
set(ZEV_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/zev/BuildVersion.h)
add_custom_target(zev_version
  COMMAND ${CMAKE_COMMAND} -DOUT=${ZEV_VERSION_HEADER} -DVERSION=${PROJECT_VERSION}
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/WriteVersion.cmake
  BYPRODUCTS ${ZEV_VERSION_HEADER}
  COMMENT "" VERBATIM)

target_sources(zevtool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DatCommand.cpp)

target_sources(zevtool_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AddonToolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckCommandTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompletionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentToolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatCommandTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaultReproducersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HogToolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonOutputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KitToolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManualPageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissionToolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModulesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputKindsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PigCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayCommandTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderCommandTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableCommandsTest.cpp
)
add_dependencies(zevtool_tests zevtool)
# The dat tests compare the built zev2.dat with the shipped text, so it must be built first.
add_dependencies(zevtool_tests zev2dat)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/DatCommandTest.cpp PROPERTIES COMPILE_DEFINITIONS
  "ZEV_DESCRIPTION_DIR=\"${ZEV_DESCRIPTION_DIR}\";ZEV_BUILT_DAT=\"${ZEV_BUILT_DAT}\"")
# The manual page tests read the pages the build writes.
add_dependencies(zevtool_tests zevmanpages)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ManualPageTest.cpp PROPERTIES COMPILE_DEFINITIONS
  "ZEV_MAN_DIR=\"${ZEV_MAN_DIR}\"")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/CompletionTest.cpp PROPERTIES COMPILE_DEFINITIONS
  "ZEV_COMPLETION_SCRIPT=\"${CMAKE_SOURCE_DIR}/data/completion/zevtool.bash\"")

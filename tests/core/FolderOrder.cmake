# cmake -DCORE_DIR=src/core -P FolderOrder.cmake: fails when a file of the core includes a header of
# a folder it must not use (src/core/README.md gives the order).
cmake_minimum_required(VERSION 3.20)
set(allowed_base "")
set(allowed_gif base)
set(allowed_music base)
set(allowed_sounds base)
set(allowed_tables base)
set(allowed_images base gif sounds)
set(allowed_hog base gif sounds music images tables)
set(allowed_content base images)
set(allowed_mission base gif sounds music images tables hog content)
set(allowed_shell base gif sounds music images tables hog content)
set(folders base gif music sounds tables images hog content mission shell)

set(layer_dir "${CORE_DIR}")
set(layer core)
include(${CMAKE_CURRENT_LIST_DIR}/../FolderOrderCheck.cmake)

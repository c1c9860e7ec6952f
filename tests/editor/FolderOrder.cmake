# cmake -DEDITOR_DIR=src/editor -P FolderOrder.cmake: fails when a file of the editor includes a header
# of a folder above its own (src/editor/README.md gives the order).
cmake_minimum_required(VERSION 3.20)
set(allowed_platform "")
set(allowed_images platform)
set(allowed_sounds platform)
set(allowed_music platform)
set(allowed_hog platform)
set(allowed_tables platform images)
set(allowed_documents platform images sounds music hog tables)
set(allowed_shell platform images sounds music hog tables documents)
set(folders platform images sounds music hog tables documents shell)

set(layer_dir "${EDITOR_DIR}")
set(layer editor)
include(${CMAKE_CURRENT_LIST_DIR}/../FolderOrderCheck.cmake)

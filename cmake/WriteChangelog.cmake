# cmake -DOUT=changelog.gz -DVERSION=x.y.z -P WriteChangelog.cmake
# The package's changelog in Debian's form, compressed.
get_filename_component(dir "${OUT}" DIRECTORY)
file(WRITE "${dir}/changelog" "zev2 (${VERSION}) unstable; urgency=medium\n\n  * Release ${VERSION}: see the README for what ZEV2 does.\n\n -- ZEV2 developers <maintainers@users.noreply.c-seed-2f36c6a8.example>  Mon, 04 Jan 2027 00:00:00 +0000\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${dir}/changelog -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the changelog could not be compressed")
endif()

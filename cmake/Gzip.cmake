# cmake -DIN=file -DOUT=file.gz -P Gzip.cmake: gzip -9n, no name nor time inside, as Debian wants
# manual pages and changelogs.
find_program(gzip_program gzip REQUIRED)
execute_process(COMMAND ${gzip_program} -9nc "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${IN} failed")
endif()

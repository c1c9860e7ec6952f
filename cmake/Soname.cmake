# The file name a library loaded at run time is opened by: the soname of the library found at
# configure time, or `fallback` when it cannot be read.
function(zev_soname out library fallback)
  set(name ${fallback})
  foreach(path ${library})
    if(path MATCHES "\\.so$" AND EXISTS "${path}" AND CMAKE_OBJDUMP)
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${path}" OUTPUT_VARIABLE dump ERROR_QUIET)
      if(dump MATCHES "SONAME +([^\n ]+)")
        set(name ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

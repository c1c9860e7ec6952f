# cmake -DOUT=header -DVERSION=x.y.z -DSOURCE_DIR=dir -P WriteVersion.cmake
# Writes the version header, leaving it untouched (and nothing rebuilt) when its text is the same.
set(commit "")
find_program(git_program git)
if(git_program AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND ${git_program} -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    # Changes not yet committed: the commit alone would claim more than it can.
    execute_process(COMMAND ${git_program} -C "${SOURCE_DIR}" diff-index --quiet HEAD --
                    RESULT_VARIABLE dirty ERROR_QUIET)
    if(dirty)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Written by the build (cmake/WriteVersion.cmake).\n#pragma once\n#define ZEV_VERSION \"${VERSION}\"\n#define ZEV_GIT_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()

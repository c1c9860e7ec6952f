# Warnings every target of ours gets; third-party headers come in as system includes.
add_library(zev_warnings INTERFACE)
target_compile_options(zev_warnings INTERFACE
  -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(ZEV_WERROR)
  target_compile_options(zev_warnings INTERFACE -Werror)
endif()

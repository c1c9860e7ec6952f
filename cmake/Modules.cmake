# Modules (the image kit, the add-on kit) are loaded from the folder of the program that needs them, or from the
# installed module folder. In the build tree each program that may load one gets a copy beside it.
set(ZEV_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/zev2)

function(zev_place_modules target)
  get_target_property(dir ${target} BINARY_DIR)
  set(copies)
  foreach(module zevimagekit zevaddonkit)
    if(TARGET ${module})
      set(copy ${dir}/lib${module}.so)
      add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${copy}
        DEPENDS ${module} VERBATIM)
      list(APPEND copies ${copy})
    endif()
  endforeach()
  add_custom_target(${target}_modules DEPENDS ${copies})
  add_dependencies(${target} ${target}_modules)
endfunction()

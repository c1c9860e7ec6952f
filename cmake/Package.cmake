# The Debian package (cpack -G DEB, or scripts/package): the three programs, the modules, zev2.dat,
# the desktop entry, icon, file types, manual pages and completion. Its dependencies are found by
# dpkg-shlibdeps from the libraries the programs and modules actually link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zev2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZEV2 developers")
set(CPACK_PACKAGE_CONTACT "ZEV2 developers <maintainers@users.noreply.c-seed-2f36c6a8.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Descent II music, image and sound editor")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZEV2 browses, plays, exports and replaces the bitmaps, sounds and songs of the
game Descent II, assembles HOG archives and missions, builds POG texture files
and ZEV sound patch files, and rebuilds the game's main files.
.
The package holds the editor (zev2), the console patch applier (zev2ptch) and
zevtool, batch commands over the same code. It holds no game data.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 and FluidSynth are opened by name when sound is first wanted (src/audio/AudioLibraries.cpp),
# so dpkg-shlibdeps cannot see them: the packages that hold those files on the building system.
set(zev_loaded_libraries libSDL2-2.0.so.0 libfluidsynth.so.3)
set(zev_loaded_packages "")
foreach(lib IN LISTS zev_loaded_libraries)
  execute_process(COMMAND dpkg-query -S "*/${lib}" OUTPUT_VARIABLE owner ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "^[^:,]+" owner "${owner}")
  if(owner)
    list(APPEND zev_loaded_packages ${owner})
  else()
    message(WARNING "no installed package holds ${lib}; the Debian package will not depend on it")
  endif()
endforeach()
list(JOIN zev_loaded_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Songs play with the General MIDI soundfont unless the settings name another.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)

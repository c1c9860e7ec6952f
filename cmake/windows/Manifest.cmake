# Windows programs get the manifest that makes UTF-8 their code page (see zev2.rc).
enable_language(RC)
function(zev_windows_manifest target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/windows/zev2.rc)
endfunction()

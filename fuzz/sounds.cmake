zev_add_fuzzer(fuzz_sound_file ${CMAKE_CURRENT_LIST_DIR}/sounds/FuzzSoundFile.cpp)
zev_add_fuzzer(fuzz_patch_file ${CMAKE_CURRENT_LIST_DIR}/sounds/FuzzPatchFile.cpp)
zev_add_fuzzer(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/sounds/FuzzWav.cpp)
# The harnesses alone carry the fuzzer's coverage counters; without them in the sound code the
# fuzzer would be blind to the parsers it drives.
foreach(src Sound SampleFile SoundFile SoundSet Wav SoundVolume PatchFile)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/core/sounds/${src}.cpp TARGET_DIRECTORY zevcore
    PROPERTIES COMPILE_OPTIONS "-fsanitize=fuzzer-no-link")
endforeach()

zev_add_fuzzer(fuzz_sound_file ${CMAKE_CURRENT_LIST_DIR}/sounds/FuzzSoundFile.cpp)
zev_add_fuzzer(fuzz_patch_file ${CMAKE_CURRENT_LIST_DIR}/sounds/FuzzPatchFile.cpp)
zev_add_fuzzer(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/sounds/FuzzWav.cpp)

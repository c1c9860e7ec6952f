zev_add_fuzzer(fuzz_hmp ${CMAKE_CURRENT_LIST_DIR}/music/FuzzHmpFile.cpp)
zev_add_fuzzer(fuzz_mid ${CMAKE_CURRENT_LIST_DIR}/music/FuzzMidFile.cpp)
zev_add_fuzzer(fuzz_hmp2mid ${CMAKE_CURRENT_LIST_DIR}/music/FuzzHmpToMidi.cpp)
zev_add_fuzzer(fuzz_mid2hmp ${CMAKE_CURRENT_LIST_DIR}/music/FuzzMidiToHmp.cpp)

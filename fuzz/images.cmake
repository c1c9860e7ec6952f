zev_add_fuzzer(fuzz_pig ${CMAKE_CURRENT_LIST_DIR}/images/FuzzPig.cpp)
zev_add_fuzzer(fuzz_pog ${CMAKE_CURRENT_LIST_DIR}/images/FuzzPog.cpp)
zev_add_fuzzer(fuzz_bmp ${CMAKE_CURRENT_LIST_DIR}/images/FuzzBmp.cpp)
zev_add_fuzzer(fuzz_hoard ${CMAKE_CURRENT_LIST_DIR}/images/FuzzHoard.cpp)

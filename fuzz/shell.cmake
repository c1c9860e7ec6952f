zev_add_fuzzer(fuzz_ini ${CMAKE_CURRENT_LIST_DIR}/shell/FuzzIni.cpp)

zev_add_fuzzer(fuzz_ini ${CMAKE_CURRENT_LIST_DIR}/shell/FuzzIni.cpp)
zev_add_fuzzer(fuzz_description_data ${CMAKE_CURRENT_LIST_DIR}/shell/FuzzDescriptionData.cpp)

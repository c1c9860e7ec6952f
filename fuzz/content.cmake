zev_add_fuzzer(fuzz_bbm ${CMAKE_CURRENT_LIST_DIR}/content/FuzzBbm.cpp)
zev_add_fuzzer(fuzz_fnt ${CMAKE_CURRENT_LIST_DIR}/content/FuzzFont.cpp)
zev_add_fuzzer(fuzz_txb ${CMAKE_CURRENT_LIST_DIR}/content/FuzzTxb.cpp)

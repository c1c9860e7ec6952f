zev_add_fuzzer(fuzz_gif_reader ${CMAKE_CURRENT_LIST_DIR}/gif/FuzzGifReader.cpp)
zev_add_fuzzer(fuzz_image_kit ${CMAKE_CURRENT_LIST_DIR}/gif/FuzzImageKit.cpp)
zev_add_fuzzer(fuzz_image_import ${CMAKE_CURRENT_LIST_DIR}/gif/FuzzImport.cpp)
zev_add_fuzzer(fuzz_gif_roundtrip ${CMAKE_CURRENT_LIST_DIR}/gif/FuzzGifRoundTrip.cpp)

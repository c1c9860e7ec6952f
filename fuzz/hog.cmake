zev_add_fuzzer(fuzz_hog ${CMAKE_CURRENT_LIST_DIR}/hog/FuzzHogArchive.cpp)
zev_add_fuzzer(fuzz_msn ${CMAKE_CURRENT_LIST_DIR}/hog/FuzzMission.cpp)

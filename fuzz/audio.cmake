zev_add_fuzzer(fuzz_midi_timing ${CMAKE_CURRENT_LIST_DIR}/audio/FuzzMidiTiming.cpp)
target_link_libraries(fuzz_midi_timing PRIVATE zevaudio)

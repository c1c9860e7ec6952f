target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MusicNumbersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChannelSplitTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongLengthTest.cpp
)
# The read-back test hands our MIDI files to FluidSynth (not in the Windows build).
if(NOT WIN32)
  target_sources(zevcore_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MusicRealDataTest.cpp)
  target_link_libraries(zevcore_tests PRIVATE PkgConfig::FluidSynth)
endif()

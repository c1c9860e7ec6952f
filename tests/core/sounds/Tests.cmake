target_sources(zevcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualityConversionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundLevelsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerLogicTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatchFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundRebuildTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RealSoundsTest.cpp
)

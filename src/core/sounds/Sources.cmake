target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Wav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BandLimitedResampler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualityConversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundVolume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundLevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatchFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundRebuild.cpp
)

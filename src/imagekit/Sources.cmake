target_sources(zevimagekit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MagickCodec.cpp
)

target_sources(zevtool_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../audio/AudioFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayCommandTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderCommandTest.cpp
)
# The tests ask the audio library where the soundfont is.
target_link_libraries(zevtool_tests PRIVATE zevaudio)

# What HOG entries hold: hog show (needs the image kit for pictures) and txb (core only).
target_sources(zevtool PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HogShowCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TxbCommand.cpp
)

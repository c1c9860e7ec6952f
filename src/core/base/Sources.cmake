target_sources(zevcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ByteReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildVersion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ByteWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileBackups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileIo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Modules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PairCommitRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Recognisers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeFilePair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SafeFileWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScratchFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFunctions.cpp
)
# The calls that differ between systems, one side of them for each.
if(WIN32)
  target_sources(zevcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PlatformWindows.cpp)
else()
  target_sources(zevcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PlatformPosix.cpp)
endif()

#pragma once
// Files that belong together (the 11 and 22 kHz sound files) are put in place as one unit: both
// scratch files complete first, then both renamed; if the second cannot be, the first goes back.
#include "core/base/SafeFileWriter.h"

#include <cstdint>
#include <string>

namespace zev {

// Finishes both writers (those not finished yet), then puts `first` and `second` in place. On any failure both targets are
// as they were before and no scratch file remains. The targets must be different files.
void CommitPair(SafeFileWriter& first, SafeFileWriter& second);

// IoError naming `what` unless the file system that holds `path`'s directory has `bytes` free.
// Unknown free space (statvfs fails) is not an error: the writes will say so if it runs out.
void CheckFreeSpace(const std::string& path, std::uint64_t bytes, const std::string& what);

} // namespace zev

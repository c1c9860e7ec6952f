#pragma once
// Writes a complete main PIG from the list: unchanged bitmaps copied from the current file, replaced
// ones from memory, packed one after another, version 2.
#include "core/images/PigFile.h"

#include <functional>

namespace zev {

// Called with the index of every tenth bitmap (0, 10, 20, ...) while the data are written.
using PigProgress = std::function<void(std::size_t index)>;

// Writes the PIG to `path` (which may be the current main PIG). Only when the new file is in place
// do the records move to it (Offset, DataSize, no Data), with PigDataStart, PigPath and PigChanged;
// a failure leaves `pig` exactly as it was.
void RebuildMainPig(MainPig& pig, const std::string& path, const PigProgress& progress = {});

} // namespace zev

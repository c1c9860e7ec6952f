#pragma once
// Renaming and reordering HOG entries, as steps of an edit. A level takes its mission along (its
// place in the level order, a secret level line) and its own ".pog" and ".hxm" files of the same
// base name, which the game finds by that name; a song entry takes its song.
#include "core/hog/HogArchiveEdit.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zev {

// Why entry `index` may not be named `newName`, in words; empty when it may. A name must be a plain
// file name of at most 12 characters that no other entry has (letter case ignored), for the entry
// and for each file renamed with it.
std::string HogRenameRefusal(const HogArchive& archive, std::size_t index, const std::string& newName);

// The entries a rename of entry `index` to `newName` renames: the entry first, then for a level
// renamed as a level its ".pog" and ".hxm" of the old base name, each with its new name.
struct HogRename {
    std::size_t Index;
    std::string NewName;
};
std::vector<HogRename> PlanHogRename(const HogArchive& archive, std::size_t index, const std::string& newName);

// Renames as planned (a FormatError with HogRenameRefusal's reason when refused). The mission's
// level order and secret levels follow a renamed level; a level renamed to another kind of file
// leaves the level order, and a file renamed to a level joins it at the end.
void RenameHogEntry(HogArchiveEdit& edit, std::size_t index, const std::string& newName);

// Moves the entries at `indexes` one place towards the start (`by` -1) or the end (+1) of the
// archive; an entry already at that end, or stopped by one that is, stays. Returns the entries'
// new indexes in the order given.
std::vector<std::size_t> MoveHogEntries(HogArchiveEdit& edit, std::vector<std::size_t> indexes, int by);

// Moves the entries at `indexes` (in the order given) to stand together before entry `before`
// (entries.size(): at the end), the others keeping their order, as a drop in the list places them.
// Returns their new indexes in the order given (each once; places past the end are left out).
std::vector<std::size_t> MoveHogEntriesBefore(HogArchiveEdit& edit, const std::vector<std::size_t>& indexes,
                                              std::size_t before);

} // namespace zev

#pragma once
// A HOG document: the user's own archive with its path, its mission and its unsaved-changes mark.
// The document window holds one; loading, saving and pasting songs go through here so the window
// only decides when.
#include "core/base/DocumentState.h"
#include "core/hog/HogArchive.h"
#include "core/hog/MissionFile.h"

#include <string>
#include <vector>

namespace zev {

struct HogDocument : DocumentState {
    HogArchive Archive;
    MissionFile Mission;
    // The level list as the mission file gave it, or the archive when there was none.
    std::vector<std::string> SavedLevels;
    // The damaged file whose readable entries the document holds: it is never written over, only
    // saved under another name. Empty for a document read whole.
    std::string ReadOnlyFile;
    bool ReadOnly() const { return !ReadOnlyFile.empty(); }

    // The file the entries' data is read from; empty while the document has none.
    std::string SourcePath() const { return IsUntitled() ? std::string() : FileName(); }
    std::size_t EntryCount() const { return Archive.Entries.size(); }

    // Where the mission file goes: its own name, or beside the archive as NewMissionFileName says
    // when there was none (an empty name would only fail when written).
    std::string MissionTarget() const;
    // Whether closing must offer to write the mission: changed, or a level list without a file that
    // differs from what the archive held when opened (adding levels does not count as a change).
    bool MissionNeedsSaving() const;
};

// Reads the archive named by FileName() (false, and the document left empty, when IsHogFile refuses
// it), then its mission file. The document is unchanged afterwards.
bool LoadHogDocument(HogDocument& doc);

// Takes `readable`, the entries ReadReadableHogEntries found in FileName() before its fault, and
// reads the mission file; the document is then read-only, and its mission (if it had a file) is
// to be written beside the file the document is saved as, leaving the old mission file alone.
void LoadReadableHogDocument(HogDocument& doc, HogArchive readable);

// Writes the archive to `target` (which may be its own file, unless the document is read-only);
// afterwards the document is that file, unchanged and no longer read-only. A failure leaves
// everything as it was. The mission file is not written here.
void SaveHogDocument(const std::string& target, HogDocument& doc);

// Writes the mission file and clears MissionModified.
void SaveMissionOfDocument(HogDocument& doc);

// Pastes songs (the clipboard's fresh copies, each holding its song in memory): each, in order,
// replaces the first entry and the first song of its name and goes to the end, its entry marked as
// held in memory ("dummy"). The document is marked as changed.
void PasteHogSongs(HogDocument& doc, SongCopies copies);

} // namespace zev

/*
 * Loads into memory the data of logged records that still rely on the archive file, so that undo
 * works after it is rewritten. Songs go first, because their names decide how the entries are
 * treated.
 */
#include "core/hog/ArchiveChanges.h"

#include <set>

namespace zev {

void ArchiveChanges::TakeIn(const std::string& archivePath)
{
    std::set<std::string> songs;
    Songs.ForEachKept([&](const SongList&, Music& held) {
        if (!held.HasReplacement() && !archivePath.empty()) {
            std::unique_ptr<Music> copy = Music::CreateCopy(held, archivePath);
            held.ReplacementHmp = std::move(copy->ReplacementHmp);
            held.ReplacementMidi = std::move(copy->ReplacementMidi);
            held.DataOffset = 0;
        }
        songs.insert(held.Name);
    });
    Entries.ForEachKept([&](const HogEntryList&, HogEntry& held) {
        if (held.RepData || !held.RepFile.empty() || archivePath.empty())
            return;
        // The kept song now carries this data, so the entry gets only a marker instead of a second
        // copy.
        if (IsSongEntryName(held.Name) && songs.contains(held.Name)) {
            held.RepFile = std::string(DummyRepFile);
        } else {
            held.RepData = ReadEntryBytes(archivePath, held.Name, held.Offset, held.Size);
            held.RepFile = std::string(MemoryRepFile);
        }
        held.Offset = 0;
    });
}

} // namespace zev

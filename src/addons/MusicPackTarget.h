#pragma once
// Where a music pack comes from and where it goes: the songs of an archive's list, and the encoded
// songs with their "dxx-r.sng" put into a HOG or made the members of an add-on.
#include "addons/DxaArchive.h"
#include "addons/MusicPack.h"
#include "core/hog/HogArchive.h"

#include <string>
#include <utility>
#include <vector>

namespace zev::addons {

struct PackSource {
    std::vector<std::string> Listed; // the list's songs, in its order
    std::vector<PackSong> Songs;     // those of them the archive holds
    std::vector<std::string> Missing; // listed, not in the archive: their lines stay as they are
    std::size_t LeftOut = 0;         // songs at the end of the list the archive lacks, left off it
};

// The archive's own list ("descent.sng"), else the one the game makes up without it. A song the
// archive lacks keeps its line (the game plays nothing there either), so the lines after it still
// belong to their levels; lines after the last song it has are left out, so the levels past the
// list's end take its songs in turn instead of silence.
PackSource PackSourceOf(const HogArchive& source, const std::string& sourcePath);

// What putting a pack into an archive changes: the entries taken out (what an earlier pack made of
// the same songs in the other format, named by the archive's earlier "dxx-r.sng"), then the entries
// put in (the encoded songs, "dxx-r.sng" last). Names are fitted to what an archive holds (12
// characters); the pack's own names go first, so a rerun replaces them. `archivePath`: where entries
// not held in memory are read.
struct MusicPackChanges {
    std::vector<std::string> Remove;
    std::vector<std::pair<std::string, Bytes>> Put;
};
MusicPackChanges PlanMusicPack(const HogArchive& archive, const std::string& archivePath, MusicPack pack,
                               const std::vector<std::string>& listed, SongFormat format);
// Makes those changes in `archive`.
void PutMusicPack(HogArchive& archive, const std::string& archivePath, MusicPack pack, const std::vector<std::string>& listed,
                  SongFormat format);

// The encoded songs and "dxx-r.sng" as the members of an add-on.
std::vector<DxaMember> MusicPackMembers(MusicPack pack, const std::vector<std::string>& listed, SongFormat format);

} // namespace zev::addons

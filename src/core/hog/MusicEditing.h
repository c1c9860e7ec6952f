#pragma once
// The Music Manager's operations on an archive's lists (songs and their directory entries), so the
// window only shows and asks. Songs replaced here hold their new data in memory; their directory
// entries say so with RepFile "dummy" until the archive is written.
#include "core/hog/ArchiveChanges.h"
#include "core/hog/HogArchive.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// "m:ss" of a playing time.
std::string FormatSongLength(std::uint64_t seconds);
// "m:ss" of a player position in milliseconds.
std::string FormatPlayTime(std::uint64_t milliseconds);

// Description, length, name and "R" for a song with a replacement, joined by tabs. The caller looks
// the description up in the music description table.
std::string MusicListLine(const Music& music, std::string_view description);

// The name without its last four characters plus `extension` (".hmp" or ".mid"): "game01.hmq" is
// proposed as "game01.hmp".
std::string ProposedSongFileName(std::string_view name, std::string_view extension);
// The names for saving several songs into one folder: each its proposed name, except that a song
// whose proposed name an earlier one already took (letter case ignored: "briefing.hmp" and
// "briefing.hmq" both propose "briefing.mid") keeps its whole entry name before the extension
// ("briefing.hmq.mid"), so no song overwrites another.
std::vector<std::string> ProposedSongFileNames(const std::vector<const Music*>& songs, std::string_view extension);

// Replaces the song from a chosen MIDI or HMP file and marks its directory entry. A file that is
// neither is refused with "NAME is not a music file" and false; the song is left unchanged.
bool ReplaceSongFromFile(HogArchive& archive, Music& music, const std::string& chosenPath);

// Gives an HMP song its volume-adjusted version as replacement and marks its directory entry.
void ApplyVolumeAdjustedSong(HogArchive& archive, Music& music, std::unique_ptr<HmpFile> song);

// Deep copies for the resource clipboard; they need no archive afterwards.
std::vector<std::unique_ptr<Music>> CopySongs(const std::vector<const Music*>& songs, const std::string& archivePath);
// Adds copies of the clipboard's songs, each replacing the entry and song of its name.
void PasteSongs(HogArchive& archive, const std::vector<std::unique_ptr<Music>>& clip);
// Removes the songs with their directory entries.
void DeleteSongs(HogArchive& archive, const std::vector<const Music*>& songs);

// The four edits, each change made through `changes`, which keeps the records taken out. Unlike the
// ones above, a song replaced or made louder is a new record in the old one's place (with a new
// directory entry), so that the old one can come back whole.
bool ReplaceSongFromFile(HogArchive& archive, const Music& music, const std::string& chosenPath,
                         ArchiveChanges& changes);
void ApplyVolumeAdjustedSong(HogArchive& archive, const Music& music, std::unique_ptr<HmpFile> song,
                             ArchiveChanges& changes);
void PasteSongs(HogArchive& archive, const std::vector<std::unique_ptr<Music>>& clip, ArchiveChanges& changes);
void DeleteSongs(HogArchive& archive, const std::vector<const Music*>& songs, ArchiveChanges& changes);
// "Revert to saved": a replaced song and its directory entry as `saved` (the archive's file read
// afresh) holds them; the song record moves over from `saved`. False, and nothing changes, when the
// song has no replacement or the file has no song of its name.
bool RevertSong(HogArchive& archive, const Music& music, HogArchive& saved, ArchiveChanges& changes);

} // namespace zev

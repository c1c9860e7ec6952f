#pragma once
// Songs named on a command line or in a player: a plain HMP or MIDI file, or an entry of a HOG
// archive written "ARCHIVE.hog:ENTRY".
#include "core/music/HmpFile.h"
#include "core/music/MidFile.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zev {

// ("x/a.hog", "game01.hmp") for "x/a.hog:game01.hmp" when the part before the last ":" is a HOG
// file; nothing otherwise (so plain paths with a colon still work).
std::optional<std::pair<std::string, std::string>> SplitHogEntryPath(const std::string& where);

struct LoadedSong {
    std::string Name;                 // file or entry name, for messages and output names
    std::unique_ptr<HmpFile> Hmp;    // exactly one of the two is set
    std::unique_ptr<MidiFile> Mid;
    std::uint64_t LengthSeconds = 0; // SongSeconds
};

// Loads the song; the kind comes from the data ("HMIMIDIP" or "MThd"), not from the name. An archive
// entry is looked up by its exact name, then without regard to case.
LoadedSong LoadSong(const std::string& where);

// The song held in `data` (the kind from its first bytes); `label` names it in messages and `base` is
// its offset in the file it came from, for the offsets in messages.
LoadedSong SongFromBytes(const Bytes& data, std::string name, const std::string& label, std::uint64_t base = 0);

// The song as a standard MIDI file: an HMP song converted with `text`, a MIDI song as held.
Bytes SongAsMidi(const LoadedSong& song, std::string_view text = "ZEV 1.02");

} // namespace zev

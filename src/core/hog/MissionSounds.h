#pragma once
// A mission's own sounds: the source ports read "descent2.s11" and "descent2.s22" from the mission's
// HOG before the game's, and take them whole, so the pair in the HOG must hold every stock sound in
// the stock order, with the mission's changes in place.
#include "core/base/FileIo.h"
#include "core/hog/HogArchive.h"
#include "core/sounds/SoundFile.h"

#include <string>
#include <utility>
#include <vector>

namespace zev {

class PatchDocument;

inline constexpr std::string_view MissionSound11Name = "descent2.s11";
inline constexpr std::string_view MissionSound22Name = "descent2.s22";

struct MissionSoundChanges {
    const PatchDocument* Patch = nullptr;                   // its sounds replace the stock ones of their names
    std::vector<std::pair<std::string, std::string>> Wavs; // sound name, WAV file: converted to both rates
};

struct MissionSoundPair {
    Bytes Sounds11, Sounds22;
    std::vector<std::string> Replaced; // the names, in the order given
};

// The stock pair (loaded, both rates agreeing) with the changes applied, as the bytes of the two
// files. A name the stock pair does not hold is refused (the game would take the pair's order as its
// own, so nothing may be added); `scratchDir` holds the two files while they are written.
MissionSoundPair BuildMissionSoundPair(const MainSounds& stock, const MissionSoundChanges& changes,
                                       const std::string& scratchDir);

// The bytes `archive` would grow by if the pair were put into it (negative when it would shrink).
std::int64_t MissionSoundsGrowth(const HogArchive& archive, const MissionSoundPair& pair);

// Puts the pair into `archive` in memory, replacing any entries of those names (case ignored).
// Returns the bytes the archive grows by (negative when it shrinks).
std::int64_t PutMissionSounds(HogArchive& archive, MissionSoundPair pair);

} // namespace zev

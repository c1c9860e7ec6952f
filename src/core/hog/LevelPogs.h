#pragma once
// A mission's textures matched to each level's palette. The game uses a level's POG with the palette
// the level names in its header and maps no colours, so pictures matched against the main palette
// show wrong colours on a level drawn in another; each palette gets its own POG, and levels that
// share a palette share its bytes. Palettes are found as the game finds them: in the mission's HOG
// first, then in the main HOG.
#include "core/base/FileIo.h"
#include "core/hog/HogArchive.h"
#include "core/images/ColourMatcher.h"
#include "core/images/GamePaletteData.h"
#include "core/images/Texture.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// The archives a palette is looked up in, in the game's order; Main may be missing.
struct PaletteSources {
    const HogArchive* Mission = nullptr;
    std::string MissionPath;
    const HogArchive* Main = nullptr;
    std::string MainPath;
};

// The palette entry `name` (without regard to case) from the first archive holding it, as the game
// palette it is; nothing when neither holds a whole one.
std::optional<GamePaletteData> FindLevelPalette(const PaletteSources& sources, std::string_view name);

// The palette a level entry names in its header (lower-cased; groupa.256 when it names none).
// FormatError when the entry is no level.
std::string LevelPaletteName(const HogArchive& archive, const std::string& archivePath, const HogEntry& level);

// The level entry a POG entry is for: the one of the same base name with a level's extension.
const HogEntry* LevelOfPog(const HogArchive& archive, std::string_view pogName);

// `levels` (entry names of the mission archive) by the palette each is drawn in. Error naming a
// level the archive lacks.
std::map<std::string, std::vector<std::string>> LevelsByPalette(const HogArchive& archive, const std::string& archivePath,
                                                                const std::vector<std::string>& levels);

// What one palette's POG became: its bytes, and the entries (LEVEL.pog of each level drawn in it)
// that take them.
struct LevelPog {
    std::string Palette;
    std::vector<std::string> Levels;
    std::size_t Bitmaps = 0;
    std::vector<std::string> PogNames;
    Bytes File;
};

// For each palette the levels use, a POG of `pictures` (named after bitmaps of `mainBitmaps`)
// matched against it; the archive is not changed. Error naming the palette no archive holds.
std::vector<LevelPog> MakePogsForEveryLevel(const HogArchive& mission, const PaletteSources& sources,
                                            const std::vector<std::string>& levels, const TextureList& mainBitmaps,
                                            const std::vector<std::string>& pictures, const MatchOptions& matching,
                                            bool noPogCompression);
// The same, put into the mission archive (in memory; the caller writes the archive). Nothing is put
// when one of them cannot be made.
std::vector<LevelPog> PutPogsForEveryLevel(HogArchive& mission, const PaletteSources& sources,
                                           const std::vector<std::string>& levels, const TextureList& mainBitmaps,
                                           const std::vector<std::string>& pictures, const MatchOptions& matching,
                                           bool noPogCompression);

} // namespace zev

#pragma once
// PIG files: "PPIG", version, count N, N bitmap headers of 18 bytes, then the data blocks; every
// header's Offset counts from the data start 12 + 18 x N.
#include "core/images/Texture.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zev {

inline constexpr std::size_t PigHeaderSize = 12;
inline constexpr std::int32_t PigWriteVersion = 2;

struct PigContents {
    std::int32_t Version = 0;
    TextureList Bitmaps;
    std::uint64_t DataStart = PigHeaderSize;
};

// The header table of a PIG held in memory (only the first 12 + 18 x N bytes are needed).
PigContents ParsePigHeaders(std::span<const std::uint8_t> bytes, const std::string& name);
// Reads the header table of a PIG file; the data blocks stay in the file.
PigContents ReadPigFile(const std::string& path);

// The bitmaps whose data block does not lie wholly inside the file `source` reads (a copy cut short,
// a directory pointing past the end), in list order. A record with Data is whole whatever the file
// holds. The file is opened once.
std::vector<const Texture*> UnreadableBitmaps(const TextureList& bitmaps, const BitmapSource& source);

// "groupa.pig is damaged: 2 of its 3 bitmaps lie past the end of the file (key01 frame 1, door01)",
// naming the first eight; `damaged` as UnreadableBitmaps gives it, not empty.
std::string UnreadableBitmapsText(const std::string& fileName, const std::vector<const Texture*>& damaged,
                                  std::size_t total);
// "door01" or "key01 frame 1", as the user counts frames.
std::string BitmapLabel(const Texture& bitmap);

// The main PIG as the main window keeps it.
struct MainPig {
    std::string PigPath;
    TextureList PigList;
    std::uint64_t PigDataStart = 0;
    bool PigChanged = false;
    std::string GameDir;
    std::string VersionLabel; // "1.x" once loaded
    // The game palette in use: zev2.dat's until a load finds the game's own for the PIG.
    GamePaletteData Palette;

    bool IsLoaded() const { return !PigPath.empty(); }
    BitmapSource Source() const { return BitmapSource(PigPath, PigDataStart); }
};

// Gives the 768-byte palette entry for a PIG file name, or nothing (the main HOG's FindPaletteEntry
// and its data, in the editor).
using PaletteLookup = std::function<std::optional<Bytes>(const std::string& pigFileName)>;

// Loads `path` as the main PIG when IsPigFile accepts it (false otherwise, the recogniser having
// said why). The palette found by `palette` becomes pig.Palette; without one it stays.
// A file that cannot be read leaves `pig` as it was.
bool LoadMainPig(MainPig& pig, const std::string& path, const PaletteLookup& palette = {});

} // namespace zev

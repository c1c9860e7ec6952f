#pragma once
// The hoard data file: fixed size 172 112 bytes, fixed places. An animation (F frames of W1 x H1 with
// its own palette) from offset 0, two single bitmaps from 58 888, the sounds from 60 677 to the end,
// each a 4-byte sample count and its 8-bit samples. Palettes are 6-bit and read times 4.
#include "core/images/Texture.h"
#include "core/sounds/Sound.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zev {

inline constexpr std::uint64_t HoardBitmapDataStart = 0;
inline constexpr std::uint64_t HoardSecondBitmap = 58888;
inline constexpr std::uint64_t HoardSoundDataStart = 60677;

struct HoardData {
    std::string Path;
    TextureList Bitmaps; // hoard001 frames 64 ..., hoard002, hoard003; each with its own Palette
    // Pairs of one name, 11 kHz first, then 22 kHz; Offset counts from HoardSoundDataStart.
    SoundRecords Sounds;
    std::string VersionLabel = "1.2";

    BitmapSource Source() const { return BitmapSource(Path, HoardBitmapDataStart); }
};

// Parses the layout; FormatError when the sizes do not fit their fixed places.
HoardData ParseHoardHam(std::span<const std::uint8_t> bytes, const std::string& name);
// Nothing, without a message, when IsHamFile refuses the file or its size is not 172 112 bytes.
std::optional<HoardData> LoadHoardHam(const std::string& path);

} // namespace zev

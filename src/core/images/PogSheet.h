#pragma once
// A POG's bitmaps side by side as one picture of game colour indices, so that it can be shown in the
// palette it is used with (the palette of the level the POG belongs to).
#include "core/base/ImageKitPicture.h"
#include "core/images/Texture.h"

#include <cstdint>
#include <span>
#include <string>

namespace zev {

struct PogSheet {
    KitPicture Picture;        // indices; 255 between the bitmaps and where one could not be decoded
    std::size_t Bitmaps = 0;   // in the POG
    std::size_t Shown = 0;     // on the sheet (the first ones, within the sheet's size limit)
    std::size_t Damaged = 0;   // of those, cut short by a damaged block
};

// The sheet is at most this wide (a wider bitmap gets a row of its own) and holds at most this many
// pixels, so that a POG of thousands of bitmaps stays cheap to show.
inline constexpr int PogSheetWidth = 640;
inline constexpr std::size_t PogSheetMaxPixels = 16u << 20;

// FormatError naming `name` when the POG cannot be read against `pigList` (the main PIG's bitmaps its
// numbers point at).
PogSheet DrawPogSheet(std::span<const std::uint8_t> bytes, const std::string& name, const TextureList& pigList);

} // namespace zev

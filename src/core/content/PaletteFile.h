#pragma once
// The game's palette files (.256): 256 × red, green, blue in 6-bit steps, then the fade tables the
// game lights its bitmaps with (34 tables of 256 indices in the game's own files).
#include "core/base/ImageKitPicture.h"
#include "core/images/GamePaletteData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zev {

struct PaletteFile {
    Rgb6Table Colours{};
    std::size_t FadeTables = 0; // whole tables after the colours
};

// FormatError naming `name` when the data is shorter than the 768 colour bytes. Values above 63
// are kept as stored (they show as full intensity).
PaletteFile ReadPaletteFile(std::span<const std::uint8_t> bytes, std::string_view name);

// 6-bit colours to 8-bit ones the way the game palette does it (× 4, above 63 full intensity).
std::array<std::uint8_t, PaletteBytes> PaletteTo8Bit(const Rgb6Table& colours);

// Side of one swatch in the sheet.
inline constexpr int SwatchSize = 16;
// 16 × 16 swatches, colour 0 at the top left and row by row; the picture's indices are the colours.
KitPicture RenderSwatchSheet(const Rgb6Table& colours);

} // namespace zev

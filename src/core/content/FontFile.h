#pragma once
// The game's fonts (.fnt): "PSFN", the size of the font data, then the data: a 28-byte header
// (16-bit width, height, flags, baseline; 8-bit first and last character; 16-bit byte width; 32-bit
// offsets of the glyph data, of a pointer slot the game fills at load time, of the width table and of
// the kerning table, each counted from the header's start), the tables and the glyphs. Colour fonts
// hold a byte a pixel and end with a 768-byte palette (6-bit steps) after the data; monochrome glyphs
// are a bit a pixel, most significant bit first, each row in whole bytes.
#include "core/base/Limits.h"
#include "core/base/ImageKitPicture.h"
#include "core/images/GamePaletteData.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zev {

inline constexpr std::uint16_t FontColour = 1;
inline constexpr std::uint16_t FontProportional = 2;
inline constexpr std::uint16_t FontKerned = 4;
// Glyphs larger than MaxFontSide (Limits.h) on either side are refused before anything is allocated.

struct KernPair {
    std::uint8_t First = 0;  // character codes
    std::uint8_t Second = 0;
    std::uint8_t Width = 0;  // the first's width when the second follows it
};

struct FontFile {
    int Width = 0;  // widest glyph (proportional fonts) or every glyph's width
    int Height = 0;
    std::uint16_t Flags = 0;
    int Baseline = 0;
    int FirstChar = 0;
    int LastChar = 0;
    std::vector<int> Widths;                 // one per character, FirstChar … LastChar
    std::vector<std::vector<std::uint8_t>> Glyphs; // per character, Widths[i] × Height indices, rows from the top
    std::vector<KernPair> Kerning;
    Rgb6Table Palette{}; // colour fonts only

    bool IsColour() const { return (Flags & FontColour) != 0; }
};

// Monochrome glyphs come out as 1 (ink) and TransparentColour (paper); colour glyphs as stored, where
// the game draws TransparentColour as see-through. FormatError naming `name` and the offset for a
// header, table or glyph that does not fit the data.
FontFile ReadFont(std::span<const std::uint8_t> bytes, std::string_view name);

// The glyph table as one picture: 16 characters a row by character code, each in a cell of the widest
// glyph's width and the font's height, one pixel apart; everything but ink is TransparentColour. The
// palette is the font's own (colour fonts), else white ink.
KitPicture RenderGlyphSheet(const FontFile& font);

} // namespace zev

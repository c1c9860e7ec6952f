/*
 * Reads a PSFN font into one index map per character and lays those out as a single sheet.
 * ReadFont takes the header, then the widths, the glyphs, the kerning pairs and a colour font's
 * palette; the widths must come before the glyphs, which are stored back to back, so that a
 * glyph's width decides where the next one starts. RenderGlyphSheet relies on what ReadFont sets
 * up: equally long Widths and Glyphs, and a Width that no glyph exceeds.
 */
#include "core/content/FontFile.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/content/PaletteFile.h"

#include <algorithm>
#include <string>

namespace zev {

namespace {

constexpr std::size_t FontHeaderSize = 28;
constexpr std::uint8_t KernEnd = 0xFF;
constexpr std::uint8_t MonoInk = 1;
// The glyph sheet of the largest font allowed is no larger than a bitmap.
static_assert(16 * (MaxFontSide + 1) - 1 <= static_cast<int>(MaxBitmapSide));

// Monochrome rows are rounded up to whole bytes: a width of 10 takes 10 bytes in colour and (10 +
// 7) / 8 = 2 otherwise.
std::size_t RowBytes(const FontFile& font, int width)
{
    const auto w = static_cast<std::size_t>(width);
    return font.IsColour() ? w : (w + 7) / 8;
}

} // namespace

FontFile ReadFont(std::span<const std::uint8_t> bytes, std::string_view name)
{
    ByteReader file(bytes, std::string(name));
    file.Require(8, "font signature");
    const auto sig = file.Bytes(4);
    if (!std::equal(sig.begin(), sig.end(), "PSFN"))
        file.FailAt("not a font (no \"PSFN\")", 0);
    const std::uint32_t dataSize = file.U32();
    if (dataSize > file.Remaining())
        file.FailAt("font data of " + std::to_string(dataSize) + " bytes passes the end of the " +
                        std::to_string(bytes.size()) + "-byte file",
                    4);
    // The offsets in the header count from here, 8 bytes into the file. Those given to data.FailAt
    // below are the places of the header fields: 0 the glyph size, 8 the characters, 12 the
    // glyphs, 20 the widths, 24 the kerning.
    ByteReader data = file.Sub(8, dataSize);
    data.Require(FontHeaderSize, "font header");

    FontFile font;
    font.Width = data.U16();
    font.Height = data.U16();
    font.Flags = data.U16();
    font.Baseline = data.U16();
    font.FirstChar = data.U8();
    font.LastChar = data.U8();
    data.Skip(2); // byte width: the game works rows out from the glyph widths
    const std::uint32_t glyphsAt = data.U32();
    data.Skip(4);
    const std::uint32_t widthsAt = data.U32();
    const std::uint32_t kernAt = data.U32();
    if (font.Width > MaxFontSide || font.Height > MaxFontSide)
        data.FailAt("glyphs of " + std::to_string(font.Width) + " × " + std::to_string(font.Height) +
                        " pixels are larger than " + std::to_string(MaxFontSide) + " on a side",
                    0);
    if (font.FirstChar > font.LastChar)
        data.FailAt("first character " + std::to_string(font.FirstChar) + " comes after the last " +
                        std::to_string(font.LastChar),
                    8);
    // At least 1, as the order was checked above, and at most 256, as both codes are bytes.
    const auto count = static_cast<std::size_t>(font.LastChar - font.FirstChar + 1);

    if (font.Flags & FontProportional) {
        // Without this test the subtraction below would wrap to a huge length. The same guard
        // precedes the glyphs and the kerning table.
        if (widthsAt > data.Size())
            data.FailAt("width table lies beyond the end of the font data", 20);
        ByteReader widths = data.Sub(widthsAt, data.Size() - widthsAt);
        widths.Require(2 * count, "width table");
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = widths.Position();
            const int w = widths.U16();
            if (w > MaxFontSide)
                widths.FailAt("character " + std::to_string(font.FirstChar + static_cast<int>(i)) + " is " +
                                  std::to_string(w) + " pixels wide",
                              at);
            font.Widths.push_back(w);
        }
        // The table, not the header, bounds the glyphs (and so the sheet drawn from them).
        font.Width = *std::max_element(font.Widths.begin(), font.Widths.end());
    } else {
        font.Widths.assign(count, font.Width);
    }

    if (glyphsAt > data.Size())
        data.FailAt("glyph data lies beyond the end of the font data", 12);
    ByteReader glyphs = data.Sub(glyphsAt, data.Size() - glyphsAt);
    const auto height = static_cast<std::size_t>(font.Height);
    // A width of 0 still adds an empty glyph, which keeps Glyphs[i] and Widths[i] on the same
    // character.
    for (std::size_t i = 0; i < count; ++i) {
        const int w = font.Widths[i];
        const std::size_t rowBytes = RowBytes(font, w);
        const std::size_t at = glyphs.Position();
        if (rowBytes * height > glyphs.Remaining())
            glyphs.FailAt("glyph of character " + std::to_string(font.FirstChar + static_cast<int>(i)) +
                              " passes the end of the font data",
                          at);
        const auto stored = glyphs.Bytes(rowBytes * height);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * height, TransparentColour);
        if (font.IsColour()) {
            std::copy(stored.begin(), stored.end(), pixels.begin());
        } else {
            // The leftmost pixel is the top bit: x = 10 is looked up in byte 1 of the row with
            // mask 0x80 >> 2 = 0x20. Clear bits leave the paper colour filled in above.
            for (std::size_t y = 0; y < height; ++y)
                for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x)
                    if (stored[y * rowBytes + x / 8] & (0x80 >> (x % 8)))
                        pixels[y * static_cast<std::size_t>(w) + x] = MonoInk;
        }
        font.Glyphs.push_back(std::move(pixels));
    }

    if (font.Flags & FontKerned) {
        if (kernAt > data.Size())
            data.FailAt("kerning table lies beyond the end of the font data", 24);
        ByteReader kern = data.Sub(kernAt, data.Size() - kernAt);
        // The next byte is peeked at, not taken, because unless it is the end mark it is the first
        // character of a pair. Character 0xFF therefore cannot begin a pair.
        for (;;) {
            if (kern.AtEnd())
                kern.Fail("kerning table has no end mark");
            if (kern.PeekU8() == KernEnd)
                break;
            kern.Require(3, "kerning pair");
            KernPair pair;
            pair.First = kern.U8();
            pair.Second = kern.U8();
            pair.Width = kern.U8();
            font.Kerning.push_back(pair);
        }
    }

    if (font.IsColour()) {
        // The palette lies outside the font data, so it is read through file: with 1000 bytes of
        // data it starts at 1008 and the file needs 1776 bytes.
        file.Seek(8 + static_cast<std::size_t>(dataSize));
        file.Require(PaletteBytes, "colour font's palette");
        const auto pal = file.Bytes(PaletteBytes);
        std::copy(pal.begin(), pal.end(), font.Palette.begin());
    }
    return font;
}

KitPicture RenderGlyphSheet(const FontFile& font)
{
    // A cell is one pixel larger than the glyph for the gap, and the last gap is cut off the
    // sheet. Taking at least 1 keeps the sheet of a one-row font of height 0 from having no rows.
    const int cellW = std::max(font.Width, 1) + 1;
    const int cellH = std::max(font.Height, 1) + 1;
    // Rows follow the character code, so the sheet starts at the row of FirstChar: characters 33
    // to 126 give firstRow 2 and 7 - 2 + 1 = 6 rows, and character 65 goes to column 1 of row 2,
    // both counted from 0.
    const int firstRow = font.FirstChar / 16;
    const int rows = font.LastChar / 16 - firstRow + 1;
    KitPicture sheet;
    sheet.Width = 16 * cellW - 1;
    sheet.Height = rows * cellH - 1;
    sheet.Pixels.assign(static_cast<std::size_t>(sheet.Width) * static_cast<std::size_t>(sheet.Height),
                        TransparentColour);
    for (std::size_t i = 0; i < font.Glyphs.size(); ++i) {
        const int code = font.FirstChar + static_cast<int>(i);
        const int left = (code % 16) * cellW;
        const int top = (code / 16 - firstRow) * cellH;
        const int w = font.Widths[i];
        const auto& glyph = font.Glyphs[i];
        for (int y = 0; y < font.Height; ++y)
            std::copy_n(glyph.begin() + y * w, w,
                        sheet.Pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * sheet.Width + left);
    }
    if (font.IsColour()) {
        sheet.Palette = PaletteTo8Bit(font.Palette);
    } else {
        sheet.Palette[3 * MonoInk] = sheet.Palette[3 * MonoInk + 1] = sheet.Palette[3 * MonoInk + 2] = 255;
    }
    sheet.PaletteSize = static_cast<int>(PaletteColours);
    return sheet;
}

} // namespace zev

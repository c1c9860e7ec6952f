/*
 * Checks the reading of font files and the drawing of their glyph sheets. The fixtures turn a
 * FontFields description into file bytes, ReadFont turns those into widths, glyph pixels, kerning
 * and palette, and RenderGlyphSheet lays the glyphs out sixteen to a row by character code. The
 * malformed cases start from a valid file and change a few bytes or its length. They compare the
 * whole message, so the wording and the reported offset are both fixed by these tests.
 */
#include "core/content/FontFile.h"

#include "ContentFixtures.h"
#include "core/base/Error.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using test::Bytes;
using test::FontFields;

// ReadFont expands monochrome bits to one byte a pixel: a set bit becomes Ink, a clear one Paper.
constexpr std::uint8_t Ink = 1;
constexpr std::uint8_t Paper = TransparentColour;

// 'A' is 3 wide (one byte a row), 'B' 9 wide (two bytes a row): rows round up to whole bytes and
// bits are read from the most significant end.
FontFields MonoProportional()
{
    FontFields f;
    f.Width = 9;
    f.Flags = FontProportional;
    f.Widths = {3, 9};
    // 'A': 0xA0 is 101 and 0x40 is 010 in the top three bits. 'B': 0x80 0x80 inks pixels 0 and 8
    // of its first row, and 0x00 0x80 inks only pixel 8 of its second.
    f.Glyphs = {0xA0, 0x40, /* B */ 0x80, 0x80, 0x00, 0x80};
    return f;
}

TEST(Font, MonochromeProportionalGlyphs)
{
    const FontFile font = ReadFont(test::Font(MonoProportional()), "mono.fnt");
    EXPECT_FALSE(font.IsColour());
    EXPECT_EQ(font.Height, 2);
    EXPECT_EQ(font.FirstChar, 'A');
    EXPECT_EQ(font.LastChar, 'B');
    EXPECT_EQ(font.Widths, (std::vector<int>{3, 9}));
    ASSERT_EQ(font.Glyphs.size(), 2u);
    EXPECT_EQ(font.Glyphs[0], (std::vector<std::uint8_t>{Ink, Paper, Ink, Paper, Ink, Paper}));
    // 'B' is 9 × 2 = 18 pixels without padding, so pixel 8 of the second row is at 9 + 8 = 17.
    std::vector<std::uint8_t> b(18, Paper);
    b[0] = Ink;
    b[8] = Ink;
    b[17] = Ink;
    EXPECT_EQ(font.Glyphs[1], b);
}

TEST(Font, ColourFixedWidthGlyphsAndPalette)
{
    FontFields f;
    f.Width = 2;
    // Without FontProportional there is no width table to read, and both glyphs take the header's
    // width of 2.
    f.Flags = FontColour | FontKerned;
    // Colour glyphs hold one byte a pixel, 2 × 2 = 4 bytes each, and come through unchanged.
    f.Glyphs = {1, 2, 3, 4, /* B */ 255, 9, 8, 255};
    f.Kern = {{'A', 'B', 1}};
    f.Palette = true;
    const FontFile font = ReadFont(test::Font(f), "colour.fnt");
    EXPECT_TRUE(font.IsColour());
    EXPECT_EQ(font.Widths, (std::vector<int>{2, 2}));
    EXPECT_EQ(font.Glyphs[0], (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(font.Glyphs[1], (std::vector<std::uint8_t>{255, 9, 8, 255}));
    ASSERT_EQ(font.Kerning.size(), 1u);
    // The pair is reported as character codes, not as positions counted from FirstChar.
    EXPECT_EQ(font.Kerning[0].First, 'A');
    EXPECT_EQ(font.Kerning[0].Second, 'B');
    EXPECT_EQ(font.Kerning[0].Width, 1);
    EXPECT_EQ(font.Palette[0], 0);
    // ReadFont keeps the palette in 6-bit values, up to 63; the glyph sheet scales them to 8 bits.
    EXPECT_EQ(font.Palette[767], 63);
}

// The sheet begins at the row of sixteen codes that holds FirstChar. 'A' is 0x41, so it stands in
// column 1 of the row for 0x40, and the cells of codes the font lacks stay Paper.
TEST(Font, GlyphSheetPlacesCharactersByCode)
{
    const FontFile font = ReadFont(test::Font(MonoProportional()), "mono.fnt");
    const KitPicture sheet = RenderGlyphSheet(font);
    // Codes 0x40 … 0x4F make one row of cells 10 × 3 (9 + 1, 2 + 1), the last gap cut.
    ASSERT_EQ(sheet.Width, 16 * 10 - 1);
    ASSERT_EQ(sheet.Height, 2);
    auto at = [&](int x, int y) { return sheet.Pixels[static_cast<std::size_t>(y * sheet.Width + x)]; };
    EXPECT_EQ(at(1 * 10 + 0, 0), Ink);  // 'A' at column 1
    EXPECT_EQ(at(1 * 10 + 1, 0), Paper);
    // 'B' starts at x = 20, and its pixel 8 in the second row is at x = 28, y = 1.
    EXPECT_EQ(at(2 * 10 + 8, 1), Ink);  // 'B' at column 2, its last pixel
    EXPECT_EQ(at(0, 0), Paper);
    EXPECT_EQ(sheet.PaletteSize, 256);
    EXPECT_EQ(sheet.Palette[3 * Ink], 255);
    EXPECT_EQ(sheet.Palette[0], 0);
}

TEST(Font, GlyphSheetOfAColourFontUsesItsPalette)
{
    FontFields f;
    f.Width = 1;
    f.Height = 1;
    f.Flags = FontColour;
    f.First = 0x1F;
    // 0x1F is the last column of one row and 0x20 the first of the next, so two characters need
    // two rows. Cells are 2 × 2 with their gap, which gives 16 × 2 - 1 = 31 by 2 × 2 - 1 = 3
    // pixels.
    f.Last = 0x20; // two rows of cells
    f.Glyphs = {5, 6};
    f.Palette = true;
    const KitPicture sheet = RenderGlyphSheet(ReadFont(test::Font(f), "c.fnt"));
    EXPECT_EQ(sheet.Width, 31);
    EXPECT_EQ(sheet.Height, 3);
    EXPECT_EQ(sheet.Pixels[15 * 2], 5);
    // The second row of cells starts at y = 2, after one row of glyph pixels and one of gap.
    EXPECT_EQ(sheet.Pixels[2 * 31], 6);
    EXPECT_EQ(sheet.Palette[3 * 5], 12); // 6-bit 3 × 4
}

// A proportional font's sheet takes its cells from the widest glyph, not the header, so a header that
// says less cannot make a glyph spill into the next cell.
TEST(Font, GlyphSheetCellsFitTheWidestGlyphWhateverTheHeaderSays)
{
    FontFields f = MonoProportional();
    // 'B' is still 9 wide in the width table, so cells must stay 10 wide; cells of 2 would make
    // the glyphs overlap.
    f.Width = 1;
    const KitPicture sheet = RenderGlyphSheet(ReadFont(test::Font(f), "mono.fnt"));
    ASSERT_EQ(sheet.Width, 16 * 10 - 1);
    auto at = [&](int x, int y) { return sheet.Pixels[static_cast<std::size_t>(y * sheet.Width + x)]; };
    EXPECT_EQ(at(2 * 10 + 8, 1), Ink);   // 'B' whole in its cell
    EXPECT_EQ(at(3 * 10 + 0, 0), Paper); // and nothing of it in the next
    EXPECT_EQ(at(3 * 10 + 0, 1), Paper);
}

TEST(Font, AOneCharacterFont)
{
    FontFields f;
    f.Width = 2;
    f.Height = 1;
    // Equal ends are a valid range of one character, not an empty one.
    f.First = f.Last = 'A';
    // 0x40 is 01 in its top two bits: Paper, then Ink.
    f.Glyphs = {0x40};
    const FontFile font = ReadFont(test::Font(f), "one.fnt");
    ASSERT_EQ(font.Glyphs.size(), 1u);
    EXPECT_EQ(font.Glyphs[0], (std::vector<std::uint8_t>{Paper, Ink}));
    const KitPicture sheet = RenderGlyphSheet(font);
    EXPECT_EQ(sheet.Width, 16 * 3 - 1);
    EXPECT_EQ(sheet.Height, 1);
    // Cells are 3 wide, so column 1 starts at x = 3 and the inked second pixel is at x = 4.
    EXPECT_EQ(sheet.Pixels[1 * 3 + 1], Ink);
}

// The largest font allowed, 256 characters 255 high with one glyph 255 wide, is a file of a few
// kilobytes; its sheet is as large as a bitmap (4095 a side), not the 269 MB a font of 1024 made.
TEST(Font, TheLargestAllowedFontMakesASheetOfABitmapsSize)
{
    FontFields f;
    f.Width = 255;
    f.Height = 255;
    f.Flags = FontProportional;
    f.First = 0;
    f.Last = 255;
    // Glyphs of width 0 take no bytes, so only 'A' adds glyph data.
    f.Widths.assign(256, 0);
    f.Widths['A'] = 255;
    // 255 bits round up to 32 bytes a row, 8160 bytes in all. With 36 bytes up to the width table
    // and 512 in it, the file has 8708 bytes.
    f.Glyphs.assign(32 * 255, 0x80); // the glyph's first column inked
    const Bytes file = test::Font(f);
    EXPECT_LT(file.size(), 9000u);
    const FontFile font = ReadFont(file, "big.fnt");
    const KitPicture sheet = RenderGlyphSheet(font);
    // Sixteen cells of 255 + 1 pixels, less the last gap: 16 × 256 - 1 = 4095.
    EXPECT_EQ(sheet.Width, 4095);
    EXPECT_EQ(sheet.Height, 4095);
    // 'A' is 65: column 1 and row 4, so its cell starts at x = 256, y = 1024. Row 254 below is the
    // glyph's last.
    const std::size_t left = ('A' % 16) * 256, top = ('A' / 16) * 256;
    EXPECT_EQ(sheet.Pixels[(top + 254) * 4095 + left], Ink);
    EXPECT_EQ(sheet.Pixels[(top + 254) * 4095 + left + 1], Paper);
}

// One damaged file and the exact message it must give. Name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct BadCase {
    const char* Name;
    Bytes File;
    std::string Message;
};

// Overwrites bytes in place and does not lengthen the file, so the patch must fit inside it. The
// file is taken by value, which leaves the shared Mono unchanged for the other cases.
Bytes Patched(Bytes file, std::size_t at, std::vector<std::uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

// Shortens the file but leaves the data length stored at offset 4 as it was; a case that must get
// past the length check patches that too.
Bytes Cut(Bytes file, std::size_t size)
{
    file.resize(size);
    return file;
}

// The cases patch this file by fixed offsets. It has 46 bytes: signature and data length in the
// first 8, a 28-byte header, the width table at 36 and the glyphs at 40, with those of 'B' at 42.
// A change to MonoProportional moves these offsets and the numbers in the messages.
const Bytes Mono = test::Font(MonoProportional());

FontFields Kerned(bool withEnd)
{
    FontFields f = MonoProportional();
    f.Flags |= FontKerned;
    if (!withEnd)
        f.Kern = {};
    return f;
}

class FontRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(FontRefuses, WithItsMessage)
{
    const BadCase& c = GetParam();
    // FAIL reports and returns when nothing is thrown. An exception of another type is not caught
    // here, and the test fails on that too.
    try {
        ReadFont(c.File, "font.fnt");
        FAIL() << "read without error";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), c.Message);
    }
}

// Numbers are little-endian, so 0x01 0x08 at offset 10 is a height of 2049. HeaderCut also patches
// the data length to 10, so that the 18-byte file passes the length check and fails in the header.
// WidthTableCut makes 'Z' the last character: 26 widths of 2 bytes need 52, and 46 - 36 = 10 are
// left. GlyphPastEnd makes 'B' 20 wide: 3 bytes × 2 rows need 6, and only 4 follow offset 42.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FontRefuses,
    ::testing::Values(
        BadCase{"NotAFont", Patched(Mono, 0, {'P', 'S', 'F', 'X'}), "font.fnt: not a font (no \"PSFN\") (offset 0)"},
        BadCase{"Empty", {}, "font.fnt: font signature runs past the end of the data (8 bytes wanted, 0 left) (offset 0)"},
        BadCase{"DataPastEnd", Cut(Mono, Mono.size() - 1),
                 "font.fnt: font data of 38 bytes passes the end of the 45-byte file (offset 4)"},
        BadCase{"HeaderCut", Cut(Patched(Mono, 4, {10, 0, 0, 0}), 18),
                 "font.fnt: font header runs past the end of the data (28 bytes wanted, 10 left) (offset 8)"},
        BadCase{"TooLarge", Patched(Mono, 10, {0x01, 0x08}),
                 "font.fnt: glyphs of 9 × 2049 pixels are larger than 255 on a side (offset 8)"},
        BadCase{"HeaderOnePastTheHeight", Patched(Mono, 10, {0x00, 0x01}),
                 "font.fnt: glyphs of 9 × 256 pixels are larger than 255 on a side (offset 8)"},
        BadCase{"HeaderOnePastTheWidth", Patched(Mono, 8, {0x00, 0x01}),
                 "font.fnt: glyphs of 256 × 2 pixels are larger than 255 on a side (offset 8)"},
        BadCase{"GlyphOnePastTheWidth", Patched(Mono, 38, {0x00, 0x01}),
                 "font.fnt: character 66 is 256 pixels wide (offset 38)"},
        BadCase{"FirstAfterLast", Patched(Mono, 16, {'C', 'B'}),
                 "font.fnt: first character 67 comes after the last 66 (offset 16)"},
        BadCase{"WidthTableBeyond", Patched(Mono, 28, {200, 0}),
                 "font.fnt: width table lies beyond the end of the font data (offset 28)"},
        BadCase{"WidthTableCut", Patched(Mono, 17, {'Z'}),
                 "font.fnt: width table runs past the end of the data (52 bytes wanted, 10 left) (offset 36)"},
        BadCase{"GlyphsBeyond", Patched(Mono, 20, {200, 0}),
                 "font.fnt: glyph data lies beyond the end of the font data (offset 20)"},
        BadCase{"GlyphPastEnd", Patched(Mono, 38, {20}),
                 "font.fnt: glyph of character 66 passes the end of the font data (offset 42)"},
        BadCase{"KernBeyond", Patched(test::Font(Kerned(true)), 32, {200}),
                 "font.fnt: kerning table lies beyond the end of the font data (offset 32)"},
        BadCase{"KernWithoutEnd", Cut(Patched(test::Font(Kerned(false)), 4, {38}), 46),
                 "font.fnt: kerning table has no end mark (offset 46)"}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(Font, ColourFontWithoutPaletteIsRefused)
{
    FontFields f;
    f.Width = 1;
    f.Height = 1;
    f.Flags = FontColour;
    // The palette is looked for right after the glyphs: 36 bytes and two one-byte glyphs put it at
    // offset 38, the end of the file.
    f.Glyphs = {5, 6};
    try {
        ReadFont(test::Font(f), "font.fnt");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "font.fnt: colour font's palette runs past the end of the data (768 bytes wanted, 0 left) (offset 38)");
    }
}

} // namespace
} // namespace zev

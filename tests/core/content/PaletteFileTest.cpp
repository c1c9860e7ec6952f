/*
 * Checks that a palette file is read as 256 colours of three 6-bit values, followed by fade
 * tables, and that the colours can be scaled to 8 bits and drawn as a sheet of swatches.
 */
#include "core/content/PaletteFile.h"

#include "core/base/Error.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(PaletteFile, ColoursAndWholeFadeTables)
{
    // Seven bytes beyond the second table do not make a third: they are ignored, not refused.
    std::vector<std::uint8_t> bytes(768 + 2 * 256 + 7);
    for (std::size_t k = 0; k < 768; ++k)
        bytes[k] = static_cast<std::uint8_t>(k % 64);
    const PaletteFile file = ReadPaletteFile(bytes, "x.256");
    EXPECT_EQ(file.FadeTables, 2u);
    EXPECT_EQ(file.Colours[65], 1);
}

TEST(PaletteFile, ShortFileIsRefused)
{
    try {
        ReadPaletteFile(std::vector<std::uint8_t>(767), "x.256");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "x.256: a palette needs 768 colour bytes, the file has 767 (offset 0)");
    }
}

TEST(PaletteFile, EightBitColoursAndSwatches)
{
    Rgb6Table colours{};
    // Colour 17 is used because it lies in row 1, column 1 of the sixteen by sixteen swatches.
    colours[3 * 17] = 63;
    colours[3 * 17 + 1] = 64; // no 6-bit value: full intensity, not wrapped
    colours[3 * 17 + 2] = 1;
    const auto rgb = PaletteTo8Bit(colours);
    EXPECT_EQ(rgb[3 * 17], 252);
    EXPECT_EQ(rgb[3 * 17 + 1], 255);
    EXPECT_EQ(rgb[3 * 17 + 2], 4);
    const KitPicture sheet = RenderSwatchSheet(colours);
    ASSERT_EQ(sheet.Width, 256);
    ASSERT_EQ(sheet.Height, 256);
    auto at = [&](int x, int y) { return sheet.Pixels[static_cast<std::size_t>(y * 256 + x)]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(SwatchSize + 1, SwatchSize), 17); // row 1, column 1
    EXPECT_EQ(at(255, 255), 255);
    // The sheet carries the 8-bit palette, so its pixels can be plain colour numbers.
    EXPECT_EQ(sheet.Palette, rgb);
}

} // namespace
} // namespace zev

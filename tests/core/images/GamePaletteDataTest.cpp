/*
 * Checks that a palette of 6-bit values yields matching 8-bit tables in two byte orders, that
 * assigning a new palette also renews what the colour matcher uses, and that the built-in fallback
 * palette has 256 distinct colours. The tables are indexed by colour times 3 or 4.
 */
#include "core/images/GamePaletteData.h"

#include "core/images/ColourMatch.h"

#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace zev {
namespace {

// Values are multiplied by 4, so 1 gives 4, 32 gives 128 and 63 gives 252, not 255. RgbTable has
// red first in 3 bytes; ColorTable has blue first in 4, the last being 0.
TEST(GamePaletteTest, SixBitValuesBecomeEightBitInBothTables)
{
    Rgb6Table p{};
    p[0] = 63; p[1] = 0; p[2] = 1;          // colour 0
    p[3 * 200] = 0; p[3 * 200 + 1] = 63; p[3 * 200 + 2] = 32; // colour 200
    p[3 * 255] = 10; p[3 * 255 + 1] = 20; p[3 * 255 + 2] = 30;
    const GamePaletteData palette(p);
    EXPECT_EQ(palette.Colours(), p);

    const struct { std::size_t Index; int R, G, B; } cases[] = {
        {0, 252, 0, 4}, {200, 0, 252, 128}, {255, 40, 80, 120}, {1, 0, 0, 0}};
    const auto& rgb = palette.RgbTable();
    const auto& table = palette.ColorTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(rgb[3 * c.Index], c.R);
        EXPECT_EQ(rgb[3 * c.Index + 1], c.G);
        EXPECT_EQ(rgb[3 * c.Index + 2], c.B);
        EXPECT_EQ(table[4 * c.Index], c.B);
        EXPECT_EQ(table[4 * c.Index + 1], c.G);
        EXPECT_EQ(table[4 * c.Index + 2], c.R);
        EXPECT_EQ(table[4 * c.Index + 3], 0);
    }
}

TEST(GamePaletteTest, AssignmentReplacesEveryFormAndOutOfRangeValuesSaturate)
{
    Rgb6Table p{};
    p.fill(63);
    GamePaletteData palette(p);
    // Asked before the assignment so that anything the matcher prepares for the white palette
    // already exists. A stale result would still be 0 afterwards, whereas black at 1 is nearer to
    // blue than yellow.
    EXPECT_EQ(NearestGameColour(palette, 0, 0, 255, 7), 0);
    p.fill(0);
    p[0] = 64;   // not a 6-bit value: full intensity, not 256 wrapped round to 0
    p[1] = 255;
    palette = GamePaletteData(p);
    const auto& rgb = palette.RgbTable();
    const auto& table = palette.ColorTable();
    // The matcher follows the new colours (colour 0 is yellow now, 1 black), not the white before.
    EXPECT_EQ(NearestGameColour(palette, 0, 0, 255, 7), 1);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 255);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(rgb[3], 0);
    EXPECT_EQ(table[6], 0);
}

TEST(GamePaletteTest, FallbackIsSixBitWithUniqueColoursAndMarkedSpecials)
{
    const Rgb6Table& p = FallbackPalette();
    // The set drops duplicates, so its size equals the number of colours only if no two are the
    // same.
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t i = 0; i < PaletteColours; ++i) {
        EXPECT_LE(p[3 * i], 63);
        EXPECT_LE(p[3 * i + 1], 63);
        EXPECT_LE(p[3 * i + 2], 63);
        colours.emplace(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    }
    // Every colour appears once, so matching a picture onto it never lands on 254 or 255 by accident.
    EXPECT_EQ(colours.size(), PaletteColours);
    EXPECT_EQ(std::make_tuple(p[0], p[1], p[2]), std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::make_tuple(p[3 * 215], p[3 * 215 + 1], p[3 * 215 + 2]), std::make_tuple(63, 63, 63));
}

} // namespace
} // namespace zev

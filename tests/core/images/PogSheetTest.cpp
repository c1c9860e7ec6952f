// A POG's bitmaps laid out as one picture of colour indices for showing in a level's palette.
#include "core/base/Error.h"
#include "core/images/PigFile.h"
#include "core/images/PogSheet.h"

#include "ImageFixtures.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// The main PIG that the POGs below are laid over: three raw 2 x 2 bitmaps, of which the headers
// are kept. A POG names them by number starting at 1.
TextureList MainList()
{
    const Bytes pig = test::MakeBitmapFile("PPIG", 2, {{"a", 0, 2, 2, Bytes(4, 1)}, {"b", 0, 2, 2, Bytes(4, 2)},
                                                       {"c", 0, 2, 2, Bytes(4, 3)}});
    return ParsePigHeaders(pig, "main.pig").Bitmaps;
}

std::uint8_t At(const PogSheet& s, int x, int y) { return s.Picture.Pixels[static_cast<std::size_t>(y * s.Picture.Width + x)]; }

TEST(PogSheet, BitmapsSitSideBySideWithTransparentGapsRawAndCompressed)
{
    // Replaces bitmaps 1 and 3. The sizes come from the POG's own headers, not from the 2 x 2 ones
    // of the PIG. The sheet is 4 + 2 + 3 = 9 wide with a gap of two, and as high as the taller
    // bitmap, so the second one starts at column 6.
    const Bytes pog = test::MakeBitmapFile("DPOG", 1,
                                           {{"a", 0, 4, 2, {10, 11, 12, 13, 14, 15, 16, 17}},
                                            {"c", 0, 3, 3, {20, 20, 20, 21, 21, 21, 22, 22, 22}, true}},
                                           {1, 3});
    const PogSheet s = DrawPogSheet(pog, "level.pog", MainList());
    EXPECT_EQ(s.Bitmaps, 2u);
    EXPECT_EQ(s.Shown, 2u);
    EXPECT_EQ(s.Damaged, 0u);
    ASSERT_EQ(s.Picture.Width, 4 + 2 + 3);
    ASSERT_EQ(s.Picture.Height, 3);
    EXPECT_EQ(At(s, 0, 0), 10);
    EXPECT_EQ(At(s, 3, 1), 17);
    EXPECT_EQ(At(s, 0, 2), 255) << "below the shorter bitmap";
    EXPECT_EQ(At(s, 4, 0), 255) << "the gap";
    EXPECT_EQ(At(s, 6, 0), 20);
    EXPECT_EQ(At(s, 8, 2), 22);
}

TEST(PogSheet, RowsWrapAtTheSheetWidthAndADamagedBlockIsCounted)
{
    // Two such bitmaps come to the sheet width plus 20 and cannot share a row.
    const unsigned w = PogSheetWidth / 2 + 10;
    Bytes pog = test::MakeBitmapFile("DPOG", 1, {{"a", 0, w, 1, Bytes(w, 5)}, {"b", 0, w, 2, Bytes(2 * w, 6)}}, {1, 2});
    // Takes the last row of the second bitmap away. Its place stays reserved all the same: 1 + 2
    // for the gap + 2 gives a height of 5.
    pog.resize(pog.size() - w); // the second block cut short
    const PogSheet s = DrawPogSheet(pog, "level.pog", MainList());
    ASSERT_EQ(s.Picture.Width, static_cast<int>(w));
    ASSERT_EQ(s.Picture.Height, 1 + 2 + 2);
    EXPECT_EQ(At(s, 0, 0), 5);
    EXPECT_EQ(At(s, 0, 1), 255) << "the gap between the rows";
    EXPECT_EQ(s.Damaged, 1u);
}

TEST(PogSheet, APogPointingPastThePigIsRefusedWithItsName)
{
    // Number 9 has no counterpart among the three bitmaps of MainList.
    const Bytes pog = test::MakeBitmapFile("DPOG", 1, {{"x", 0, 1, 1, {1}}}, {9});
    try {
        DrawPogSheet(pog, "level.pog", MainList());
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("level.pog"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace zev

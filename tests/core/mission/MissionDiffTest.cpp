/*
 * Compares a mission with the stock game and checks which replaced bitmaps, sounds and other
 * entries are reported. Each test writes a small game folder into a temporary directory, points a
 * MissionDiffInput at the mission HOG, the stock HOG and the game folder, and reads what
 * DiffMission returns. The folder has to be written before the diff runs, since the input holds
 * paths, not data. The first test hands the same input and changes on to MissionContactSheet and
 * checks the picture drawn from them.
 */
#include "core/mission/MissionDiff.h"

#include "core/mission/MissionFixtures.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// Two bitmaps of the level's POG and one sound of the 22 kHz file replaced; the rest as the stock game.
test::MissionFixture TwoBitmapsAndASound()
{
    test::MissionFixture m;
    // Assigning Entries drops the default mission files, the constructor's briefing included; Set
    // then appends the names that are absent.
    m.Entries = {{"level01.rl2", test::FixtureLevel()}};
    test::Bytes pog = test::MakeBitmapFile("DPOG", 1,
                                           {{"new0", 0, 64, 64, test::Bytes(64 * 64, 9)},
                                            {"new1", 0, 16, 16, test::Bytes(16 * 16, 9)}},
                                           {1, 3});
    m.Set("level01.pog", pog);
    // The same bytes as the stock file, so this entry must not show up among the changes.
    m.Set("descent2.s11", test::FixtureSounds({"a", "b"}));
    test::Bytes s22 = test::FixtureSounds({"a", "b"});
    s22.back() = 0x10; // the samples of "b"
    m.Set("descent2.s22", s22);
    return m;
}

TEST(MissionDiff, ListsExactlyTheReplacedBitmapsAndSounds)
{
    test::TempDir dir;
    TwoBitmapsAndASound().Write(dir.Path());
    MissionDiffInput input;
    input.MissionHog = dir.File("game/missions/test.hog");
    input.StockHog = dir.File("game/descent2.hog");
    input.GameDir = dir.File("game");
    const MissionChanges changes = DiffMission(input);
    ASSERT_EQ(changes.Bitmaps.size(), 2u);
    EXPECT_EQ(changes.Bitmaps[0].Pog, "level01.pog");
    // Numbers come from the POG's list {1, 3}, names from the stock PIG, not "new0" and "new1".
    EXPECT_EQ(changes.Bitmaps[0].Number, 1);
    EXPECT_EQ(changes.Bitmaps[0].Name, "rock1");
    EXPECT_EQ(changes.Bitmaps[0].OldWidth, 64u);
    EXPECT_EQ(changes.Bitmaps[0].NewWidth, 64u);
    EXPECT_EQ(changes.Bitmaps[1].Name, "thing");
    EXPECT_EQ(changes.Bitmaps[1].OldWidth, 32u);
    EXPECT_EQ(changes.Bitmaps[1].NewHeight, 16u);
    ASSERT_EQ(changes.Others.size(), 1u);
    EXPECT_EQ(changes.Others[0].Kind, "sound");
    EXPECT_EQ(changes.Others[0].Entry, "descent2.s22");
    EXPECT_EQ(changes.Others[0].What, "sound 1 b (22 kHz)");

    // Old beside new, a pair a row, 4 pixels apart; the first pair, 64 beside 64, is the widest.
    const Dib sheet = MissionContactSheet(input, changes);
    EXPECT_EQ(sheet.Width(), 64u + 4 + 64);
    // A row is as tall as its taller picture, here 32 against 16, so the second row starts at 64 +
    // 4 = 68.
    EXPECT_EQ(sheet.Height(), 64u + 4 + 32 + 4);
    EXPECT_EQ(sheet.TopRow(0)[0], 1);      // rock1's colour
    EXPECT_EQ(sheet.TopRow(0)[68], 9);     // its replacement
    EXPECT_EQ(sheet.TopRow(68)[0], 3);     // thing
    // The replacement follows its own old picture, not a fixed column: 32 + 4 = 36 here, 64 + 4 =
    // 68 above.
    EXPECT_EQ(sheet.TopRow(68)[36], 9);    // and its replacement
}

TEST(MissionDiff, EntriesTheStockHogHasOrLacksAreReplacedOrAdded)
{
    test::TempDir dir;
    test::MissionFixture m;
    m.Entries = {{"level01.rl2", test::FixtureLevel()},
                 {"groupa.256", test::Bytes(9472, 1)},     // differs from the stock one
                 {"game02.hmp", test::SongBytes()},        // the same
                 {"brief.txb", test::Bytes(3, 1)}};
    m.Write(dir.Path());
    MissionDiffInput input{dir.File("game/missions/test.hog"), dir.File("game/descent2.hog"), dir.File("game")};
    const MissionChanges changes = DiffMission(input);
    EXPECT_TRUE(changes.Bitmaps.empty());
    // The level is not in the stock HOG either, yet it is not listed as added.
    ASSERT_EQ(changes.Others.size(), 2u);
    EXPECT_EQ(changes.Others[0].Kind + " " + changes.Others[0].Entry + " " + changes.Others[0].What,
              "palette groupa.256 replaced");
    EXPECT_EQ(changes.Others[1].Kind + " " + changes.Others[1].Entry + " " + changes.Others[1].What,
              "briefing brief.txb added");
}

} // namespace
} // namespace zev

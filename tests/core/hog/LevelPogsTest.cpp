// Each level's palette found as the game finds it, and the POG entries that belong to a level.
#include "core/base/Error.h"
#include "core/hog/HogArchive.h"
#include "core/hog/LevelPogs.h"

#include "common/TestSupport.h"
#include "core/mission/MissionFixtures.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// A palette whose first colour is (v, v, v) in the game's 6-bit form.
Bytes Palette(std::uint8_t v) { return Bytes(9472, v); }

// Sets up a mission archive and a main archive whose palettes overlap on purpose: alien1.256 is in
// both with different colours, groupa.256 is in the main one alone, and the mission's short.256 is
// cut to 100 bytes. The fill values 10, 20, 30 and 40 tell which copy a lookup returned.
struct LevelPogsTest : ::testing::Test {
    test::TempDir Dir;
    HogArchive Mission, Main;
    PaletteSources Sources;
    void SetUp() override
    {
        test::WriteBytes(Dir.File("m.hog"), test::MakeHog({{"Level1.RL2", test::FixtureLevel("GROUPA.256")},
                                                           {"level2.rl2", test::FixtureLevel("ALIEN1.256")},
                                                           {"level3.sl2", test::FixtureLevel("")},
                                                           {"alien1.256", Palette(20)},
                                                           {"level1.pog", {1}},
                                                           {"notes.pog", {2}},
                                                           {"short.256", Bytes(100, 1)}}));
        test::WriteBytes(Dir.File("main.hog"), test::MakeHog({{"groupa.256", Palette(10)}, {"alien1.256", Palette(30)},
                                                              {"short.256", Palette(40)}}));
        Mission = ReadHogArchive(Dir.File("m.hog"));
        Main = ReadHogArchive(Dir.File("main.hog"));
        // Sources points at the two archives held by this fixture, so changes made to them later
        // are seen by the lookups, and they must outlive it.
        Sources = {&Mission, Dir.File("m.hog"), &Main, Dir.File("main.hog")};
    }
    // Gives 0 when no palette is found, so a missing palette is tested through FindLevelPalette
    // itself and not through this value.
    std::uint8_t FirstRed(std::string_view palette) const
    {
        const auto found = FindLevelPalette(Sources, palette);
        return found ? found->RgbTable()[0] : 0;
    }
};

TEST_F(LevelPogsTest, PalettesComeFromTheMissionFirstThenTheMainHog)
{
    // The expected colour goes through the same conversion from the 6-bit form as the palette
    // found, so no scaled number is written out here. The temporary vector lives until the end of
    // the statement, long enough because a single byte is kept.
    const std::uint8_t mainGroupa = GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(Palette(10).data(), PaletteBytes)).RgbTable()[0];
    const std::uint8_t missionAlien = GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(Palette(20).data(), PaletteBytes)).RgbTable()[0];
    const std::uint8_t mainShort = GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(Palette(40).data(), PaletteBytes)).RgbTable()[0];
    EXPECT_EQ(FirstRed("GROUPA.256"), mainGroupa);
    EXPECT_EQ(FirstRed("alien1.256"), missionAlien) << "the mission's own palette wins";
    EXPECT_EQ(FirstRed("short.256"), mainShort) << "a palette cut short is passed over";
    EXPECT_FALSE(FindLevelPalette(Sources, "fire.256"));
    // The main archive is optional. Without it groupa.256, which the mission does not hold, is no
    // longer found.
    Sources.Main = nullptr;
    EXPECT_FALSE(FindLevelPalette(Sources, "groupa.256"));
}

TEST_F(LevelPogsTest, LevelsAreGroupedByThePaletteTheirHeaderNames)
{
    // Levels are looked up without regard to case and returned in the archive's spelling, while
    // the palette names that serve as keys are in lower case.
    const auto groups = LevelsByPalette(Mission, Dir.File("m.hog"), {"level1.rl2", "LEVEL2.RL2", "level3.sl2"});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.at("groupa.256"), (std::vector<std::string>{"Level1.RL2", "level3.sl2"}));
    EXPECT_EQ(groups.at("alien1.256"), (std::vector<std::string>{"level2.rl2"}));
    // A level that is not in the archive and an entry that is there but is no level both throw;
    // the second, a palette, gives the narrower FormatError.
    EXPECT_THROW(LevelsByPalette(Mission, Dir.File("m.hog"), {"level9.rl2"}), Error);
    EXPECT_THROW(LevelsByPalette(Mission, Dir.File("m.hog"), {"alien1.256"}), FormatError);
}

TEST_F(LevelPogsTest, APogBelongsToTheLevelOfItsBaseName)
{
    ASSERT_NE(LevelOfPog(Mission, "LEVEL1.POG"), nullptr);
    EXPECT_EQ(LevelOfPog(Mission, "LEVEL1.POG")->Name, "Level1.RL2");
    // The archive has no level3.pog. The answer comes from the base name alone, so it can be asked
    // before such an entry is added.
    EXPECT_EQ(LevelOfPog(Mission, "level3.pog")->Name, "level3.sl2");
    EXPECT_EQ(LevelOfPog(Mission, "notes.pog"), nullptr);
    EXPECT_EQ(LevelOfPog(Mission, "alien1.pog"), nullptr) << "a palette is no level";
}

TEST_F(LevelPogsTest, AMissingPaletteLeavesTheArchiveAsItWas)
{
    test::WriteBytes(Dir.File("n.hog"), test::MakeHog({{"a.rl2", test::FixtureLevel("GROUPA.256")}, {"b.rl2", test::FixtureLevel("ZERO.256")}}));  // after groupa.256, whose POG is made first
    HogArchive n = ReadHogArchive(Dir.File("n.hog"));
    const PaletteSources sources{&n, Dir.File("n.hog"), &Main, Dir.File("main.hog")};
    try {
        PutPogsForEveryLevel(n, sources, {"a.rl2", "b.rl2"}, {}, {}, {}, false);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message has to name both the palette and the level that wants it, so the user can
        // tell which one to supply.
        EXPECT_NE(std::string(e.what()).find("zero.256 of b.rl2"), std::string::npos) << e.what();
    }
    // Still the two levels: the POG already made for a.rl2 must not stay behind when b.rl2 fails.
    EXPECT_EQ(n.Entries.size(), 2u);
}

} // namespace
} // namespace zev

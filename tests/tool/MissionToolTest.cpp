/*
 * Runs the tool's mission check and mission diff commands on small missions built in temporary
 * folders. Each test writes a mission fixture to disk, calls the tool and compares its report,
 * mostly word for word, so a change of wording or order in the output has to be made here too. The
 * exit status is checked along with the text.
 */
#include "core/mission/MissionFixtures.h"

#include "common/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zev {
namespace {

test::RunResult Tool(const std::vector<std::string>& args) { return test::RunTool(args); }

TEST(MissionTool, CheckSaysWhatItFoundAndExitsByTheWorst)
{
    test::TempDir dir;
    test::MissionFixture clean;
    const std::string mission = clean.Write(dir.File("clean"));
    // The game folder is the one above "missions".
    auto r = Tool({"mission", "check", mission});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "0 errors, 0 warnings, 0 notes\n");

    test::MissionFixture faulty;
    // Row 0 gets index 7 where only 0 and 1 are allowed, which gives the error; removing one of
    // the two sound files gives the warning. The error decides the exit status of 1.
    faulty.Set("level01.hxm", test::FixtureHxm({{7}, {}, {}, {}}));
    faulty.Remove("descent2.s22");
    const std::string bad = faulty.Write(dir.File("bad"));
    r = Tool({"mission", "check", bad});
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_EQ(r.Out, "error test.hog:level01.hxm@12: robots row 0 field index: 7, allowed 0 … 1 (robots): the game stops or "
                     "misbehaves\n"
                     "warning test.hog:descent2.s11: only one of descent2.s11 and descent2.s22: the game at the other "
                     "sound rate plays the stock sounds\n"
                     "1 error, 1 warning, 0 notes\n");

    // Another HOG and no game folder: the level checks that need the main files are skipped.
    std::filesystem::copy_file(mission, dir.File("elsewhere.mn2"));
    // The copied mission file no longer sits beside its HOG, so --hog has to name it. A note alone
    // leaves the status at 0.
    r = Tool({"mission", "check", dir.File("elsewhere.mn2"), "--hog", dir.File("clean/game/missions/test.hog"),
              "--game", ""});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("note elsewhere.mn2: no game folder given"), std::string::npos) << r.Out;

    r = Tool({"mission", "check", dir.File("none.mn2")});
    // Status 2 keeps a mission that could not be opened apart from one that was checked and found
    // faulty, which gives 1.
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err, "zevtool: " + dir.File("none.mn2") + ": no such file\n");
}

TEST(MissionTool, DiffListsWhatTheMissionReplacesAndDrawsTheSheet)
{
    test::TempDir dir;
    test::MissionFixture m;
    // The POG replaces bitmaps 3 and 9 with 16 x 16 pictures. The fixture's PIG has no bitmap 9,
    // so the report shows a dash for its old size.
    m.Entries = {{"level01.rl2", test::FixtureLevel()}, {"level01.pog", test::FixturePog({3, 9}, 16)},
                 {"level01.hxm", test::FixtureHxm({{1}, {}, {}, {}})}, {"groupa.256", test::Bytes(9472, 1)}};
    m.Write(dir.Path());
    const std::string hog = dir.File("game/missions/test.hog");
    auto r = Tool({"mission", "diff", hog});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "bitmap level01.pog: 3 thing 32x32 -> 16x16\n"
                     "bitmap level01.pog: 9 (not in the PIG) - -> 16x16\n"
                     "robot level01.hxm: robot 1\n"
                     "palette groupa.256: replaced\n"
                     "2 bitmaps replaced, 2 other changes\n");
    // Against itself, its entries change nothing.
    r = Tool({"mission", "diff", hog, "--against", hog});
    EXPECT_EQ(r.Out.find("palette"), std::string::npos) << r.Out;
#ifndef _WIN32
    r = Tool({"mission", "diff", hog, "--sheet", dir.File("sheet.png")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto png = test::ReadBytes(dir.File("sheet.png"));
    // Makes sure there is more than the eight-byte PNG signature before looking into it; the
    // letters PNG start at its second byte.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
#endif
}

} // namespace
} // namespace zev

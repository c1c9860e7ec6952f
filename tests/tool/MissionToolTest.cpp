#include "core/mission/MissionFixtures.h"

#include "common/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace zev {
namespace {

test::RunResult Tool(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {ZEV_TOOL_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunProgram(argv);
}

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
    faulty.Set("level01.hxm", test::FixtureHxm({{7}, {}, {}, {}}));
    faulty.Remove("descent2.s22");
    const std::string bad = faulty.Write(dir.File("bad"));
    r = Tool({"mission", "check", bad});
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_EQ(r.Out, "error test.hog:level01.hxm@12: robot number 7 is out of range 0..1: the game stops\n"
                     "warning test.hog:descent2.s11: only one of descent2.s11 and descent2.s22: the game at the other "
                     "sound rate plays the stock sounds\n"
                     "1 error, 1 warning, 0 notes\n");

    // Another HOG and no game folder: the level checks that need the main files are skipped.
    std::filesystem::copy_file(mission, dir.File("elsewhere.mn2"));
    r = Tool({"mission", "check", dir.File("elsewhere.mn2"), "--hog", dir.File("clean/game/missions/test.hog"),
              "--game", ""});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("note elsewhere.mn2: no game folder given"), std::string::npos) << r.Out;

    r = Tool({"mission", "check", dir.File("none.mn2")});
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err, "zevtool: " + dir.File("none.mn2") + ": no such file\n");
}

} // namespace
} // namespace zev

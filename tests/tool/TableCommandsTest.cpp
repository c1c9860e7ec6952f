/*
 * Runs the tool as a separate process and judges it by exit status, printed text and the files it
 * leaves behind. Input comes either from real demo data or from small tables built in memory, some
 * with values deliberately out of range, which are encoded and written to the fixture's temporary
 * directory. From there the tests chain subcommands: dump turns a binary table file into JSON,
 * build turns that JSON back into binary, and check reports findings. A later step often reads
 * what an earlier one wrote, so the order of the runs matters.
 */
#include "common/TestSupport.h"
#include "core/base/FileIo.h"
#include "core/tables/TableFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using zev::test::RunProgram;

namespace {

// An empty part is found in every string, so passing one makes the expectation hold for whatever
// was printed.
bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Encodes the tables as they stand, out-of-range values included, so a test can put on disk a file
// that the tool's own build command would refuse to write.
void Write(const std::string& path, const zev::TableFile& f) { zev::test::WriteBytes(path, zev::EncodeTableFile(f)); }

class TableCommands : public ::testing::Test {
protected:
    // gtest constructs a new fixture object for each test, so the tests share no Dir and none can
    // rely on files another one wrote.
    zev::test::TempDir Dir;
};

TEST_F(TableCommands, DemoHamDumpBuildAndCheck)
{
    ZEV_REQUIRE_REALDATA();
    const std::string ham = zev::test::RealDataFile("D2DEMO.HAM");
    const std::string pig = zev::test::RealDataFile("D2DEMO.PIG");
    if (ham.empty() || pig.empty())
        GTEST_SKIP() << "D2DEMO.HAM or D2DEMO.PIG not among the real data; test skipped";
    auto dump = RunProgram({ZEV_TOOL_PATH, "ham", "dump", ham, Dir.File("demo.json"), "--pig", pig});
    // Fatal on failure, because the JSON read below and the build after it both need the file this
    // run writes.
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    EXPECT_EQ(dump.Err, "");
    const auto text = zev::test::ReadBytes(Dir.File("demo.json"));
    // The PIG's name beside the index: rock021 is the demo's first wall texture.
    EXPECT_TRUE(Contains(std::string(text.begin(), text.end()), "{\"bitmap\":981,\"bitmap_name\":\"rock021\","));
    // Build gets the JSON alone, without the PIG, so the bitmap names added by the dump must not
    // keep it from working.
    auto build = RunProgram({ZEV_TOOL_PATH, "ham", "build", Dir.File("demo.json"), Dir.File("DEMO.HAM")});
    ASSERT_EQ(build.Status, 0) << build.Err;
    // The round trip has to be exact: HAM to JSON and back must give the same bytes, not merely
    // equal tables.
    EXPECT_TRUE(zev::test::ReadBytes(Dir.File("DEMO.HAM")) == zev::test::ReadBytes(ham));
    auto check = RunProgram({ZEV_TOOL_PATH, "ham", "check", ham, "--pig", pig});
    EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
    EXPECT_TRUE(Contains(check.Out, ": HAM version 2, 0 errors, 0 warnings\n")) << check.Out;
}

TEST_F(TableCommands, CheckSaysEachFindingAndFails)
{
    zev::TableFile f = zev::test::SmallHam(3);
    // The limit for this field comes from the file's own weapons table: the expected message
    // allows 0 … 0, so 5 is out of range. The n_guns limit below is a plain 0 … 8, which 9 exceeds
    // by one.
    zev::test::SetField(zev::schemas::Robots(), f.Find("robots")->Rows[0], "weapon_type", 5);
    zev::test::SetField(zev::schemas::Robots(), f.Find("robots")->Rows[0], "n_guns", 9);
    Write(Dir.File("bad.ham"), f);
    auto r = RunProgram({ZEV_TOOL_PATH, "ham", "check", Dir.File("bad.ham")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(Contains(r.Out, "error: robots row 0 field weapon_type: 5, allowed 0 … 0 (weapons) (offset ")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "error: robots row 0 field n_guns: 9, allowed 0 … 8 (offset ")) << r.Out;
    // Both faults must be counted in one run, so the check may not stop at the first finding.
    EXPECT_TRUE(Contains(r.Out, "2 errors")) << r.Out;

    // The text of a broken file can be made, to mend it; building it back is refused.
    auto dump = RunProgram({ZEV_TOOL_PATH, "ham", "dump", Dir.File("bad.ham"), Dir.File("bad.json")});
    EXPECT_EQ(dump.Status, 0) << dump.Err;
    auto build = RunProgram({ZEV_TOOL_PATH, "ham", "build", Dir.File("bad.json"), Dir.File("out.ham")});
    EXPECT_EQ(build.Status, 1);
    EXPECT_TRUE(Contains(build.Err, "not written: the checks found errors")) << build.Err;
    // A refused build must also leave no output file, not just return 1.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("out.ham")));
}

TEST_F(TableCommands, HxmAgainstItsHam)
{
    Write(Dir.File("main.ham"), zev::test::SmallHam(3));
    zev::TableFile hxm = zev::test::SmallHxm();
    zev::test::SetField(zev::schemas::RobotReplacements(), hxm.Find("robots")->Rows[0], "index", 1);
    Write(Dir.File("level1.hxm"), hxm);
    auto dump = RunProgram({ZEV_TOOL_PATH, "hxm", "dump", Dir.File("level1.hxm"), Dir.File("level1.json")});
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    // Robot 1 is more than the main file has: reported, and the file is not written.
    auto build = RunProgram({ZEV_TOOL_PATH, "hxm", "build", Dir.File("level1.json"), Dir.File("out.hxm"), "--ham", Dir.File("main.ham")});
    EXPECT_EQ(build.Status, 1);
    EXPECT_TRUE(Contains(build.Err, "error: robots row 0 field index: 1, allowed 0 … 0 (robots)")) << build.Err;
    EXPECT_FALSE(std::filesystem::exists(Dir.File("out.hxm")));
    // The same bad index must fail when the binary HXM is checked directly, not only when it is
    // built from JSON.
    auto check = RunProgram({ZEV_TOOL_PATH, "hxm", "check", Dir.File("level1.hxm"), "--ham", Dir.File("main.ham")});
    EXPECT_EQ(check.Status, 1) << check.Out;

    // Without the main file the engine's own limit applies.
    build = RunProgram({ZEV_TOOL_PATH, "hxm", "build", Dir.File("level1.json"), Dir.File("out.hxm")});
    ASSERT_EQ(build.Status, 0) << build.Err;
    EXPECT_TRUE(zev::test::ReadBytes(Dir.File("out.hxm")) == zev::test::ReadBytes(Dir.File("level1.hxm")));
}

TEST_F(TableCommands, KindsAreToldByTheirBytes)
{
    Write(Dir.File("extra.ham"), zev::test::SmallExtraHam());
    Write(Dir.File("level.hxm"), zev::test::SmallHxm());
    Write(Dir.File("named.hxm"), zev::test::SmallHam(2)); // a main file whatever its name
    // One run of the tool: Out and Err are fragments to be found in the two streams, not the whole
    // output.
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Out, Err;
    };
    // With several files of different kinds, the expected line names the first argument of that
    // run: named.hxm is reported as HAM when it leads, and level.hxm as HXM once it comes first.
    // The last two cases give a file to the wrong subcommand and expect status 1 with the actual
    // kind named in the error.
    const std::vector<Case> cases = {
        {{"ham", "list", "named.hxm"}, 0, "sound_files              1\nHAM version 2\n", ""},
        {{"ham", "list", "extra.ham"}, 0, "XHAM version 1\n", ""},
        {{"check", "named.hxm", "level.hxm", "extra.ham"}, 0, "named.hxm: HAM (tables)\n", ""},
        {{"check", "level.hxm", "extra.ham"}, 0, "level.hxm: HXM\n", ""},
        {{"check", "extra.ham"}, 0, "extra.ham: XHAM\n", ""},
        {{"ham", "list", "named.hxm", "--json"}, 0, "\"kind\": \"HAM\",\n  \"version\": 2,", ""},
        // the document is closed: its table list, then itself
        {{"ham", "list", "named.hxm", "--json"}, 0, "\"rows\": 1\n    }\n  ]\n}\n", ""},
        {{"ham", "check", "extra.ham"}, 0, "XHAM version 1, 0 errors", ""},
        {{"ham", "dump", "level.hxm", "x.json"}, 1, "", "an HXM file, not a HAM file"},
        {{"hxm", "check", "named.hxm"}, 1, "", "a HAM file, not an HXM file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {ZEV_TOOL_PATH};
        // Arguments containing a dot are taken as file names and placed in Dir; the rest pass
        // unchanged. So "ham", "list" and "--json" stay as they are, while "named.hxm" becomes a
        // path in the temporary directory. A new case whose option contains a dot would be
        // rewritten too.
        for (const auto& a : c.Args)
            argv.push_back(a == "x.json" || a.find('.') == std::string::npos ? (a == "x.json" ? Dir.File(a) : a) : Dir.File(a));
        auto r = RunProgram(argv);
        EXPECT_EQ(r.Status, c.Status) << c.Args[1] << ' ' << c.Args[2] << r.Err;
        EXPECT_TRUE(Contains(r.Out, c.Out)) << r.Out;
        EXPECT_TRUE(Contains(r.Err, c.Err)) << r.Err;
    }
}

} // namespace

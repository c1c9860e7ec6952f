/*
 * Runs zevtool and pins down its check command, which prints one line with path and kind for each
 * file it finds, in the order of the arguments. The exit status carries the rest: 0 when the files
 * are there, even if their kind is unknown, 1 when a file is missing, and 2 for wrong usage. The
 * inputs are mostly tiny files written to a temporary directory, and one test uses real demo
 * files.
 */
#include "common/TestSupport.h"

using zev::test::RunProgram;

TEST(CheckCommand, NamesTheKindOfEachFile)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("a.hog"), zev::test::ToBytes("DHF"));
    zev::test::WriteBytes(dir.File("b.txt"), zev::test::ToBytes("hello"));
    // All zeros, so there is no signature to go by, and yet HAM is expected.
    zev::test::WriteBytes(dir.File("hoard.ham"), zev::test::Bytes(172112, 0));
    zev::test::WriteBytes(dir.File("c.pog"), zev::test::Bytes{0x44, 0x50, 0x4F, 0x47, 1, 0, 0, 0});
    auto r = RunProgram({ZEV_TOOL_PATH, "check", dir.File("a.hog"), dir.File("b.txt"), dir.File("hoard.ham"),
                         dir.File("c.pog"), dir.File("missing")});
    // a file that is not there is no unknown kind of file: it is said missing, and the status is 1
    EXPECT_EQ(r.Status, 1);
    // The whole output is compared, so the missing file must have no line here. It appears only in
    // the error output, and the four files before it are still reported.
    EXPECT_EQ(r.Out, dir.File("a.hog") + ": HOG\n" + dir.File("b.txt") + ": unknown\n" + dir.File("hoard.ham") +
                         ": HAM\n" + dir.File("c.pog") + ": POG\n");
    EXPECT_EQ(r.Err, "zevtool: " + dir.File("missing") + ": no such file\n");
    r = RunProgram({ZEV_TOOL_PATH, "check", dir.File("a.hog")});
    EXPECT_EQ(r.Status, 0);
    // The same in the document: the missing file is listed as such, and the status is 1 again.
    r = RunProgram({ZEV_TOOL_PATH, "check", "--json", dir.File("a.hog"), dir.File("missing")});
    EXPECT_EQ(r.Status, 1);
    // Unlike the plain listing, the JSON document on standard output has an entry for the missing
    // file.
    EXPECT_NE(r.Out.find("\"kind\": \"missing\""), std::string::npos) << r.Out;
    r = RunProgram({ZEV_TOOL_PATH, "check", "--json", dir.File("a.hog")});
    EXPECT_EQ(r.Status, 0);
}

TEST(CheckCommand, SongsAndWaveFilesAreNoGameFiles)
{
    zev::test::TempDir dir;
    // Each content is only the opening signature of its format, and the answer must still be
    // "unknown", with status 0.
    const std::vector<std::pair<std::string, std::string>> files{
        {"song.hmp", "HMIMIDIP"}, {"song.mid", "MThd"}, {"sound.wav", "RIFF"}};
    std::vector<std::string> argv{ZEV_TOOL_PATH, "check"};
    std::string expected;
    for (const auto& [name, content] : files) {
        zev::test::WriteBytes(dir.File(name), zev::test::ToBytes(content));
        argv.push_back(dir.File(name));
        expected += dir.File(name) + ": unknown\n";
    }
    auto r = RunProgram(argv);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, expected);
}

TEST(CheckCommand, UsageAndHelp)
{
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "check"}).Status, 2);
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH}).Status, 2);
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "nosuch"}).Status, 2);
    auto help = RunProgram({ZEV_TOOL_PATH, "help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("check FILE..."), std::string::npos);
    // Without a file, check alone ends with status 2 above, but asking for help makes the missing
    // argument no error.
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "check", "--help"}).Status, 0);
}

TEST(CheckCommand, RealDemoFiles)
{
    ZEV_REQUIRE_REALDATA();
    const auto d = zev::test::RealDataDir();
    auto r = RunProgram({ZEV_TOOL_PATH, "check", d + "/D2DEMO.HOG", d + "/D2DEMO.PIG", d + "/DESCENT2.S11",
                         d + "/DESCENT2.S22"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, d + "/D2DEMO.HOG: HOG\n" + d + "/D2DEMO.PIG: PIG\n" + d + "/DESCENT2.S11: SND\n" + d +
                         "/DESCENT2.S22: SND\n");
    EXPECT_EQ(r.Err, "");
}

TEST(CheckCommand, Version)
{
    auto r = RunProgram({ZEV_TOOL_PATH, "--version"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(zev::test::IsVersionLine(r.Out, "zevtool")) << r.Out;
}

// A lone "-" is neither an option nor standard input: as a command it is unknown (usage, status 2),
// as a file it is a file of that name.
TEST(CheckCommand, ALoneDashIsANameLikeAnyOther)
{
    zev::test::TempDir dir;
    auto r = RunProgram({ZEV_TOOL_PATH, "-"});
    EXPECT_EQ(r.Status, 2);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and more text may follow the line.
    EXPECT_EQ(r.Err.rfind("zevtool: unknown command '-'\n", 0), 0u) << r.Err;
    // The second argument is the working directory, so the relative name "-" is looked up in the
    // temporary directory. The same command runs again once the file exists.
    r = RunProgram({ZEV_TOOL_PATH, "check", "-"}, dir.Path());
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "zevtool: -: no such file\n");
    // The name has no extension, so the HOG answer can come only from the content.
    zev::test::WriteBytes(dir.File("-"), zev::test::ToBytes("DHF"));
    r = RunProgram({ZEV_TOOL_PATH, "check", "-"}, dir.Path());
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "-: HOG\n");
}

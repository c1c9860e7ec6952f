/*
 * Runs the zevtool program as a child process and checks its dat commands by exit status, output
 * text and the bytes of the files left behind. Text descriptions are compiled into one binary
 * file, dumped back to text and compiled again, so the two directions check each other. Steps
 * whose output a later step reads use ASSERT, which ends the test at the first broken link of the
 * chain. Files made by a test go into its own TempDir, so the tests need no order among
 * themselves.
 */
#include "common/TestSupport.h"

#include <filesystem>

using zev::test::ReadBytes;
using zev::test::RunProgram;
using zev::test::TempDir;

namespace {

std::string Text(const zev::test::Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(DatCommand, BuildDumpAndBuildAgainGivesTheSameFile)
{
    TempDir dir;
    auto built = RunProgram({ZEV_TOOL_PATH, "dat", "build", ZEV_DESCRIPTION_DIR, dir.File("a.dat")});
    ASSERT_EQ(built.Status, 0) << built.Err;
    EXPECT_NE(built.Out.find(" image, "), std::string::npos) << built.Out;

    auto dumped = RunProgram({ZEV_TOOL_PATH, "dat", "dump", dir.File("a.dat"), dir.File("text")});
    ASSERT_EQ(dumped.Status, 0) << dumped.Err;
    // The dump has to give exactly these four files: the next build reads the folder as its whole
    // input, and a stray file would show up here.
    EXPECT_EQ(zev::test::ListDir(dir.File("text")),
              (std::vector<std::string>{"images.txt", "music.txt", "palette.txt", "sounds.txt"}));
    ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "dat", "build", dir.File("text"), dir.File("b.dat")}).Status, 0);
    EXPECT_EQ(ReadBytes(dir.File("b.dat")), ReadBytes(dir.File("a.dat")));

    // The printed form is the four files one after another, each under its name.
    auto printed = RunProgram({ZEV_TOOL_PATH, "dat", "dump", dir.File("a.dat")});
    ASSERT_EQ(printed.Status, 0) << printed.Err;
    std::string expected;
    // This order differs from the sorted folder listing above: sounds come before music. The whole
    // output is compared, so the order and the bare "# name" heading lines are both fixed.
    for (const char* f : {"images.txt", "sounds.txt", "music.txt", "palette.txt"})
        expected += std::string("# ") + f + "\n" + Text(ReadBytes(dir.File("text") + "/" + f));
    EXPECT_EQ(printed.Out, expected);
}

// The build puts zev2.dat beside the editor and beside zevtool, compiled from the shipped text.
TEST(DatCommand, BuiltFileSitsBesideTheProgramsAndMatchesTheText)
{
    TempDir dir;
    ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "dat", "build", ZEV_DESCRIPTION_DIR, dir.File("zev2.dat")}).Status, 0);
    const auto fresh = ReadBytes(dir.File("zev2.dat"));
    EXPECT_EQ(ReadBytes(ZEV_BUILT_DAT), fresh);
    const std::string beside = std::filesystem::path(ZEV_TOOL_PATH).parent_path().string() + "/zev2.dat";
    EXPECT_EQ(ReadBytes(beside), fresh);

    auto printed = RunProgram({ZEV_TOOL_PATH, "dat", "dump", ZEV_BUILT_DAT});
    ASSERT_EQ(printed.Status, 0) << printed.Err;
    // rfind with position 0 can match only at the start, so a result of 0 means the output begins
    // with this text. The searches below start with a newline instead, which ties them to the
    // start of a line.
    EXPECT_EQ(printed.Out.rfind("# images.txt\n(default)\t?\tUnknown bitmap\nrbot*\tR\t", 0), 0u);
    EXPECT_NE(printed.Out.find("\n# sounds.txt\n(default)\t?\tUnknown sound\n"), std::string::npos);
    EXPECT_NE(printed.Out.find("\nkey01\tI\tBlue key\n"), std::string::npos);
    EXPECT_NE(printed.Out.find("\ngame01.hmp\tL\tLevel song 1\n"), std::string::npos);
    EXPECT_NE(printed.Out.find("\n# palette.txt\n0\t0\t0\t0\n"), std::string::npos);
}

TEST(DatCommand, ErrorsAndUsage)
{
    TempDir dir;
    // Three bytes are too few for the count that opens the file, so reading stops in the very
    // first field and the message gives offset 0.
    zev::test::WriteBytes(dir.File("short.dat"), {1, 0, 0});
    auto shortFile = RunProgram({ZEV_TOOL_PATH, "dat", "dump", dir.File("short.dat")});
    EXPECT_EQ(shortFile.Status, 1);
    EXPECT_EQ(shortFile.Err, "zevtool: " + dir.File("short.dat") + ": the file ends inside the image count (offset 0)\n");

    std::filesystem::create_directory(dir.File("bad"));
    // The line has two tab-separated fields where the shipped text has three, as in "(default)",
    // "?", "Unknown bitmap". The error must name the file and line, and no out.dat may be left
    // behind.
    zev::test::WriteBytes(dir.File("bad/images.txt"), zev::test::ToBytes("(default)\t?\n"));
    auto badText = RunProgram({ZEV_TOOL_PATH, "dat", "build", dir.File("bad"), dir.File("out.dat")});
    EXPECT_EQ(badText.Status, 1);
    EXPECT_NE(badText.Err.find("images.txt line 1: expected a name"), std::string::npos) << badText.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat")));

    // Status 2 stands for a wrong command line, status 1 above for input that was read and
    // refused.
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "dat"}).Status, 2);
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "dat", "build", dir.Path()}).Status, 2);
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "dat", "dump"}).Status, 2);
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "dat", "nosuch"}).Status, 2);
    auto help = RunProgram({ZEV_TOOL_PATH, "dat", "--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("dat build DIR OUT"), std::string::npos);
}

} // namespace

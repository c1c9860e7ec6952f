// zevtool links only the core: the image kit and add-on kit modules and the audio program are found
// beside it and loaded for the commands that need them, and their absence is one clear error.
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using zev::test::RunProgram;

namespace {

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// A folder holding a copy of zevtool and the chosen parts that are built beside it.
class ToolCopy : public ::testing::Test {
protected:
    // The program from the build folder writes the sample files, not the copy under test, so
    // set-up works whatever parts a test installs. A failed assertion here stops the test before
    // its body runs.
    void SetUp() override { ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sample", Data.Path()}).Status, 0); }
    // Copies zevtool and only the named parts into Bin, and returns the copy's path. What a test
    // leaves out is therefore absent beside the program, even though the build folder has it. Call
    // it once per test, since copy_file throws when the target already exists.
    std::string Install(const std::vector<std::string>& parts)
    {
        const std::filesystem::path from = std::filesystem::path(ZEV_TOOL_PATH).parent_path();
        std::filesystem::copy_file(ZEV_TOOL_PATH, Bin.File("zevtool"));
        for (const auto& p : parts)
            std::filesystem::copy_file(from / p, Bin.File(p));
        return Bin.File("zevtool");
    }
    // Takes args by value, since the program's path is put in front of them. Running in the Data
    // folder lets the tests name sample files and outputs by bare relative names.
    zev::test::RunResult Run(const std::string& tool, std::vector<std::string> args)
    {
        args.insert(args.begin(), tool);
        return RunProgram(args, Data.Path());
    }
    // Program and sample files lie in separate folders, so a module found beside the program is
    // not one found through the working folder.
    zev::test::TempDir Bin;
    zev::test::TempDir Data;
};

TEST_F(ToolCopy, CoreCommandsRunWithoutAnyModule)
{
    // An empty list installs the bare program with no module.
    const std::string tool = Install({});
    // The order matters, because later commands read what earlier ones wrote: "hog remove" opens
    // added.hog and "music tohmp" opens song.mid. The first element spells out its type so that
    // the type of the list can be deduced; the rest can then be plain braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"help"}, {"check", "descent2.hog", "groupa.pig"}, {"hog", "list", "descent2.hog"},
          {"hog", "extract", "sample.hog", "entries"}, {"hog", "add", "sample.hog", "sample.msn", "-o", "added.hog"},
          {"hog", "remove", "added.hog", "sample.msn", "-o", "removed.hog"},
          {"hog", "rebuild", "descent2.hog", "rebuilt.hog"}, {"msn", "show", "sample.msn", "--hog", "sample.hog"},
          {"music", "info", "descent2.hog:game01.hmp"}, {"music", "tomidi", "descent2.hog:game01.hmp", "song.mid"},
          {"music", "tohmp", "song.mid", "song.hmp"}, {"music", "volume", "descent2.hog:game01.hmp", "loud.hmp", "150"},
          {"pig", "list", "groupa.pig"}, {"pig", "rebuild", "groupa.pig", "rebuilt.pig"}, {"ham", "list", "hoard.ham"},
          {"sound", "list", "descent2.s11"}, {"sound", "export", "descent2.s22", "wav", "laser01"},
          {"sound", "rebuild", "descent2.s22", "rebuilt.s22"}, {"patch", "list", "sample.zev"},
          {"patch", "make", "made.zev", "descent2.s22", "laser01"},
          {"pig", "export", "groupa.pig", "bmp", "--format", "bmp", "rock01"}}) {
        const auto r = Run(tool, args);
        EXPECT_EQ(r.Status, 0) << args[0] << ": " << r.Err;
        // Quiet, but for the palette an export was drawn in.
        EXPECT_EQ(r.Err, args.size() > 1 && args[0] == "pig" && args[1] == "export" ? "palette: groupa.256 from descent2.hog\n" : "")
            << args[0];
    }
}

TEST_F(ToolCopy, AMissingModuleIsOneErrorNamingIt)
{
    const std::string tool = Install({});
    // One case per module; the png export asks for the image kit, while the same export to bmp
    // belongs to the commands that run without it.
    const struct {
        std::vector<std::string> Args;
        std::string Module;
    } cases[] = {
        {{"pig", "export", "groupa.pig", "png", "--format", "png", "rock01"}, "libzevimagekit.so: the image kit module is missing"},
        {{"music", "render", "descent2.hog:game01.hmp", "out.wav"}, "zevtool-audio: the audio module is missing"},
        {{"play", "descent2.hog:game01.hmp"}, "zevtool-audio: the audio module is missing"},
    };
    for (const auto& c : cases) {
        const auto r = Run(tool, c.Args);
        EXPECT_EQ(r.Status, 1) << c.Args[0];
        EXPECT_TRUE(Contains(r.Err, "zevtool: " + c.Module)) << r.Err;
        // Exactly one newline means the message is a single line, with no usage text or second
        // error after it.
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
}

// The audio program starts without the zip and encoder libraries: only the add-on commands need
// the add-on kit beside it.
TEST_F(ToolCopy, TheAddonCommandsNeedTheAddonKitBesideTheProgram)
{
    // With the audio program present, the add-on kit is the part left to be missing.
    const std::string tool = Install({"zevtool-audio"});
    const struct {
        std::vector<std::string> Args;
        std::string Module;
    } cases[] = {
        {{"dxa", "create", "out.dxa", "sample.msn"}, "libzevaddonkit.so: the add-on kit module is missing"},
    };
    for (const auto& c : cases) {
        const auto r = Run(tool, c.Args);
        EXPECT_EQ(r.Status, 1) << c.Args[0];
        EXPECT_TRUE(Contains(r.Err, "zevtool: " + c.Module)) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
}

TEST_F(ToolCopy, CommandsFindTheirModulesBesideTheProgram)
{
    const std::string tool = Install({"libzevimagekit.so", "zevtool-audio"});
    auto r = Run(tool, {"pig", "export", "groupa.pig", "png", "--format", "png", "rock01"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(std::filesystem::exists(Data.File("png/rock01.png")));
    // Asking for help is enough to show that the audio program was found and started; no song has
    // to be rendered.
    r = Run(tool, {"music", "render", "--help"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    r = Run(tool, {"play", "--help"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // The usage line names zevtool, the command the user typed, and not the audio program.
    EXPECT_TRUE(Contains(r.Out, "usage: zevtool play FILE")) << r.Out;
}

TEST_F(ToolCopy, TheAddonCommandsFindTheAddonKitBesideTheProgram)
{
    const std::string tool = Install({"zevtool-audio", "libzevaddonkit.so"});
    auto r = Run(tool, {"dxa", "create", "out.dxa", "sample.msn"});
    // Fatal, because the listing below reads the out.dxa made here.
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Run(tool, {"dxa", "list", "out.dxa"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Contains(r.Out, "sample.msn")) << r.Out;
}

} // namespace

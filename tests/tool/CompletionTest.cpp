// The bash completion, run as bash runs it: COMP_WORDS and COMP_CWORD set, _zevtool called,
// COMPREPLY compared, in a folder of sample data.
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using zev::test::RunProgram;

namespace {

const char* const Bash = "/bin/bash";

class Completion : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(Bash))
            GTEST_SKIP() << Bash << " not found";
        ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sample", Dir.Path()}).Status, 0);
        std::filesystem::create_directory(Dir.File("folder"));
        zev::test::WriteBytes(Dir.File("LOUD.HOG"), zev::test::ToBytes("DHF"));
        zev::test::WriteBytes(Dir.File("notes.txt"), zev::test::ToBytes("x"));
    }
    // The completions of the last word, sorted; `function` is _zevtool, _zev2ptch or _zev2.
    std::vector<std::string> Complete(std::vector<std::string> words, const std::string& function = "_zevtool")
    {
        const std::string script = "source \"$1\"; f=$2; shift 2; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                                   "$f; printf '%s\\n' \"${COMPREPLY[@]}\"";
        std::vector<std::string> argv = {Bash, "-c", script, "_", ZEV_COMPLETION_SCRIPT, function};
        argv.insert(argv.end(), words.begin(), words.end());
        auto r = RunProgram(argv, Dir.Path());
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        std::vector<std::string> out;
        std::istringstream in(r.Out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                out.push_back(line);
        std::sort(out.begin(), out.end());
        return out;
    }
    zev::test::TempDir Dir;
};

using Words = std::vector<std::string>;

} // namespace

TEST_F(Completion, CommandsSubCommandsOptionsAndFilesByKind)
{
    const std::string tool = ZEV_TOOL_PATH;
    const struct {
        Words Line;
        Words Expected;
    } cases[] = {
        {{tool, "h"}, {"ham", "help", "hog", "hxm"}},
        {{tool, "--v"}, {"--verbose", "--version"}},
        {{tool, "--q"}, {"--quiet"}},
        {{tool, "hog", ""}, {"add", "extract", "list", "rebuild", "remove", "show"}},
        {{tool, "sound", "re"}, {"rebuild", "replace"}},
        // Files of the kind the usage names, whatever the letter case, and folders to go into.
        {{tool, "hog", "list", ""}, {"LOUD.HOG", "descent2.hog", "folder", "sample.hog"}},
        {{tool, "pig", "list", ""}, {"folder", "groupa.pig"}},
        {{tool, "patch", "list", ""}, {"folder", "sample.zev"}},
        {{tool, "sound", "list", "d"}, {"descent2.s11", "descent2.s22"}},
        {{tool, "ham", "list", ""}, {"folder", "hoard.ham"}},
        {{tool, "msn", "show", "s"}, {"sample.msn"}},
        {{tool, "hog", "extract", "descent2.hog", ""}, {"folder"}},
        {{tool, "check", "n"}, {"notes.txt"}},
        // Options, and the values an option takes.
        {{tool, "hog", "list", "descent2.hog", "-"}, {"--help", "--json"}},
        {{tool, "pig", "export", "groupa.pig", "folder", "--format", "p"}, {"pcx", "png"}},
        {{tool, "sound", "export", "descent2.s22", "folder", "--rate", ""}, {"11", "22"}},
        {{tool, "pog", "list", "x.pog", "--pig", ""}, {"folder", "groupa.pig"}},
        {{tool, "ham", "check", "hoard.ham", "--ham", ""}, {"folder", "hoard.ham"}}, // MAIN.ham
        // Names in the file before: entries, bitmaps, sounds.
        {{tool, "hog", "remove", "descent2.hog", "game0"}, {"game01.hmp", "game02.hmp"}},
        {{tool, "sound", "export", "descent2.s22", "folder", "laser"}, {"laser01", "laser02"}},
        {{tool, "patch", "make", "new.zev", "descent2.s22", "pla"}, {"plasma"}},
        // ARCHIVE.hog: as bash splits it at the colon, and as one word.
        {{tool, "music", "info", "descent2.hog", ":", "game"}, {"game01.hmp", "game02.hmp"}},
        {{tool, "hog", "show", "descent2.hog", ":", ""},
         {"briefing.hmp", "credits.hmp", "descent.hmp", "endlevel.hmp", "game01.hmp", "game02.hmp", "groupa.256",
          "readme.txt"}},
        {{tool, "play", "descent2.s22", ":", "f"}, {"fusion"}},
        // Nothing for what is no command.
        {{tool, "nosuch", ""}, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& w : c.Line)
            line += (w == tool ? "zevtool" : w) + ' ';
        EXPECT_EQ(Complete(c.Line), c.Expected) << line;
    }
}

TEST_F(Completion, PatchApplierAndEditor)
{
    EXPECT_EQ(Complete({"zev2ptch", ""}, "_zev2ptch"), (Words{"folder", "sample.zev"}));
    EXPECT_EQ(Complete({"zev2ptch", "--"}, "_zev2ptch"), (Words{"--help", "--version"}));
    EXPECT_EQ(Complete({"zev2", "s"}, "_zev2"), (Words{"sample.hog", "sample.zev"}));
}

// The progress line: drawn on a terminal (a pseudo-terminal made by script(1)), redrawn in place
// and taken away before the result; never on a pipe, never with --quiet.
#include "common/TestSupport.h"

#include "audio/SoundFont.h"
#include "tool/ProgressLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using zev::test::RunProgram;
using zev::tool::ProgressLine;

TEST(ProgressLineText, PercentCountAndTimeLeft)
{
    const struct {
        std::uint64_t Done, Total;
        const char* Unit;
        double Elapsed;
        const char* Text;
    } cases[] = {
        {0, 284, "bitmaps", 0.5, "exporting: 0% (0/284 bitmaps)"},
        {71, 284, "bitmaps", 1.0, "exporting: 25% (71/284 bitmaps), 0:03 left"},
        {1, 2, "", 90.0, "exporting: 50%, 1:30 left"},
        {1, 3, "", 3600.0, "exporting: 33%, 2:00:00 left"},
        {284, 284, "bitmaps", 4.0, "exporting: 100% (284/284 bitmaps)"},
        {300, 284, "bitmaps", 4.0, "exporting: 100% (284/284 bitmaps)"}, // a count past the total
        {5, 0, "", 1.0, "exporting: 0%"},                                // a total not yet known
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine::Text("exporting", c.Done, c.Total, c.Unit, c.Elapsed), c.Text);
}

namespace {

const char* const Script = "/usr/bin/script";

std::string Quoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(Script))
            GTEST_SKIP() << Script << " not found; no pseudo-terminal to show progress on";
        // The line shows at once, not after half a second: any work draws it.
        ::setenv("ZEV_PROGRESS_AFTER_MS", "0", 1);
        ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sample", Dir.Path()}).Status, 0);
        ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sound", "export", "descent2.s22", "wav", "laser01"}, Dir.Path()).Status, 0);
    }
    void TearDown() override { ::unsetenv("ZEV_PROGRESS_AFTER_MS"); }
    // What a terminal shows of the command, both streams.
    zev::test::RunResult OnTerminal(const std::vector<std::string>& args)
    {
        std::string line = Quoted(ZEV_TOOL_PATH);
        for (const auto& a : args)
            line += ' ' + Quoted(a);
        return RunProgram({Script, "-qec", line, "/dev/null"}, Dir.Path());
    }
    zev::test::TempDir Dir;
};

} // namespace

TEST_F(Progress, OnATerminalNotOnAPipeNorWithQuiet)
{
    const struct {
        std::vector<std::string> Args;
        std::string Line; // how the progress line starts
        bool Audio;
    } cases[] = {
        {{"pig", "export", "groupa.pig", "out"}, "exporting: ", false},
        {{"pig", "rebuild", "groupa.pig", "new.pig"}, "writing new.pig: ", false},
        {{"hog", "add", "descent2.hog", "wav/laser01.wav", "groupa.pig", "-o", "more.hog"}, "writing more.hog: ", false},
        {{"hog", "remove", "descent2.hog", "game01.hmp", "-o", "less.hog"}, "writing less.hog: ", false},
        {{"hog", "rebuild", "descent2.hog", "again.hog"}, "writing again.hog: ", false},
        {{"sound", "replace", "descent2.s22", "laser02", "wav/laser01.wav", "-o", "new.s22"}, "writing sounds: ", false},
        {{"sound", "rebuild", "descent2.s22", "again.s22"}, "writing sounds: ", false},
        {{"music", "render", "descent2.hog:game01.hmp", "song.wav"}, "rendering game01.hmp: ", true},
    };
    const bool haveFont = !zev::audio::FindSoundFont().empty();
    for (const auto& c : cases) {
        if (c.Audio && !haveFont)
            continue; // no soundfont, no rendering; the render tests say so
        const std::string what = c.Args[0] + ' ' + c.Args[1];
        auto shown = OnTerminal(c.Args);
        ASSERT_EQ(shown.Status, 0) << what << ": " << shown.Out;
        const auto at = shown.Out.find("\r" + c.Line);
        ASSERT_NE(at, std::string::npos) << what << ": " << shown.Out;
        EXPECT_NE(shown.Out.find("%", at), std::string::npos) << what;
        // Gone when done: spaces over the last line and back to its start, no line after that.
        const auto gone = shown.Out.rfind(" \r");
        ASSERT_NE(gone, std::string::npos) << what << ": " << shown.Out;
        EXPECT_GT(gone, at);
        EXPECT_EQ(shown.Out.find(c.Line, gone), std::string::npos) << what << ": " << shown.Out;

        std::vector<std::string> quiet = c.Args;
        quiet.push_back("--quiet");
        auto still = OnTerminal(quiet);
        EXPECT_EQ(still.Status, 0) << what;
        EXPECT_EQ(still.Out.find(c.Line), std::string::npos) << what << " --quiet: " << still.Out;

        std::vector<std::string> piped = c.Args;
        piped.insert(piped.begin(), ZEV_TOOL_PATH);
        auto pipe = RunProgram(piped, Dir.Path());
        EXPECT_EQ(pipe.Status, 0) << what << ": " << pipe.Err;
        EXPECT_EQ(pipe.Err.find(c.Line), std::string::npos) << what << ": " << pipe.Err;
    }
}

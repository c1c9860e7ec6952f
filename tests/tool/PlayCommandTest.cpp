#include "audio/AudioFixtures.h"
#include "audio/SoundFont.h"
#include "common/TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

using zev::test::RunProgram;
using Clock = std::chrono::steady_clock;

namespace {

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}

} // namespace

TEST(PlayCommand, PlaysAWavToItsEndPrintingThePosition)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.wav"), zev::test::MakeWav(22050, zev::test::SquareWave(22050, 700)));
    const auto start = Clock::now();
    const auto r = RunProgram({ZEV_TOOL_PATH, "play", dir.File("s.wav")});
    EXPECT_GE(ElapsedMs(start), 650);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = Lines(r.Out);
    ASSERT_GE(lines.size(), 3u) << r.Out;
    EXPECT_EQ(lines.front(), "0:00.00 / 0:00.70");
    EXPECT_EQ(lines.back(), "0:00.70 / 0:00.70");
    EXPECT_EQ(r.Err, "");
}

TEST(PlayCommand, PlaysAMidiSong)
{
    if (zev::audio::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont installed; song test skipped";
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.mid"), zev::test::NoteSong({{0, 400}}, 500));
    const auto r = RunProgram({ZEV_TOOL_PATH, "play", dir.File("s.mid")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Lines(r.Out).back(), "0:00.50 / 0:00.50");
}

TEST(PlayCommand, RefusesWhatItCannotPlay)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("x.txt"), zev::test::ToBytes("hello"));
    zev::test::WriteBytes(dir.File("bad.wav"), zev::test::ToBytes("RIFF\x10\0\0\0WAVEfmt "));
    struct Case {
        std::vector<std::string> Args;
        int Status;
        const char* ErrPart;
    };
    for (const Case& c : std::vector<Case>{
             {{"play"}, 2, "wants one FILE"},
             {{"play", dir.File("x.txt"), "--rate", "33"}, 2, "--rate takes 11 or 22"},
             {{"play", dir.File("x.txt")}, 1, "neither a WAV file nor a MIDI song"},
             {{"play", dir.File("bad.wav")}, 1, "bad.wav"},
             {{"play", dir.File("missing.wav")}, 1, "missing.wav"},
         }) {
        std::vector<std::string> argv{ZEV_TOOL_PATH};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const auto r = RunProgram(argv);
        SCOPED_TRACE(c.ErrPart);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_NE(r.Err.find(c.ErrPart), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
}

TEST(PlayCommand, WithoutAnAudioDeviceSaysSoAndFails)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.wav"), zev::test::MakeWav(11025, zev::test::SquareWave(11025, 100)));
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto r = RunProgram({ZEV_TOOL_PATH, "play", dir.File("s.wav")});
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("no audio device could be opened"), std::string::npos) << r.Err;
}

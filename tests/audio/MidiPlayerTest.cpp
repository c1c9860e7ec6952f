/*
 * Plays short generated songs through MidiPlayer in real time and checks position, mode, end
 * callbacks and the captured sound. The usual path is OpenImage, CaptureOutput, Play, then
 * WaitForEnd until the song is over, after which the captured bytes are measured as 16-bit stereo.
 * The later tests cover songs and soundfonts that cannot be used: some make OpenImage throw, a
 * missing soundfont makes it return false, and in each case the player stays closed.
 */
#include "audio/AudioFixtures.h"
#include "audio/MidiPlayer.h"
#include "audio/SoundFont.h"
#include "audio/WavePlayer.h"
#include "common/TestSupport.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace zev::audio;
using zev::test::NoteSong;
using Clock = std::chrono::steady_clock;

// GTEST_SKIP returns from the function it stands in, so this works only directly in a test body.
// The do-while makes it a single statement that takes a semicolon.
#define REQUIRE_SOUNDFONT()                                                                                         \
    do {                                                                                                            \
        if (FindSoundFont().empty())                                                                                \
            GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont); song test skipped";          \
    } while (0)

namespace {

// Uses the steady clock, so a change of the system time does not disturb the measured durations.
long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

} // namespace

TEST(MidiPlayer, PlaysATwoSecondSongToItsEndWithItsNotesWhereTheyBelong)
{
    REQUIRE_SOUNDFONT();
    MidiPlayer p;
    ASSERT_TRUE(p.OpenImage(NoteSong({{0, 400}, {1500, 1900}}, 2000), "song.mid"));
    EXPECT_EQ(p.LengthMs(), 2000);
    EXPECT_EQ(p.Format().Rate, MidiPlayer::SampleRate);
    EXPECT_EQ(p.Format().Channels, 2);
    int ends = 0;
    p.SetOnEnd([&] { ++ends; });
    p.CaptureOutput(true);
    const auto start = Clock::now();
    p.Play();
    std::int64_t lastSeen = 0;
    // The limit of 8000 ms lets a player that never ends fail the checks below instead of hanging
    // the test.
    while (p.Mode() == PlayerMode::Playing && ElapsedMs(start) < 8000) {
        EXPECT_GE(p.PositionMs(), lastSeen);
        lastSeen = p.PositionMs();
        p.WaitForEnd(50);
    }
    const long took = ElapsedMs(start);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(p.Mode(), PlayerMode::Stopped);
    EXPECT_GE(took, 1900);
    EXPECT_LE(took, 4000) << "a loaded machine may lag, but not by seconds";
    EXPECT_EQ(p.PositionMs(), 2000);

    const auto played = zev::test::AsInt16(p.TakeCaptured());
    // Both note windows keep 50 ms away from the notes' edges. The gap is measured from 1000 ms,
    // 600 ms after the first note's end, to give its sound time to fade.
    const double first = zev::test::Rms16(played, MidiPlayer::SampleRate, 50, 350);
    const double gap = zev::test::Rms16(played, MidiPlayer::SampleRate, 1000, 1400);
    const double second = zev::test::Rms16(played, MidiPlayer::SampleRate, 1550, 1850);
    EXPECT_GT(first, 200.0);
    EXPECT_GT(second, 200.0);
    // Compared with the notes rather than with zero, because a synthesizer's fading tail need not
    // be exact silence.
    EXPECT_LT(gap, first / 10) << "first " << first << " gap " << gap << " second " << second;
    EXPECT_LT(gap, second / 10);
    // Played up to the end, not much beyond it.
    EXPECT_NEAR(static_cast<double>(played.size()) / 2 / (MidiPlayer::SampleRate / 1000.0), 2000.0, 100.0);
}

TEST(MidiPlayer, PauseFreezesAndRewindStartsAgain)
{
    REQUIRE_SOUNDFONT();
    MidiPlayer p;
    ASSERT_TRUE(p.OpenImage(NoteSong({{0, 900}}, 1000), "song.mid"));
    int ends = 0;
    p.SetOnEnd([&] { ++ends; });
    p.Play();
    // The waits while playing add up to about 300 ms of a 1000 ms song, so each should time out
    // and return false before the end.
    EXPECT_FALSE(p.WaitForEnd(200));
    p.Pause();
    const auto frozen = p.PositionMs();
    EXPECT_GT(frozen, 0);
    EXPECT_FALSE(p.WaitForEnd(150));
    EXPECT_EQ(p.PositionMs(), frozen);
    p.Resume();
    EXPECT_FALSE(p.WaitForEnd(100));
    EXPECT_GT(p.PositionMs(), frozen);
    p.Rewind();
    EXPECT_EQ(p.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(p.PositionMs(), 0);
    // Capturing starts only after the rewind, so the length and level below belong to the second
    // run alone.
    p.CaptureOutput(true);
    p.Play();
    EXPECT_TRUE(p.WaitForEnd(4000));
    // The run cut short by Rewind must not count as an end.
    EXPECT_EQ(ends, 1);
    // The whole song again, from its first note.
    const auto played = zev::test::AsInt16(p.TakeCaptured());
    EXPECT_GT(zev::test::Rms16(played, MidiPlayer::SampleRate, 0, 300), 200.0);
    EXPECT_NEAR(static_cast<double>(played.size()) / 2 / (MidiPlayer::SampleRate / 1000.0), 1000.0, 100.0);
    // And once more after the end.
    p.Play();
    EXPECT_LT(p.PositionMs(), 100);
    EXPECT_TRUE(p.WaitForEnd(4000));
    EXPECT_EQ(ends, 2);
}

TEST(MidiPlayer, ReportsTheLengthOfASongWithATempoChange)
{
    REQUIRE_SOUNDFONT();
    using zev::test::Tempo;
    MidiPlayer p;
    // 960 ticks at 500000 us a quarter last 1000 ms, and the 960 after the change, at twice the
    // speed, 500 ms.
    ASSERT_TRUE(p.OpenImage(zev::test::MakeMidi(480, {{Tempo(0, 500000), {0, {0x90, 60, 90}}, Tempo(960, 250000),
                                                       {960, {0x80, 60, 0}}}}),
                            "tempo.mid"));
    EXPECT_EQ(p.LengthMs(), 1500);
}

// The file stops inside its header. No soundfont is required here, so the error must come whether
// or not one is installed.
TEST(MidiPlayer, ABrokenSongThrowsAndLeavesThePlayerClosed)
{
    MidiPlayer p;
    EXPECT_THROW(p.OpenImage(zev::test::AudioBytes{'M', 'T', 'h', 'd', 0, 0}, "bad.mid"), zev::FormatError);
    EXPECT_FALSE(p.IsOpen());
}

TEST(MidiPlayer, AMissingSoundFontIsSaidOnceAndSoundsStillPlay)
{
    // Whether the message was already given outlives a single player, so it is reset here against
    // earlier tests and again below for later ones.
    ResetSoundFontMessage();
    zev::RecordingMessages rec;
    {
        zev::ScopedMessages guard(rec);
        MidiPlayer p("/nonexistent/gm.sf2");
        EXPECT_FALSE(p.OpenImage(NoteSong({{0, 100}}, 200), "song.mid"));
        EXPECT_FALSE(p.IsOpen());
        EXPECT_FALSE(p.OpenImage(NoteSong({{0, 100}}, 200), "song.mid"));
        WavePlayer w;
        EXPECT_TRUE(w.OpenImage(zev::test::MakeWav(11025, zev::test::SquareWave(11025, 50)), "s.wav"));
        w.Play();
        EXPECT_TRUE(w.WaitForEnd(2000));
    }
    ResetSoundFontMessage();
    // An assertion rather than an expectation, because the next lines index the first item.
    ASSERT_EQ(rec.Items.size(), 1u);
    EXPECT_NE(rec.Items[0].second.find("/nonexistent/gm.sf2"), std::string::npos) << rec.Items[0].second;
    EXPECT_NE(rec.Items[0].second.find("Songs cannot be played"), std::string::npos);
}

// Unlike a missing soundfont, which gives a message and false, a file that exists but cannot be
// loaded makes OpenImage throw.
TEST(MidiPlayer, ASoundFontFluidSynthRefusesIsAnError)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("junk.sf2"), zev::test::ToBytes("not a soundfont"));
    MidiPlayer p(dir.File("junk.sf2"));
    EXPECT_THROW(p.OpenImage(NoteSong({{0, 100}}, 200), "song.mid"), zev::Error);
    EXPECT_FALSE(p.IsOpen());
}

/*
 * Plays short generated square waves in real time and checks the player's mode, position, length,
 * end callback and captured bytes. A typical test builds a WAV image in memory, opens it, sets
 * capture before Play, and then drives the player through WaitForEnd, which is where the end is
 * noticed. Since sounds take real time, the time limits leave slack on both sides of the nominal
 * length. A bad image or a missing file is expected to throw, while a missing audio device gives a
 * plain false and one warning.
 */
#include "audio/AudioFixtures.h"
#include "audio/WavePlayer.h"
#include "common/TestSupport.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <gtest/gtest.h>

using namespace zev::audio;
using zev::test::MakeWav;
using zev::test::SquareWave;
using Clock = std::chrono::steady_clock;

namespace {

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Waits in real time while playing; the positions seen on the way.
std::vector<std::int64_t> PositionsUntilEnd(Player& p, int limitMs)
{
    std::vector<std::int64_t> seen;
    const auto start = Clock::now();
    // The limit keeps a player that never ends from hanging the test; the mode is then still
    // Playing and the caller's checks fail.
    while (p.Mode() == PlayerMode::Playing && ElapsedMs(start) < limitMs) {
        // Read before the wait, so a player that is playing on entry gives at least one position.
        // The end position is not in the list, as the loop leaves once the mode changes.
        seen.push_back(p.PositionMs());
        p.WaitForEnd(20);
    }
    return seen;
}

class WavePlayerRates : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(WavePlayerRates, PlaysToTheEndThenNotifiesOnTheCallersThread)
{
    const int rate = GetParam();
    // 400 ms is 4410 samples at 11025 Hz and 8820 at 22050 Hz.
    const auto samples = SquareWave(rate, 400);
    WavePlayer p;
    ASSERT_TRUE(p.OpenImage(MakeWav(rate, samples), "s.wav"));
    EXPECT_EQ(p.LengthMs(), 400);
    EXPECT_EQ(p.Format().Rate, rate);
    // Plain variables without a lock are enough because the callback must come on this thread,
    // which the check of endThread holds the player to.
    int ends = 0;
    std::thread::id endThread;
    p.SetOnEnd([&] {
        ++ends;
        endThread = std::this_thread::get_id();
    });
    // Set before Play, so the capture covers the sound from its first sample, as the full
    // comparison at the end needs.
    p.CaptureOutput(true);
    const auto start = Clock::now();
    p.Play();
    EXPECT_EQ(p.Mode(), PlayerMode::Playing);
    const auto seen = PositionsUntilEnd(p, 5000);
    const long took = ElapsedMs(start);

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endThread, std::this_thread::get_id());
    EXPECT_EQ(p.Mode(), PlayerMode::Stopped);
    // 50 ms under the nominal 400 leaves room for coarse timing, yet catches a player that rushes
    // through the data.
    EXPECT_GE(took, 350);
    EXPECT_LE(took, 2000) << "a loaded machine may lag, but not by seconds";
    EXPECT_EQ(p.PositionMs(), 400);
    // An empty list would pass the sorted check without showing anything. Equal neighbours are
    // allowed there, since two reads may fall on the same position.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 5u) << "the position should move while playing";
    // Exactly the sound went to the device.
    EXPECT_EQ(p.TakeCaptured(), samples);
}

INSTANTIATE_TEST_SUITE_P(GameRates, WavePlayerRates, ::testing::Values(11025, 22050));

TEST(WavePlayer, PauseFreezesThePositionAndResumeGoesOn)
{
    WavePlayer p;
    ASSERT_TRUE(p.OpenImage(MakeWav(11025, SquareWave(11025, 600)), "s.wav"));
    int ends = 0;
    p.SetOnEnd([&] { ++ends; });
    p.Play();
    // False means the wait ran out before the end: 150 of 600 ms are gone, which leaves enough to
    // pause in the middle.
    EXPECT_FALSE(p.WaitForEnd(150));
    p.Pause();
    EXPECT_EQ(p.Mode(), PlayerMode::Paused);
    const auto frozen = p.PositionMs();
    EXPECT_GT(frozen, 0);
    EXPECT_LT(frozen, 600);
    // Time passes here while paused; a position that followed the clock would move on by about 150
    // ms.
    EXPECT_FALSE(p.WaitForEnd(150));
    EXPECT_EQ(p.PositionMs(), frozen);
    EXPECT_EQ(p.Mode(), PlayerMode::Paused);
    p.Resume();
    EXPECT_EQ(p.Mode(), PlayerMode::Playing);
    EXPECT_TRUE(p.WaitForEnd(3000));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(p.PositionMs(), 600);
}

TEST(WavePlayer, StopAndRewindPutThePositionAtZeroWithoutAnEnd)
{
    // Both ways of going back to zero must pass the same checks, each with a player of its own.
    for (bool useStop : {true, false}) {
        SCOPED_TRACE(useStop ? "Stop" : "Rewind");
        WavePlayer p;
        ASSERT_TRUE(p.OpenImage(MakeWav(22050, SquareWave(22050, 300)), "s.wav"));
        int ends = 0;
        p.SetOnEnd([&] { ++ends; });
        p.Play();
        EXPECT_FALSE(p.WaitForEnd(100));
        if (useStop)
            p.Stop();
        else
            p.Rewind();
        EXPECT_EQ(p.Mode(), PlayerMode::Stopped);
        EXPECT_EQ(p.PositionMs(), 0);
        // Longer than the whole 300 ms sound, so one still running unseen would reach its end here
        // and raise the count.
        EXPECT_FALSE(p.WaitForEnd(400));
        EXPECT_FALSE(p.Poll());
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(p.PositionMs(), 0);
    }
}

TEST(WavePlayer, PlayAfterTheEndStartsAtZero)
{
    const auto samples = SquareWave(11025, 200);
    WavePlayer p;
    ASSERT_TRUE(p.OpenImage(MakeWav(11025, samples), "s.wav"));
    p.CaptureOutput(true);
    p.Play();
    ASSERT_TRUE(p.WaitForEnd(3000));
    EXPECT_EQ(p.PositionMs(), 200);
    p.Play();
    // Must be near 0 and not at the 200 of the finished play; the margin covers time that passes
    // between the two calls.
    EXPECT_LT(p.PositionMs(), 100);
    ASSERT_TRUE(p.WaitForEnd(3000));
    // Capture stays on across both plays, so the sound is expected twice, back to back.
    auto expected = samples;
    expected.insert(expected.end(), samples.begin(), samples.end());
    EXPECT_EQ(p.TakeCaptured(), expected);
}

TEST(WavePlayer, EmptyAndOddSizedSoundsEnd)
{
    // No data at all must still come to an end, and 1 and 255 are the odd sizes that need a filler
    // byte in the image.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{255}}) {
        SCOPED_TRACE(n);
        WavePlayer p;
        ASSERT_TRUE(p.OpenImage(MakeWav(11025, zev::test::AudioBytes(n, 200)), "s.wav"));
        p.CaptureOutput(true);
        p.Play();
        EXPECT_TRUE(p.WaitForEnd(2000));
        // The filler byte of an odd image is not part of the sound.
        EXPECT_EQ(p.TakeCaptured().size(), n);
    }
}

TEST(WavePlayer, AnImageOpenedOverAnOpenOneStartsAfreshInAnyFormat)
{
    WavePlayer p;
    int ends = 0;
    p.SetOnEnd([&] { ++ends; });
    ASSERT_TRUE(p.OpenImage(MakeWav(11025, SquareWave(11025, 300)), "a.wav"));
    p.Play();
    PositionsUntilEnd(p, 5000);
    ASSERT_EQ(ends, 1);
    // The same format, a higher rate, then the lower rate again: each plays whole from 0, each
    // in its own format.
    struct Step {
        int Rate, Ms, DeviceRate;
    };
    // The callback set above stays in place through these openings, so each step adds one to the
    // count.
    for (const auto& [rate, ms, deviceRate] : std::vector<Step>{{11025, 200, 11025}, {22050, 150, 22050}, {11025, 250, 11025}}) {
        SCOPED_TRACE(rate);
        const auto samples = SquareWave(rate, ms);
        ASSERT_TRUE(p.OpenImage(MakeWav(rate, samples), "b.wav"));
        EXPECT_EQ(p.Mode(), PlayerMode::Stopped);
        EXPECT_EQ(p.PositionMs(), 0);
        EXPECT_EQ(p.LengthMs(), ms);
        EXPECT_EQ(p.Format().Rate, deviceRate);
        p.CaptureOutput(true);
        p.Play();
        PositionsUntilEnd(p, 5000);
        EXPECT_EQ(p.PositionMs(), ms);
        EXPECT_EQ(p.TakeCaptured(), samples);
        // Off again after the last step, so the play that is cut short below stays out of the
        // capture compared at the end.
        p.CaptureOutput(false);
    }
    // Stopped half way and played again, the sound starts over whole.
    p.Play();
    p.WaitForEnd(60);
    p.Stop();
    p.CaptureOutput(true);
    p.Play();
    PositionsUntilEnd(p, 5000);
    EXPECT_EQ(p.TakeCaptured(), SquareWave(11025, 250));
    // One end from a.wav, three from the steps and one from the replay; the play cut off by Stop
    // adds none.
    EXPECT_EQ(ends, 5);
    // A broken image over an open one leaves the player closed, not holding half of either.
    EXPECT_THROW(p.OpenImage({}, "bad.wav"), zev::FormatError);
    EXPECT_FALSE(p.IsOpen());
    EXPECT_EQ(p.LengthMs(), 0);
}

TEST(WavePlayer, RefusesImagesThatAreNotPcmWav)
{
    auto good = MakeWav(11025, SquareWave(11025, 10));
    auto notRiff = good;
    notRiff[0] = 'X';
    auto compressed = good;
    // In the standard 44-byte header the format tag starts at byte 20, where 1 means PCM.
    compressed[20] = 2; // ADPCM
    auto cut = good;
    cut.resize(60); // the data chunk promises more than is there
    auto noData = good;
    // 12 bytes of RIFF header and 24 of format chunk make 36, so the image ends just before the
    // data chunk.
    noData.resize(36);
    for (const auto& [what, image] : std::vector<std::pair<const char*, zev::test::AudioBytes>>{
             {"not RIFF", notRiff}, {"compressed", compressed}, {"cut", cut}, {"no data", noData}, {"empty", {}}}) {
        SCOPED_TRACE(what);
        WavePlayer p;
        EXPECT_THROW(p.OpenImage(image, "bad.wav"), zev::FormatError);
        EXPECT_FALSE(p.IsOpen());
    }
}

TEST(WavePlayer, OpensWavFilesByName)
{
    zev::test::TempDir dir;
    const auto samples = SquareWave(22050, 100);
    zev::test::WriteBytes(dir.File("a.wav"), MakeWav(22050, samples));
    WavePlayer p;
    ASSERT_TRUE(p.Open(dir.File("a.wav")));
    EXPECT_EQ(p.LengthMs(), 100);
    // A failed open also closes the sound that was open before, here a.wav.
    EXPECT_THROW(p.Open(dir.File("missing.wav")), zev::IoError);
    EXPECT_FALSE(p.IsOpen());
}

TEST(WavePlayer, PlayImageNowReturnsWhenTheSoundHasPlayed)
{
    const auto start = Clock::now();
    EXPECT_TRUE(PlayWaveImageNow(MakeWav(11025, SquareWave(11025, 300))));
    EXPECT_GE(ElapsedMs(start), 250);
}

TEST(WavePlayer, WithoutAnAudioDeviceSaysSoOnceAndStaysClosed)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may make the pointer from getenv invalid.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The message comes once per process until reset, so an earlier one must not swallow the one
    // expected here.
    ResetAudioDeviceMessage();
    zev::RecordingMessages rec;
    {
        zev::ScopedMessages guard(rec);
        WavePlayer p;
        EXPECT_FALSE(p.OpenImage(MakeWav(11025, SquareWave(11025, 100)), "s.wav"));
        EXPECT_FALSE(p.IsOpen());
        // Calls on a closed player must do nothing and leave it stopped at 0.
        p.Play();
        p.Pause();
        p.Stop();
        EXPECT_EQ(p.Mode(), PlayerMode::Stopped);
        EXPECT_EQ(p.PositionMs(), 0);
        EXPECT_FALSE(p.WaitForEnd(10));
        WavePlayer second;
        EXPECT_FALSE(second.OpenImage(MakeWav(11025, SquareWave(11025, 100)), "s.wav"));
        // The third failed attempt after the two players; all three together may give one message.
        EXPECT_FALSE(PlayWaveImageNow(MakeWav(11025, SquareWave(11025, 100))));
    }
    // Restored before the ASSERT below, which returns on failure and would leave the bad driver
    // name to later tests.
    if (saved.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ResetAudioDeviceMessage();
    ASSERT_EQ(rec.Items.size(), 1u);
    EXPECT_EQ(rec.Items[0].first, zev::MsgKind::Warning);
    EXPECT_NE(rec.Items[0].second.find("no audio device"), std::string::npos) << rec.Items[0].second;
}

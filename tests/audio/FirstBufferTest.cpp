// The first buffer after Play: a sound or song reaches the device within one period of the call,
// whether the click comes after a pause or while another sound plays, and one click never leaves
// two sounds playing. The disk driver writes what the device was handed to a file.
#include "audio/AudioFixtures.h"
#include "audio/MidiPlayer.h"
#include "audio/SoundFont.h"
#include "audio/WavePlayer.h"
#include "common/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

using namespace zev::audio;
using zev::test::MakeWav;
using zev::test::SquareWave;

namespace {

// Sets an environment variable for the lifetime of the guard.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : Name(name)
    {
        const char* old = std::getenv(name);
        Had = old != nullptr;
        Old = Had ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (Had)
            setenv(Name, Old.c_str(), 1);
        else
            unsetenv(Name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* Name;
    bool Had;
    std::string Old;
};

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PlayToTheEnd(Player& p)
{
    for (int i = 0; i < 300 && p.Mode() == PlayerMode::Playing; ++i)
        p.WaitForEnd(20);
}

struct Case {
    const char* What;
    bool Song;
    bool WhilePlaying; // the click comes while another sound plays, not after a pause
};

class FirstBuffer : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(FirstBuffer, ReachesTheDeviceWithinOnePeriodOfPlay)
{
    const Case c = GetParam();
    if (c.Song && FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont); song case skipped";
    zev::test::TempDir dir;
    const std::string file = dir.File("written.raw");
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv output("SDL_DISKAUDIOFILE", file);
    std::unique_ptr<Player> p;
    zev::test::AudioBytes first, second;
    if (c.Song) {
        p = std::make_unique<MidiPlayer>();
        first = zev::test::NoteSong({{0, 300}}, 300);
        second = zev::test::NoteSong({{0, 400}}, 400);
    } else {
        p = std::make_unique<WavePlayer>();
        first = MakeWav(22050, SquareWave(22050, 300));
        second = MakeWav(22050, SquareWave(22050, 400, 40));
    }
    ASSERT_TRUE(p->OpenImage(first, "first"));
    p->CaptureOutput(true);
    if (c.WhilePlaying) {
        p->Play();
        Wait(100);
        ASSERT_EQ(p->Mode(), PlayerMode::Playing);
    } else {
        Wait(100); // long enough for a device to fall idle
    }
    // The click: another row, played at once.
    ASSERT_TRUE(p->OpenImage(second, "second"));
    const auto firstPart = p->TakeCaptured();
    p->Play();
    PlayToTheEnd(*p);
    const auto rendered = p->TakeCaptured();
    const OutputFormat format = p->Format();
    p.reset(); // the device is closed and its file complete
    const auto written = zev::test::ReadBytes(file);
    const std::size_t period = static_cast<std::size_t>(Player::PeriodFrames(format.Rate, "disk"));
    // The whole of the second sound, right after what the device had played of the first (a
    // device that went on running) or at the start (a fresh one).
    ASSERT_FALSE(rendered.empty());
    const auto at = std::search(written.begin(), written.end(), rendered.begin(), rendered.end());
    ASSERT_NE(at, written.end()) << "the sound is not in what the device was handed";
    // Right before it, at most one period of silence: the wait from the click. Before that lies
    // what the device played of the first sound (a one-device driver keeps its device when the
    // click comes while playing) or nothing (a fresh device).
    const std::size_t frame = static_cast<std::size_t>(format.Channels * format.BytesPerSample);
    const std::uint8_t silence = format.BytesPerSample == 1 ? 0x80 : 0;
    auto quietFrom = at;
    while (quietFrom != written.begin() && *(quietFrom - 1) == silence)
        --quietFrom;
    EXPECT_LE(static_cast<std::size_t>(at - quietFrom) / frame, period) << "frames of silence before the sound";
    if (c.WhilePlaying) {
        EXPECT_GE(static_cast<std::size_t>(quietFrom - written.begin()), firstPart.size() / 2)
            << "the first sound, as far as it had played, comes before";
    }
}

INSTANTIATE_TEST_SUITE_P(Disk, FirstBuffer,
                         ::testing::Values(Case{"SoundAfterAPause", false, false}, Case{"SoundWhilePlaying", false, true},
                                           Case{"SongAfterAPause", true, false}, Case{"SongWhilePlaying", true, true}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.What); });

// SDL's dummy driver opens one device at a time: a click while a sound plays waits for its device
// to close and then plays the new sound whole, many times over.
TEST(FirstBufferOneDevice, QuickClicksWhilePlayingEachPlayTheNewSound)
{
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    WavePlayer p;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto samples = SquareWave(i % 2 == 0 ? 11025 : 22050, 40 + 10 * i);
        ASSERT_TRUE(p.OpenImage(MakeWav(i % 2 == 0 ? 11025 : 22050, samples), "s.wav"));
        p.CaptureOutput(true);
        p.TakeCaptured(); // the sound before, up to its silencing
        p.Play();
        ASSERT_EQ(p.Mode(), PlayerMode::Playing);
    }
    PlayToTheEnd(p);
    EXPECT_EQ(p.TakeCaptured(), SquareWave(22050, 90));
}

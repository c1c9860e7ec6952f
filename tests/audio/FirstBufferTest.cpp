// The first buffer after Play: a sound or song reaches the device within one period of the call,
// whether the click comes after a pause or while another sound plays, and one click never leaves
// two sounds playing. The device's frames are counted and copied as the callback hands them over;
// the disk driver also writes them to a file.
#include "audio/AudioFixtures.h"
#include "audio/MidiPlayer.h"
#include "audio/SoundFont.h"
#include "audio/WavePlayer.h"
#include "common/TestSupport.h"

#include <algorithm>
#include <cstdint>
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

// A frame that is sound, not silence or FluidSynth's dither: a step of 8-bit sound or more.
constexpr int Loud = 256;

bool LoudFrame(const std::vector<std::int16_t>& mix, std::size_t frame)
{
    return std::abs(mix[2 * frame]) >= Loud || std::abs(mix[2 * frame + 1]) >= Loud;
}

// The first frame of the sound's own rendering that is loud, in its own frames.
std::size_t FirstLoudSourceFrame(const zev::Bytes& rendered, const OutputFormat& f)
{
    const std::size_t frame = static_cast<std::size_t>(f.Channels * f.BytesPerSample);
    for (std::size_t i = 0; i + frame <= rendered.size(); i += frame) {
        for (std::size_t k = i; k < i + frame; k += static_cast<std::size_t>(f.BytesPerSample)) {
            const int v = f.BytesPerSample == 1 ? (rendered[k] - 128) * 256
                                                : static_cast<std::int16_t>(rendered[k] | rendered[k + 1] << 8);
            if (std::abs(v) >= Loud)
                return i / frame;
        }
    }
    return rendered.size() / frame;
}

struct Case {
    const char* What;
    const char* Driver;
    bool Song;
    bool WhilePlaying; // the click comes while another sound plays, not after a pause
    int FirstRate = 11025; // of the sound before; the clicked one has 22 050 Hz
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.What; }

class FirstBuffer : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(FirstBuffer, TheClickedSoundStartsAtTheNextCallbackAndAlone)
{
    const Case c = GetParam();
    if (c.Song && FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont); song case skipped";
    zev::test::TempDir dir;
    const std::string file = dir.File("written.raw");
    const ScopedEnv driver("SDL_AUDIODRIVER", c.Driver);
    const ScopedEnv output("SDL_DISKAUDIOFILE", file);
    AudioOutput& device = AudioOutput::Get();
    device.CaptureMix(true);
    std::unique_ptr<Player> p;
    zev::test::AudioBytes first, second;
    if (c.Song) {
        p = std::make_unique<MidiPlayer>();
        first = zev::test::NoteSong({{0, 1000}}, 1000);
        second = zev::test::NoteSong({{50, 250}}, 300); // its note 50 ms in, to be found in time
    } else {
        // Levels of opposite sign, so that either sound is told in the mix. Another rate changes
        // the conversion and not the device; the same rate keeps the conversion, which must not
        // hand over what it still held of the sound before.
        p = std::make_unique<WavePlayer>();
        first = MakeWav(c.FirstRate, zev::test::AudioBytes(static_cast<std::size_t>(c.FirstRate) * 300 / 1000, 0xC0));
        second = MakeWav(22050, zev::test::AudioBytes(22050 * 200 / 1000, 0x40));
    }
    ASSERT_TRUE(p->OpenImage(first, "first"));
    if (c.WhilePlaying) {
        // Played some way in, however slowly a loaded machine lets the device go.
        p->Play();
        for (int i = 0; i < 1000 && p->PositionMs() < 60; ++i)
            Wait(5);
        ASSERT_GE(p->PositionMs(), 60);
        ASSERT_EQ(p->Mode(), PlayerMode::Playing);
    } else {
        Wait(100); // the device runs on silence meanwhile
    }
    // The click: another row, played at once.
    ASSERT_TRUE(p->OpenImage(second, "second"));
    p->CaptureOutput(true);
    p->Play();
    ASSERT_EQ(p->Mode(), PlayerMode::Playing);
    const std::uint64_t start = p->StartFrame();
    PlayToTheEnd(*p);
    const auto rendered = p->TakeCaptured();
    const OutputFormat format = p->Format();
    const auto period = static_cast<std::uint64_t>(device.Period());
    p.reset(); // the last player: the device is closed and its file complete
    device.CaptureMix(false);
    const auto mix = device.TakeCapturedMix();
    const std::size_t frames = mix.size() / 2;
    ASSERT_GT(period, 0u);
    ASSERT_LE(period, 256u);
    ASSERT_GT(frames, start);

    // Where the sound's first loud frame belongs, counted from the first frame after Play.
    const std::size_t loudAt = FirstLoudSourceFrame(rendered, format);
    ASSERT_LT(loudAt, rendered.size() / static_cast<std::size_t>(format.Channels * format.BytesPerSample))
        << "the sound is never loud";
    const std::uint64_t due = start + loudAt * AudioOutput::Rate / static_cast<std::uint64_t>(format.Rate);
    std::uint64_t heard = start;
    while (heard < frames && !LoudFrame(mix, heard))
        ++heard;
    ASSERT_LT(heard, frames) << "the clicked sound never reached the device";
    EXPECT_GE(heard + 8, due) << "heard before its time";
    EXPECT_LE(heard, due + period) << "device frames between Play and the sound";

    // Alone: what played before the click stops at it, and nothing before the click in the other
    // case. The copy starts when the device opens, so the sound before in it also says that the
    // device was not opened anew for the click.
    const auto loudBetween = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t f = from; f < to; ++f)
            if (LoudFrame(mix, f))
                return true;
        return false;
    };
    if (c.WhilePlaying)
        EXPECT_TRUE(loudBetween(0, start)) << "the first sound played before the click";
    else
        EXPECT_FALSE(loudBetween(0, start)) << "nothing played before the click";
    EXPECT_FALSE(loudBetween(start, due > 8 ? due - 8 : 0)) << "the first sound went on after the click";
    if (!c.Song) {
        for (std::uint64_t f = start; f < frames; ++f)
            ASSERT_LT(mix[2 * f], 8192) << "the first sound's level after the click, frame " << f - start;
    }

    if (std::string(c.Driver) == "disk") {
        // What the callback handed over is what the device wrote, after the silent periods the
        // driver plays before the device is unpaused; the last period may be left unwritten, as
        // the driver stops writing when the device is closed.
        const auto written = zev::test::AsInt16(zev::test::ReadBytes(file));
        const auto periodSamples = static_cast<std::size_t>(period) * 2;
        ASSERT_GE(written.size() + periodSamples, mix.size());
        const std::size_t fewest = written.size() >= mix.size() ? written.size() - mix.size() : 0;
        bool found = false;
        for (std::size_t lead = fewest; lead <= fewest + periodSamples && lead <= written.size() && !found; lead += 2) {
            const std::size_t n = std::min(mix.size(), written.size() - lead);
            found = n + periodSamples >= mix.size() &&
                    std::all_of(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(lead),
                                [](std::int16_t v) { return v == 0; }) &&
                    std::equal(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(n),
                               written.begin() + static_cast<std::ptrdiff_t>(lead));
        }
        EXPECT_TRUE(found) << "the written file is not what the callback handed over";
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, FirstBuffer,
                         ::testing::Values(Case{"DummySoundAfterAPause", "dummy", false, false},
                                           Case{"DummySoundWhilePlaying", "dummy", false, true},
                                           Case{"DummySoundOfTheSameRateWhilePlaying", "dummy", false, true, 22050},
                                           Case{"DummySongAfterAPause", "dummy", true, false},
                                           Case{"DummySongWhilePlaying", "dummy", true, true},
                                           Case{"DiskSoundAfterAPause", "disk", false, false},
                                           Case{"DiskSoundWhilePlaying", "disk", false, true},
                                           Case{"DiskSongAfterAPause", "disk", true, false},
                                           Case{"DiskSongWhilePlaying", "disk", true, true}),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.What); });

// Quick clicks while sounds of changing rates play: each click drops the sound before and plays the
// new one whole from its start.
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

// The shared device: players play through it together, also on a driver of one device at a time,
// their sum is clamped rather than wrapped, and it closes with the last player.
#include "audio/AudioFixtures.h"
#include "audio/WavePlayer.h"
#include "core/base/Messages.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace zev::audio;
using zev::test::MakeWav;

TEST(AudioOutput, TwoPlayersPlayTogetherOnOneDeviceAndTheirSumIsClamped)
{
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    zev::RecordingMessages rec;
    const zev::ScopedMessages guard(rec);
    AudioOutput& device = AudioOutput::Get();
    device.CaptureMix(true);
    {
        // Full scale each, as the Sound Manager's sound and the volume dialog's Test might be.
        WavePlayer a;
        WavePlayer b;
        ASSERT_TRUE(a.OpenImage(MakeWav(11025, zev::test::AudioBytes(11025 / 5, 0xFF)), "a.wav"));
        ASSERT_TRUE(b.OpenImage(MakeWav(22050, zev::test::AudioBytes(22050 / 5, 0xFF)), "b.wav"));
        a.Play();
        b.Play();
        EXPECT_EQ(a.Mode(), PlayerMode::Playing);
        EXPECT_EQ(b.Mode(), PlayerMode::Playing);
        EXPECT_TRUE(a.WaitForEnd(5000));
        EXPECT_TRUE(b.WaitForEnd(5000));
        EXPECT_EQ(a.PositionMs(), 200);
        EXPECT_EQ(b.PositionMs(), 200);
        EXPECT_GT(device.Period(), 0);
    }
    EXPECT_EQ(device.Period(), 0) << "the device closes with the last player";
    device.CaptureMix(false);
    const auto mix = device.TakeCapturedMix();
    EXPECT_TRUE(rec.Items.empty()) << rec.Items.front().second;
    ASSERT_FALSE(mix.empty());
    // Each alone is 32 512; together full scale, where a sum not clamped would wrap to -512.
    EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 32767);
    EXPECT_GT(std::count(mix.begin(), mix.end(), std::int16_t{32767}), 11025 / 5) << "both played at once";
    EXPECT_LT(std::count(mix.begin(), mix.end(), std::int16_t{-512}), 8) << "a wrapped sum";
}

TEST(AudioOutput, ASoundEndsWithoutAClick)
{
    // A full-scale sound converted to the device's rate rings a little at its end, as any
    // band-limited step does; a click is a jump far beyond that after the sound.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    AudioOutput& device = AudioOutput::Get();
    device.CaptureMix(true);
    for (int rate : {11025, 22050}) {
        SCOPED_TRACE(rate);
        {
            WavePlayer p;
            ASSERT_TRUE(p.OpenImage(MakeWav(rate, zev::test::AudioBytes(static_cast<std::size_t>(rate) / 10, 0xFF)), "a.wav"));
            p.Play();
            ASSERT_TRUE(p.WaitForEnd(5000));
        }
        const auto mix = device.TakeCapturedMix();
        ASSERT_FALSE(mix.empty());
        EXPECT_GT(*std::min_element(mix.begin(), mix.end()), -8192);
        // All of the sound, and not much more: 100 ms at 48 kHz, stereo.
        const auto loud = std::count_if(mix.begin(), mix.end(), [](std::int16_t v) { return v > 16384; });
        EXPECT_NEAR(static_cast<double>(loud), 9600.0, 16.0);
    }
    device.CaptureMix(false);
}

#include "SoundFixtures.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/sounds/BandLimitedResampler.h"
#include "core/sounds/QualityConversion.h"
#include "core/sounds/Wav.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace zev;
using namespace zev::test;

namespace {

constexpr WavConversionOptions Quality{SoundConversion::Quality, 100};

#define SKIP_WITHOUT_RESAMPLER()                                                                                       \
    if (!BandLimitedResamplingAvailable())                                                                             \
    GTEST_SKIP() << "this build has no band-limited resampler"

// 16-bit little-endian frames of `channels` channels, channel c of frame i from signal(c, i) in -1 ... 1.
Bytes Pcm16(std::size_t frames, int channels, const std::function<double(int, std::size_t)>& signal)
{
    Bytes b;
    b.reserve(frames * static_cast<std::size_t>(channels) * 2);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const auto v = static_cast<std::int16_t>(std::clamp(std::lround(signal(c, i) * 32767.0), -32768L, 32767L));
            b.push_back(static_cast<std::uint8_t>(v & 0xFF));
            b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
    return b;
}

double Tone(double hz, std::size_t i, double rate) { return std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate); }

// The level (1.0 = a full-scale sine) of `hz` in 8-bit unsigned samples at `rate`, by Goertzel.
double LevelAt(const Bytes& samples, double hz, double rate)
{
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double s1 = 0, s2 = 0;
    for (auto b : samples) {
        const double s = (static_cast<double>(b) - 128.0) / 128.0 + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(samples.size());
}

double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

} // namespace

// A stereo file whose channels carry different tones: the classic conversion keeps the left one
// only, the high-quality one holds both, at both rates.
TEST(QualityConversion, AStereoFileKeepsBothChannelsAtBothRates)
{
    SKIP_WITHOUT_RESAMPLER();
    const std::size_t frames = 44100;
    const Bytes wav = MakeWav(2, 44100, 16, Pcm16(frames, 2, [](int c, std::size_t i) {
                                  return 0.8 * Tone(c == 0 ? 440.0 : 1000.0, i, 44100.0);
                              }));
    const auto classic = ConvertWavForBothRates(wav, "x.wav");
    const auto quality = ConvertWavForBothRates(wav, "x.wav", Quality);
    for (std::size_t r = 0; r < 2; ++r) {
        const double rate = SoundRateOf(static_cast<int>(r) + 1);
        SCOPED_TRACE(rate);
        ASSERT_EQ(quality[r].size(), classic[r].size());
        EXPECT_NEAR(LevelAt(quality[r], 440.0, rate), 0.4, 0.02);
        EXPECT_NEAR(LevelAt(quality[r], 1000.0, rate), 0.4, 0.02);
        EXPECT_LT(LevelAt(classic[r], 1000.0, rate), 0.01);
    }
}

// A 15 kHz tone is above both new Nyquist frequencies. Taken at 11 025 Hz, the classic conversion
// folds it back to 3 975 Hz whole; the band-limited one leaves at least 40 dB less of it there.
TEST(QualityConversion, AToneAboveTheNewNyquistFrequencyDoesNotFoldBack)
{
    SKIP_WITHOUT_RESAMPLER();
    const Bytes wav = MakeWav(1, 44100, 16, Pcm16(44100, 1, [](int, std::size_t i) { return 0.9 * Tone(15000.0, i, 44100.0); }));
    const auto classic = ConvertWavForBothRates(wav, "x.wav");
    const auto quality = ConvertWavForBothRates(wav, "x.wav", Quality);
    const double folded = LevelAt(classic[0], 3975.0, 11025.0);
    EXPECT_GT(folded, 0.8);
    EXPECT_GT(Decibels(folded / LevelAt(quality[0], 3975.0, 11025.0)), 40.0);
    EXPECT_GT(Decibels(LevelAt(classic[1], 7050.0, 22050.0) / LevelAt(quality[1], 7050.0, 22050.0)), 40.0);
}

// A full-scale sine raised to 300 %: the tops are held at 255 and the troughs at 0, never wrapped
// round to the other side, and the conversion says so. At 100 % nothing is said.
TEST(QualityConversion, ASignalRaisedAboveFullScaleIsHeldThereWithAWarning)
{
    SKIP_WITHOUT_RESAMPLER();
    const auto sine = [](int, std::size_t i) { return Tone(100.0, i, 22050.0); };
    const Bytes wav = MakeWav(1, 22050, 16, Pcm16(22050, 1, sine));
    struct Case {
        int Percent;
        bool Warns;
    } cases[] = {{100, false}, {300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Percent);
        RecordingMessages messages;
        const ScopedMessages scope(messages);
        const auto both = ConvertWavForBothRates(wav, "loud.wav", {SoundConversion::Quality, c.Percent});
        ASSERT_EQ(messages.Items.size(), c.Warns ? 1U : 0U);
        if (c.Warns) {
            EXPECT_EQ(messages.Items[0].first, MsgKind::Warning);
            EXPECT_NE(messages.Items[0].second.find("loud.wav: the sound peaks at 300 % of full scale after the volume change to 300 %"),
                      std::string::npos)
                << messages.Items[0].second;
        }
        const double gain = c.Percent / 100.0;
        for (std::size_t r = 0; r < 2; ++r) {
            const std::size_t step = r == 0 ? 2 : 1;
            for (std::size_t j = 0; j < both[r].size(); ++j) {
                const double ideal = gain * sine(0, j * step);
                const int got = both[r][j];
                if (ideal > 1.2) {
                    ASSERT_GE(got, 250) << "sample " << j << " at rate " << r;
                } else if (ideal < -1.2) {
                    ASSERT_LE(got, 5) << "sample " << j << " at rate " << r;
                } else if (ideal > 0.3) {
                    ASSERT_GT(got, 128) << "sample " << j << " at rate " << r;
                } else if (ideal < -0.3) {
                    ASSERT_LT(got, 128) << "sample " << j << " at rate " << r;
                }
            }
        }
    }
}

// Both conversions give sounds of the same length, whatever the source rate and layout.
TEST(QualityConversion, LengthsAreTheClassicConversionsForEveryLayout)
{
    SKIP_WITHOUT_RESAMPLER();
    struct Case {
        std::uint16_t Channels;
        std::uint32_t Rate;
        std::uint16_t Bits;
        std::size_t Frames;
    } cases[] = {{1, 8000, 8, 999}, {2, 44100, 16, 4410}, {1, 48000, 24, 4801}, {2, 96000, 32, 9601},
                 {3, 22050, 16, 100}, {1, 11025, 8, 1},   {2, 44100, 16, 0},    {1, 1, 8, 30},
                 {1, 768000, 16, 7681}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Channels << " x " << c.Bits << " bits at " << c.Rate);
        Bytes data(c.Frames * c.Channels * (c.Bits / 8U));
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i * 37U);
        const Bytes wav = MakeWav(c.Channels, c.Rate, c.Bits, data);
        RecordingMessages overshoots; // noise at full scale rings above it once band-limited
        const ScopedMessages scope(overshoots);
        const auto classic = ConvertWavForBothRates(wav, "x.wav");
        const auto quality = ConvertWavForBothRates(wav, "x.wav", Quality);
        EXPECT_EQ(quality[0].size(), classic[0].size());
        EXPECT_EQ(quality[1].size(), classic[1].size());
    }
}

// A rate no recording has is refused by name, as the classic conversion refuses a sound too long.
TEST(QualityConversion, ARateFarAboveAnyRecordingsIsRefusedByName)
{
    SKIP_WITHOUT_RESAMPLER();
    const Bytes wav = MakeWav(1, 4000000000U, 16, Bytes(800000, 3));
    try {
        ConvertWavForBothRates(wav, "odd.wav", Quality);
        FAIL() << "converted";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "odd.wav: the WAV file's sample rate of 4 000 000 000 Hz is impossible (at most 768 000 Hz)");
    }
    // The fast conversion refuses it by the same rule (it used to make a sound of two samples).
    EXPECT_THROW(ConvertWavForBothRates(wav, "odd.wav"), FormatError);
}

// An 8-bit mono sound at its own rate has no rounding error to dither: it comes through unchanged,
// and silence stays silence at the other rate too.
TEST(QualityConversion, SamplesAlreadyOnTheEightBitStepsAreKept)
{
    SKIP_WITHOUT_RESAMPLER();
    const Bytes ramp = Ramp(5000);
    RecordingMessages overshoots;
    const ScopedMessages scope(overshoots);
    EXPECT_EQ(ConvertWavForBothRates(MakeWav(1, 22050, 8, ramp), "x.wav", Quality)[1], ramp);
    const auto silent = ConvertWavForBothRates(MakeWav(2, 44100, 16, Bytes(44100 * 4, 0)), "x.wav", Quality);
    EXPECT_EQ(silent[0], Bytes(11025, 128));
    EXPECT_EQ(silent[1], Bytes(22050, 128));
}

// The conversion takes the data in blocks of any size, frames split between them, and gives the
// same bytes as taking it whole; so does the replacement, which reads the file a block at a time.
TEST(QualityConversion, BlocksOfAnySizeGiveWhatTheWholeDataGives)
{
    SKIP_WITHOUT_RESAMPLER();
    const Bytes data = Pcm16(3 * 1024 * 1024 / 6 + 7, 3, [](int c, std::size_t i) {
        return 0.5 * Tone(300.0 + 200.0 * c, i, 48000.0) + 0.3 * Tone(9000.0, i, 48000.0);
    });
    const Bytes wav = MakeWav(3, 48000, 16, data);
    const auto whole = ConvertWavForBothRates(wav, "x.wav", Quality);
    WavInfo info;
    ASSERT_EQ(CheckWav(wav, &info), WavCheck::Ok);
    for (std::size_t block : {1001U, 65537U, 1000003U}) {
        SCOPED_TRACE(block);
        QualityConversion conversion(info, data.size() / 6);
        for (std::size_t at = 0; at < data.size(); at += block)
            conversion.Put(std::span<const std::uint8_t>(data).subspan(at, std::min(block, data.size() - at)));
        const auto parts = conversion.Finish();
        EXPECT_EQ(parts[0], whole[0]);
        EXPECT_EQ(parts[1], whole[1]);
    }
    TempDir dir;
    WriteBytes(dir.File("long.wav"), wav);
    SoundRecords l11, l22;
    l11.push_back(Sound::CreateWithData("a", Ramp(3)));
    l22.push_back(Sound::CreateWithData("a", Ramp(6)));
    SoundSet set;
    set.List = {nullptr, &l11, &l22};
    ReplaceSoundFromWav(set, 0, dir.File("long.wav"), Quality);
    EXPECT_EQ(*l11[0]->Data, whole[0]);
    EXPECT_EQ(*l22[0]->Data, whole[1]);
}

TEST(QualityConversion, TheConversionIsNamedOnTheCommandLineAsClassicOrQuality)
{
    EXPECT_EQ(SoundConversionNamed("classic"), SoundConversion::Classic);
    EXPECT_EQ(SoundConversionNamed("quality"), SoundConversion::Quality);
    EXPECT_EQ(SoundConversionNamed("Quality"), std::nullopt);
    EXPECT_EQ(SoundConversionNamed(""), std::nullopt);
}

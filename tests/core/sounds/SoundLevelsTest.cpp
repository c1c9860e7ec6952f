/*
 * Checks peak, RMS and the clipped count of 8-bit samples, first on small hand-worked sets, then
 * by comparing the volume preview with the levels of samples that were really changed.
 */
#include "SoundFixtures.h"

#include "core/sounds/SoundLevels.h"
#include "core/sounds/SoundVolume.h"

#include <cmath>

using namespace zev;
using namespace zev::test;

TEST(SoundLevels, PeakRmsAndClippedSamples)
{
    // Samples are centred on 128 and scaled by 128: 192 gives 64 / 128 = 0.5. A sample of 255
    // reaches only 127 / 128 yet counts as clipped, like 0.
    struct Case {
        const char* What;
        Bytes Samples;
        double Peak, Rms;
        std::size_t Clipped;
    } cases[] = {
        {"empty", {}, 0.0, 0.0, 0},
        {"silence", Bytes(100, 128), 0.0, 0.0, 0},
        {"half up and down", {192, 64, 192, 64}, 0.5, 0.5, 0},
        {"one loud sample", {128, 128, 128, 0}, 1.0, 0.5, 1},
        {"both ends", {0, 255}, 1.0, std::sqrt((1.0 + (127.0 / 128) * (127.0 / 128)) / 2), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const SoundLevels l = MeasureSoundLevels(c.Samples);
        EXPECT_DOUBLE_EQ(l.Peak, c.Peak);
        EXPECT_NEAR(l.Rms, c.Rms, 1e-12);
        EXPECT_EQ(l.Clipped, c.Clipped);
    }
}

// The preview is what the change itself gives; its clipped count is what the change holds at an
// end, not what already sat there.
TEST(SoundLevels, AfterAVolumeChangeTheyAreTheChangedSoundsAndCountWhatItHoldsAtTheEnds)
{
    Bytes samples = Ramp(256);
    samples.insert(samples.end(), {255, 0, 130, 126});
    for (int percent : {1, 50, 100, 150, 200, 300}) {
        SCOPED_TRACE(percent);
        const SoundLevels preview = LevelsAfterVolume(samples, percent);
        const SoundLevels made = MeasureSoundLevels(AdjustVolumeSamples(samples, percent));
        EXPECT_DOUBLE_EQ(preview.Peak, made.Peak);
        EXPECT_NEAR(preview.Rms, made.Rms, 1e-12);
        std::size_t pushed = 0;
        for (auto s : samples) {
            // The change scales around 127, not 128, and its range is -127 to 128. At 150 percent,
            // 255 gives 128 * 150 / 100 = 192 and is held; at 100 percent it stays 128 and is not
            // counted.
            const long long v = (static_cast<long long>(s) - 127) * percent / 100;
            pushed += v < -127 || v > 128 ? 1 : 0;
        }
        EXPECT_EQ(preview.Clipped, pushed);
    }
    EXPECT_EQ(LevelsAfterVolume(samples, 100).Clipped, 0U);
    EXPECT_GT(LevelsAfterVolume(samples, 300).Clipped, 100U);
}

/*
 * Measures the peak and RMS level of 8-bit samples, either as they stand or as a volume change
 * would leave them. Both ways first reduce the samples to counts per value. The forecast moves
 * each count to the value that the volume code itself returns, so the levels follow that code's
 * rounding and limits.
 */
#include "core/sounds/SoundLevels.h"

#include "core/sounds/SoundVolume.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zev {

namespace {

// Counts of each of the 256 values: both measures walk the 256, not the samples, after one pass.
std::array<std::uint64_t, 256> Histogram(std::span<const std::uint8_t> samples)
{
    std::array<std::uint64_t, 256> counts{};
    for (auto s : samples)
        ++counts[s];
    return counts;
}

SoundLevels LevelsOf(const std::array<std::uint64_t, 256>& counts, std::size_t total)
{
    SoundLevels l;
    if (total == 0)
        return l;
    double sum = 0.0;
    for (int v = 0; v < 256; ++v) {
        if (counts[static_cast<std::size_t>(v)] == 0)
            continue;
        // 0 gives -1.0 but 255 only 127 / 128, so a Peak of exactly 1.0 means that a sample at 0
        // occurred.
        const double x = (v - 128) / 128.0;
        l.Peak = std::max(l.Peak, std::fabs(x));
        sum += x * x * static_cast<double>(counts[static_cast<std::size_t>(v)]);
    }
    l.Rms = std::sqrt(sum / static_cast<double>(total));
    l.Clipped = static_cast<std::size_t>(counts[0] + counts[255]);
    return l;
}

} // namespace

SoundLevels MeasureSoundLevels(std::span<const std::uint8_t> samples)
{
    return LevelsOf(Histogram(samples), samples.size());
}

SoundLevels LevelsAfterVolume(std::span<const std::uint8_t> samples, int percent)
{
    const auto before = Histogram(samples);
    std::array<std::uint64_t, 256> after{};
    std::size_t pushed = 0;
    for (int v = 0; v < 256; ++v) {
        const std::uint64_t n = before[static_cast<std::size_t>(v)];
        if (n == 0)
            continue;
        const std::uint8_t in = static_cast<std::uint8_t>(v);
        const std::uint8_t out = AdjustVolumeSamples(std::span<const std::uint8_t>(&in, 1), percent)[0];
        after[out] += n;
        // The change's own scale, before it is held to the ends.
        const long long scaled = (static_cast<long long>(v) - 127) * percent / 100;
        // At 200 percent, 191 scales to exactly 128 and is not counted, while 192 scales to 130
        // and is.
        if (scaled < -127 || scaled > 128)
            pushed += static_cast<std::size_t>(n);
    }
    SoundLevels l = LevelsOf(after, samples.size());
    // Replaces the count of samples at 0 and 255 that LevelsOf made.
    l.Clipped = pushed;
    return l;
}

} // namespace zev

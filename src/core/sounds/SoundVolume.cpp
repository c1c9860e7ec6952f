/*
 * Scales 8-bit samples about 127 by a percentage, through a table built once per call.
 */
#include "core/sounds/SoundVolume.h"

#include <algorithm>

namespace zev {

Bytes AdjustVolumeSamples(std::span<const std::uint8_t> samples, int percent)
{
    // One table for all 256 values keeps long sounds cheap.
    std::uint8_t table[256];
    for (int s = 0; s < 256; ++s) {
        // The limits keep 127 + v within a byte: at 200 percent, 200 gives 146, held to 128, so
        // 255.
        const long long v = std::clamp((static_cast<long long>(s) - 127) * percent / 100, -127LL, 128LL);
        table[s] = static_cast<std::uint8_t>(127 + v);
    }
    Bytes out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = table[samples[i]];
    return out;
}

Bytes AdjustVolume(const SoundSource& from, int percent, const Sound& sound)
{
    return AdjustVolumeSamples(ReadSoundSamples(sound, from), percent);
}

} // namespace zev

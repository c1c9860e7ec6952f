#pragma once
// Loudness of a sound: 127 is the zero line.
#include "core/sounds/Sound.h"

#include <cstdint>
#include <span>

namespace zev {

// Every sample s becomes 127 + v, v = (s - 127) * percent / 100 truncated toward zero, kept in -127 ... 128.
Bytes AdjustVolumeSamples(std::span<const std::uint8_t> samples, int percent);
// The sound's samples (Data, else from `from`) at `percent` of their volume; the sound is unchanged.
Bytes AdjustVolume(const SoundSource& from, int percent, const Sound& sound);

} // namespace zev

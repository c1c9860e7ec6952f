#pragma once
// How loud a sound's 8-bit samples are (128 the zero line): peak and RMS level against full scale,
// and the samples held at either end.
#include <cstddef>
#include <cstdint>
#include <span>

namespace zev {

struct SoundLevels {
    double Peak = 0.0;       // the largest |s - 128| / 128
    double Rms = 0.0;        // root mean square of (s - 128) / 128
    std::size_t Clipped = 0; // samples at 0 or 255
};

SoundLevels MeasureSoundLevels(std::span<const std::uint8_t> samples);

// The levels the Adjust volume change to `percent` would give; Clipped counts the samples the change
// pushes past either end (held there), not those already at one.
SoundLevels LevelsAfterVolume(std::span<const std::uint8_t> samples, int percent);

} // namespace zev

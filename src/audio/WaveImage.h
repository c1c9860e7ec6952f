#pragma once
// The PCM content of a RIFF/WAVE image, as far as the player needs it.
#include "core/base/FileIo.h"

#include <cstdint>
#include <span>
#include <string>

namespace zev::audio {

struct WaveData {
    int Rate = 0;
    int Channels = 0;
    int BitsPerSample = 0; // 8 (unsigned) or 16 (signed)
    Bytes Samples;         // interleaved, as stored
};

// Reads the "fmt " and "data" chunks of a PCM WAV image. FormatError (naming `name`) for anything
// else or for chunks that run past the end.
WaveData ParseWaveImage(std::span<const std::uint8_t> image, const std::string& name);

} // namespace zev::audio

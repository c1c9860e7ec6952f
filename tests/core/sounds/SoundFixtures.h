#pragma once
// Small sound, patch and WAV files built in code for the sound tests.
#include "common/TestSupport.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zev::test {

struct SoundSpec {
    std::string Name;
    Bytes Samples;
};

// "DSND", version 1, the headers and the samples in order.
Bytes MakeSoundFileBytes(const std::vector<SoundSpec>& sounds);
// "ZEV2", the 11 kHz headers, the 22 kHz headers, then the samples of list 1 and list 2.
Bytes MakePatchFileBytes(const std::vector<SoundSpec>& sounds11, const std::vector<SoundSpec>& sounds22);

struct WavChunk {
    std::string Id;
    Bytes Body;
};
// A RIFF/WAVE file of the chunks given, each padded to an even size; the RIFF size is correct.
Bytes MakeRiff(const std::vector<WavChunk>& chunks);
// A 16-byte format block.
Bytes FmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t block, std::uint16_t bits);
// The plain 44-byte-header PCM WAV.
Bytes MakeWav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data);

// Samples 0, 1, 2, ... (mod 256).
Bytes Ramp(std::size_t n, std::uint8_t start = 0);

} // namespace zev::test

// MIDI and WAV bytes as the player receives them: timing and wave parsing refuse or succeed
// cleanly, never read outside the data.
#include "core/music/MidiTiming.h"
#include "audio/WaveImage.h"
#include "core/base/Error.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const auto timing = zev::ReadMidiTiming(bytes, "fuzz.mid");
        (void)timing.EndFrame(44100);
    } catch (const zev::Error&) {
    }
    try {
        (void)zev::audio::ParseWaveImage(bytes, "fuzz.wav");
    } catch (const zev::Error&) {
    }
    return 0;
}

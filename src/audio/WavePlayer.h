#pragma once
// Wave audio: a PCM WAV image (the game's sounds are 8-bit unsigned mono at 11 025 or 22 050 Hz)
// played at its own rate; SDL converts it for the device.
#include "audio/Player.h"

namespace zev::audio {

class WavePlayer final : public Player {
public:
    WavePlayer() = default;
    ~WavePlayer() override;

protected:
    bool Load(Bytes image, const std::string& name, OutputFormat& format) override;
    void Unload() override;
    std::int64_t SourceLengthMs() const override { return LengthInMs; }
    std::size_t Render(std::uint8_t* out, std::size_t size) override;
    void Restart() override { ReadAt = 0; }

private:
    Bytes Samples;
    std::size_t ReadAt = 0; // touched by the callback, or with the device locked
    std::int64_t LengthInMs = 0;
};

// Plays a WAV image from memory and returns when it has finished (the volume dialog's Test).
// False, without a sound, when it cannot be played; a broken image throws zev::Error.
bool PlayWaveImageNow(const Bytes& image);

} // namespace zev::audio

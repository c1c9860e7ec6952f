/*
 * Supplies the Player base with PCM from memory. Load parses the image and reports its layout,
 * Render copies samples out from ReadAt, and Unload drops them.
 */
#include "audio/WavePlayer.h"

#include "audio/WaveImage.h"

#include <algorithm>
#include <cstring>

namespace zev::audio {

// Closed here, while this class's overrides can still be reached; from the base destructor they no
// longer can.
WavePlayer::~WavePlayer() { Close(); }

bool WavePlayer::Load(Bytes image, const std::string& name, OutputFormat& format)
{
    WaveData wave = ParseWaveImage(image, name);
    format.Rate = wave.Rate;
    format.Channels = wave.Channels;
    format.BytesPerSample = wave.BitsPerSample / 8;
    const auto frameSize = static_cast<std::uint64_t>(format.Channels * format.BytesPerSample);
    const std::uint64_t frames = wave.Samples.size() / frameSize;
    const auto rate = static_cast<std::uint64_t>(format.Rate);
    // Rounded to the nearest millisecond: 100 frames at 22050 Hz last 4.54 ms and give 5.
    LengthInMs = static_cast<std::int64_t>((frames * 1000 + rate / 2) / rate);
    Samples = std::move(wave.Samples);
    ReadAt = 0;
    return true;
}

void WavePlayer::Unload()
{
    Samples.clear();
    Samples.shrink_to_fit();
    ReadAt = 0;
    LengthInMs = 0;
}

std::size_t WavePlayer::Render(std::uint8_t* out, std::size_t size)
{
    // ReadAt never passes the end, so the subtraction cannot wrap; at the end n is 0.
    const std::size_t n = std::min(size, Samples.size() - ReadAt);
    if (n > 0)
        std::memcpy(out, Samples.data() + ReadAt, n);
    ReadAt += n;
    return n;
}

bool PlayWaveImageNow(const Bytes& image)
{
    WavePlayer player;
    if (!player.OpenImage(image, "sound"))
        return false;
    player.Play();
    // Generous: a stalled device must not hang the dialog for ever.
    const auto limit = static_cast<int>(std::min<std::int64_t>(player.LengthMs() * 2 + 2000, 600000));
    return player.WaitForEnd(limit);
}

} // namespace zev::audio

/*
 * Builds small WAV and MIDI files byte by byte in memory and measures 16-bit samples. The Put
 * helpers append to a buffer, so a file is written strictly front to back, little-endian for RIFF
 * and big-endian for MIDI. NoteSong turns milliseconds into ticks and hands a single track to
 * MakeMidi. AsInt16 turns raw bytes into the samples that Rms16 measures.
 */
#include "audio/AudioFixtures.h"

#include "core/music/MidiEvents.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zev::test {

namespace {

void Put32(AudioBytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(AudioBytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32BE(AudioBytes& b, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutText(AudioBytes& b, const char* text)
{
    for (const char* p = text; *p != 0; ++p)
        b.push_back(static_cast<std::uint8_t>(*p));
}

} // namespace

AudioBytes MakeWav(int rate, const AudioBytes& samples)
{
    AudioBytes b;
    const auto n = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t pad = n % 2;
    PutText(b, "RIFF");
    // The RIFF size counts what follows its own eight bytes, padding included, while the data size
    // leaves the padding out: 3 samples give 36 + 3 + 1 = 40 here and 3 there.
    Put32(b, 36 + n + pad);
    PutText(b, "WAVEfmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, static_cast<std::uint32_t>(rate));
    Put32(b, static_cast<std::uint32_t>(rate));
    Put16(b, 1);
    Put16(b, 8);
    PutText(b, "data");
    Put32(b, n);
    b.insert(b.end(), samples.begin(), samples.end());
    if (pad != 0)
        b.push_back(128);
    return b;
}

// The level flips every 20 samples, so the pitch follows the rate: 11025 / 40 is about 276 Hz. The
// count is rounded down, 50 ms at 11025 Hz giving 551 samples. An amplitude above 127 would wrap
// in the byte.
AudioBytes SquareWave(int rate, int ms, int amplitude)
{
    const auto count = static_cast<std::size_t>(static_cast<long>(rate) * ms / 1000);
    AudioBytes s(count);
    for (std::size_t i = 0; i < count; ++i)
        s[i] = static_cast<std::uint8_t>((i / 20) % 2 == 0 ? 128 + amplitude : 128 - amplitude);
    return s;
}

AudioBytes MakeMidi(std::uint16_t division, const std::vector<MidiTrack>& tracks, std::uint16_t format)
{
    AudioBytes b;
    PutText(b, "MThd");
    Put32BE(b, 6);
    b.push_back(static_cast<std::uint8_t>(format >> 8));
    b.push_back(static_cast<std::uint8_t>(format));
    b.push_back(static_cast<std::uint8_t>(tracks.size() >> 8));
    b.push_back(static_cast<std::uint8_t>(tracks.size()));
    b.push_back(static_cast<std::uint8_t>(division >> 8));
    b.push_back(static_cast<std::uint8_t>(division));
    for (const MidiTrack& track : tracks) {
        // Gathered apart because the chunk's length stands before its events.
        AudioBytes data;
        for (const MidiEvent& e : track) {
            zev::WriteMidiNumber(e.Delta, data);
            data.insert(data.end(), e.Bytes.begin(), e.Bytes.end());
        }
        // With a delta of 0 the track ends at the tick of its last event.
        zev::WriteMidiNumber(0, data);
        data.insert(data.end(), {0xFF, 0x2F, 0x00});
        PutText(b, "MTrk");
        Put32BE(b, static_cast<std::uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

// The tempo takes three bytes, high byte first: 500000 becomes 07 A1 20.
MidiEvent Tempo(std::uint32_t delta, std::uint32_t us)
{
    return {delta,
            {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
             static_cast<std::uint8_t>(us)}};
}

AudioBytes NoteSong(std::initializer_list<std::pair<int, int>> notesMs, int endMs)
{
    // Events at absolute ticks; 960 ticks a second.
    std::multimap<std::uint32_t, std::vector<std::uint8_t>> at;
    std::uint8_t key = 60;
    for (const auto& [on, off] : notesMs) {
        at.emplace(static_cast<std::uint32_t>(on * 96 / 100), std::vector<std::uint8_t>{0x90, key, 100});
        at.emplace(static_cast<std::uint32_t>(off * 96 / 100), std::vector<std::uint8_t>{0x80, key, 0});
        key = static_cast<std::uint8_t>(key + 4);
    }
    MidiTrack track{{0, {0xC0, 0x00}}};
    std::uint32_t last = 0;
    // The map yields rising ticks, even for overlapping notes, so the unsigned deltas cannot wrap.
    for (const auto& [tick, bytes] : at) {
        track.push_back({tick - last, bytes});
        last = tick;
    }
    // Must not lie before the last note event, or the delta below wraps; 2000 ms gives tick 1920.
    const auto endTick = static_cast<std::uint32_t>(endMs * 96 / 100);
    // A controller at the end tick so that end-of-track lands exactly there.
    track.push_back({endTick - last, {0xB0, 0x07, 100}});
    return MakeMidi(480, {track});
}

double Rms16(const std::vector<std::int16_t>& frames, int rate, int fromMs, int toMs)
{
    // Doubled for two channels, so the range starts on a left sample: 50 ms at 44100 Hz is frame
    // 2205, index 4410.
    const auto from = static_cast<std::size_t>(static_cast<long>(rate) * fromMs / 1000) * 2;
    const auto to = std::min(frames.size(), static_cast<std::size_t>(static_cast<long>(rate) * toMs / 1000) * 2);
    if (to <= from)
        return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(frames[i]) * frames[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Reads the low byte first and drops an odd last byte.
std::vector<std::int16_t> AsInt16(const AudioBytes& bytes)
{
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return out;
}

} // namespace zev::test

#pragma once
// Tiny sounds and songs made in code for the player tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zev::test {

using AudioBytes = std::vector<std::uint8_t>;

// An 8-bit unsigned mono RIFF/WAVE image like the editor's (odd sizes padded with one 128).
AudioBytes MakeWav(int rate, const AudioBytes& samples);
// `ms` of a square wave around 128 at `rate`.
AudioBytes SquareWave(int rate, int ms, int amplitude = 60);

// A format 1 MIDI file: tracks of (delta ticks, event bytes), each closed with end-of-track.
struct MidiEvent {
    std::uint32_t Delta;
    std::vector<std::uint8_t> Bytes;
};
using MidiTrack = std::vector<MidiEvent>;
AudioBytes MakeMidi(std::uint16_t division, const std::vector<MidiTrack>& tracks, std::uint16_t format = 1);
MidiEvent Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter);

// 480 ticks a quarter at the default 120 bpm: 960 ticks a second. Notes on channel 0 (piano),
// each {start ms, end ms}, the song ending at `endMs`.
AudioBytes NoteSong(std::initializer_list<std::pair<int, int>> notesMs, int endMs);

// Root mean square of interleaved 16-bit stereo samples between two times.
double Rms16(const std::vector<std::int16_t>& frames, int rate, int fromMs, int toMs);
std::vector<std::int16_t> AsInt16(const AudioBytes& bytes);

} // namespace zev::test

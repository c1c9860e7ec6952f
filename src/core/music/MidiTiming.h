#pragma once
// The playing time of a standard MIDI file, from its header's division and the tempo map of all
// its tracks (FluidSynth does not tell it).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zev {

struct MidiTiming {
    int Format = 0;
    int Tracks = 0;
    int Division = 0;         // the header word as stored
    std::uint64_t EndTick = 0; // of the track that ends last
    std::int64_t LengthMs = 0;
    double LengthSeconds = 0;

    // The frame at which the song's last event sounds, at `rate` frames a second.
    std::uint64_t EndFrame(int rate) const;
};

struct MidiTempoChange {
    std::uint64_t Tick;
    std::uint32_t MicrosPerQuarter;
};

// Sets LengthSeconds and LengthMs from Division, EndTick and the tempo changes of all tracks, in
// the order they were met (the default tempo until the first). FormatError naming `name` for a
// time-code division of no frames.
void SetMidiLength(MidiTiming& timing, std::vector<MidiTempoChange> tempi, const std::string& name);

// Walks every track (running status, system exclusive and meta events). FormatError, naming
// `name` and the offset, for a file that is not a MIDI file or whose events run past their track.
MidiTiming ReadMidiTiming(std::span<const std::uint8_t> file, const std::string& name);

} // namespace zev

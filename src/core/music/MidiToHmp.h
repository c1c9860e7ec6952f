#pragma once
// MIDI to HMP: musical time (ticks under the tempo map) becomes HMP time (1/120 second), each MIDI
// track one HMP chunk; only channel messages and the end of each track are carried over.
#include "core/music/MidFile.h"
#include "core/music/Music.h"

#include <cstdint>
#include <string>

namespace zev {

// The values of one conversion: the song's map time T, its seconds S and its length TT in 1/120 s.
struct MidiToHmpTiming {
    std::int64_t MapTime = 0;
    double Seconds = 0;
    std::int64_t HmpLength = 0;
};
MidiToHmpTiming ComputeMidiToHmpTiming(const MidiFile& song);

// Per-track state of the delta conversion.
struct DeltaState {
    std::uint32_t SourceTicks = 0; // MIDI deltas walked so far
    std::int64_t HmpWritten = 0;   // HMP deltas written so far
    std::uint32_t TicksWritten = 0; // tick of the last event written
};
// The HMP delta for a MIDI delta: rounding applies to the absolute time, not to each delta. A song
// whose map time is 0 gets HMP deltas of 0. A delta of 0 gives 0 unless dropped events moved the
// clock since the last event written; then the event still gets its own time.
std::uint32_t ConvertDelta(const MidiFile& song, const MidiToHmpTiming& timing, DeltaState& state,
                           std::uint32_t midiDelta);

// The HMP file for `song`, followed by the 400 zero bytes. Refuses (FormatError) a division of 0 or
// in SMPTE form. `name` appears in messages.
Bytes MidiToHmpBytes(const MidiFile& song, const std::string& name = {});
void SaveMidiAsHmp(const MidiFile& song, const std::string& path);

// Writes a music entry as an HMP file: a MIDI entry converted, an HMP entry as held (no trailer).
void SaveMusicAsHmp(const Music& music, const std::string& path, const std::string& archivePath);
Bytes MusicAsHmpBytes(const Music& music, const std::string& archivePath);

// Gives `music` a replacement song of its own kind from the chosen file (MIDI when `chosenIsMidi`, else
// HMP), converting where the kinds differ, and updates Size, LengthSeconds and DataOffset. The new
// song is built before the old replacement goes, so a failure leaves the entry as it was.
void ReplaceMusicFromFile(Music& music, const std::string& chosenPath, bool chosenIsMidi);

} // namespace zev

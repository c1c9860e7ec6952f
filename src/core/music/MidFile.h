#pragma once
// A standard MIDI file as the editor reads and writes it: up to 64 tracks, a tempo map built from
// track 0 and the song's playing time. Big-endian, division in ticks per quarter note.
#include "core/base/Limits.h"
#include "core/base/FileIo.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zev {

struct TempoRecord {
    std::uint32_t Tempo = 0;   // microseconds per quarter note
    std::uint32_t BPM = 0;     // 60 000 000 div Tempo; wider than a byte so fast tempos stay true
    std::uint32_t Tick = 0;    // absolute tick of the Set Tempo event in track 0
    std::int64_t MapTime = 0;  // map time of that tick (units of 60 / (250 * Division) seconds)
};

inline constexpr std::uint32_t DefaultMidiTempo = 500000; // the MIDI default when track 0 sets none

class MidiFile {
public:
    struct Track {
        std::int32_t Number = 0;   // index 0-63
        std::uint32_t Length = 0;  // bytes of track data
        Bytes Data;
    };

    std::uint16_t Format = 0;
    std::uint16_t TrackCount = 0; // as read
    std::uint16_t Division = 0;
    std::vector<Track> Tracks;    // at most 64
    std::uint32_t TotalLength = 0; // 14 + per track 8 + length
    std::uint64_t SongLength = 0;  // whole seconds (SongSeconds)
    std::vector<TempoRecord> TempoMap;

    // Parses a song; the header chunk's length is ignored (14 bytes are taken before the first track).
    // A track id other than "MTrk" is reported ("Error in chunk signature!, i = N") and read anyway.
    static MidiFile FromBytes(std::span<const std::uint8_t> data, const std::string& name = {},
                              std::uint64_t baseOffset = 0);
    // A file of format 0 comes back split into one track per channel, as format 1.
    static MidiFile CreateFromFile(const std::string& path, std::uint64_t offset = 0);
    MidiFile CreateCopy() const { return *this; }

    std::size_t TempoCount() const { return TempoMap.size(); }
    // Division usable as ticks per quarter note (not 0, not SMPTE).
    bool HasMusicalDivision() const { return Division != 0 && (Division & 0x8000) == 0; }

    // Rebuilds the tempo map from track 0 (at most 1000 records; a track 0 without Set Tempo gets
    // one record of 500 000 microseconds at tick 0).
    void BuildTempoMap(const std::string& name = {});
    // Map time of an absolute tick under the tempo map.
    std::int64_t MapTimeOfTick(std::uint32_t tick) const;
    // Largest map time reached by the last event of any track.
    std::int64_t ComputeMapTime(const std::string& name = {}) const;
    // Seconds of a map time: (T / Division) * 0.24; 0 for an unusable division.
    double SecondsOfMapTime(std::int64_t mapTime) const;

    Bytes ToBytes() const; // header length always 6
    void WriteTo(std::vector<std::uint8_t>& out) const;
    void SaveToFile(const std::string& path) const;
};

} // namespace zev

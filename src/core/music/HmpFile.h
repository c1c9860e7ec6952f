#pragma once
// An HMP song: the game's MIDI variant. The 776-byte header is kept byte for byte as read and written
// back unchanged; only the signature, the file length (32), the chunk count (48) and the playing
// time (60) are read from it. Delta times count 1/120 second.
#include "core/base/FileIo.h"
#include "core/music/MidiEvents.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zev {

inline constexpr std::size_t HmpHeaderSize = 776;
inline constexpr std::size_t HmpTrailerSize = 400; // zeros after a song stored in a HOG archive

class HmpFile {
public:
    struct Track {
        std::int32_t Number = 0;
        std::uint32_t Length = 0; // chunk length including its 12-byte header
        std::int32_t Channel = 0;
        Bytes Data;               // Length - 12 bytes of events
    };

    std::array<std::uint8_t, HmpHeaderSize> Header{};
    std::vector<Track> Tracks; // at most 64, the first ones of the file
    std::uint32_t TotalLength = HmpHeaderSize;

    // An empty song (no tracks, zero header) for the converters to fill.
    static HmpFile CreateEmpty() { return HmpFile(); }
    // Parses a song from `data`; `name` and `baseOffset` make error messages name the file and offset.
    static HmpFile FromBytes(std::span<const std::uint8_t> data, const std::string& name = {},
                              std::uint64_t baseOffset = 0);
    // Loads from a file, starting at `offset`.
    static HmpFile CreateFromFile(const std::string& path, std::uint64_t offset = 0);
    HmpFile CreateCopy() const { return *this; }

    std::int32_t HeaderTrackCount() const;
    std::int32_t HeaderFileLength() const;
    std::int32_t PlayingTime() const; // whole seconds, header offset 60

    // Header and chunks, without the archive's 400-byte trailer.
    Bytes ToBytes() const;
    void WriteTo(std::vector<std::uint8_t>& out) const;
    void SaveToFile(const std::string& path) const; // through SafeFileWriter
};

} // namespace zev

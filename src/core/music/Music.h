#pragma once
// A song entry of a HOG archive (HMP, HMQ or MID) with its optional replacement song, and the file
// tests used before a song is replaced.
#include "core/music/HmpFile.h"
#include "core/music/MidFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zev {

class Music {
public:
    std::array<char, 13> NameZ{};  // the entry name, zero-terminated
    std::uint32_t Size = 0;        // size of the entry's data in the archive
    std::uint64_t LengthSeconds = 0; // SongSeconds
    std::uint32_t DataOffset = 0;  // 0 once the entry holds a replacement
    std::string Name;              // the same name, at most 12 characters
    std::int32_t Reserved = 0;
    std::unique_ptr<HmpFile> ReplacementHmp; // only for HMP entries
    std::unique_ptr<MidiFile> ReplacementMidi; // only for MIDI entries

    Music() = default;
    // A new entry without song data or replacement (the HOG Manager's Add makes these).
    explicit Music(std::string_view name);

    // The entry at `dataOffset` of the archive `archivePath` (`size` bytes), its song read for its
    // length (SongSeconds).
    static std::unique_ptr<Music> Create(std::string_view name, std::uint32_t size, const std::string& archivePath,
                                          std::uint32_t dataOffset);
    // The same from the entry's bytes, which the caller has read. `label` names the entry in messages.
    static std::unique_ptr<Music> FromEntryData(std::string_view name, std::uint32_t size, std::uint32_t dataOffset,
                                                 std::span<const std::uint8_t> data, const std::string& label);
    // How many bytes of an entry FromEntryData needs.
    static std::uint32_t EntryBytesNeeded(std::string_view name, std::uint32_t size);
    // A deep copy holding its own song (the replacement, or the song read from `archivePath`), so it
    // needs no archive file afterwards. `archivePath` may be empty when the source has a replacement.
    static std::unique_ptr<Music> CreateCopy(const Music& source, const std::string& archivePath);

    // "MID" (compared upper-cased) marks a MIDI entry; anything else is an HMP entry.
    bool IsMidiEntry() const;
    bool HasReplacement() const { return ReplacementHmp || ReplacementMidi; }
    void FreeReplacements();

    // The entry's song data, from the replacement or the archive.
    HmpFile LoadHmp(const std::string& archivePath) const;
    MidiFile LoadMidi(const std::string& archivePath) const;
};

// True when the name's last three characters, upper-cased, are HMP, HMQ or MID.
bool IsSongEntryName(std::string_view name);
// True when they are MID.
bool IsMidiName(std::string_view name);

// Whether a recogniser tells the user why a file is not of its kind.
enum class RefusalMessage { Quiet, Shown };
// Format 0 or 1 standard MIDI file. "NAME is not a MIDI sound file" when the refusal is shown; any
// other format always reports "Only format 0 and 1 MIDI files supported".
bool IsMidiFile(const std::string& path, RefusalMessage refusal);
// At least 776 bytes, "HMIMIDIP", and no shorter than the header's file length.
// "NAME is not a HMP sound file" when the refusal is shown.
bool IsHmpFile(const std::string& path, RefusalMessage refusal);

// Reads the bytes of an archive entry, refusing a range that runs past the end of the file.
Bytes ReadEntryBytes(const std::string& archivePath, std::string_view entryName, std::uint64_t offset,
                     std::uint64_t size);

} // namespace zev

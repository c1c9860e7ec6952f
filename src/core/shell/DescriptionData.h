#pragma once
// The description data zev2.dat: a readable description and a group letter for the game's bitmaps,
// sounds and songs, plus a fallback palette. The file is seven blocks without header or gaps:
//   image count (int32 N1), image records 0 … N1 (47 bytes each),
//   sound count (int32 N2), sound records 0 … N2 (47 bytes each),
//   music count (int32 N3), music records 0 … N3 (51 bytes each),
//   palette (768 bytes of 6-bit red, green, blue).
// Record 0 of each table is the default for every name the table does not list. In the image table
// records 1 … 8 are name prefixes and records from 9 on whole names.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileIo.h"
#include "core/images/GamePaletteData.h"

namespace zev {

inline constexpr std::size_t DescRecordSize = 47;      // image and sound records
inline constexpr std::size_t MusicDescRecordSize = 51; // music records
inline constexpr std::size_t DescNameField = 9;        // 8 characters and a zero
inline constexpr std::size_t MusicDescNameField = 13;  // 12 characters and a zero
inline constexpr std::size_t DescGroupField = 2;       // one letter and a zero
inline constexpr std::size_t DescTextField = 36;       // 35 characters and a zero
inline constexpr std::int32_t ImagePrefixRecords = 8;
inline constexpr const char* DescriptionDataFileName = "zev2.dat";

// One record's text fields, as the compiler and the dump see them.
struct DescriptionEntry {
    std::string Name;
    std::string Group;
    std::string Description;
    bool operator==(const DescriptionEntry&) const = default;
};

// One table held as in the file: its count and one block with records 0 … count, compared in place.
class DescriptionTable {
public:
    // A table of record 0 alone, all fields empty.
    explicit DescriptionTable(std::size_t recordSize = DescRecordSize);
    // `block` holds exactly count + 1 records of `recordSize` bytes.
    DescriptionTable(std::size_t recordSize, std::int32_t count, Bytes block);
    // Builds the block from entries (entries[0] is record 0). FormatError when a field is too long
    // for its place in the record; `what` names the table in that message.
    static DescriptionTable FromEntries(std::size_t recordSize, const std::vector<DescriptionEntry>& entries,
                                  std::string_view what);

    std::int32_t Count() const { return RecordCount; }
    std::size_t RecordSize() const { return Size; }
    std::span<const std::uint8_t> Block() const { return Data; }

    // The text fields of record i (0 … Count): each up to its first zero byte or the field's end.
    std::string_view Name(std::int32_t i) const;
    std::string_view Group(std::int32_t i) const;
    std::string_view Description(std::int32_t i) const;
    DescriptionEntry Entry(std::int32_t i) const;
    std::vector<DescriptionEntry> Entries() const;
    // The first record from `from` on whose name is exactly `name`; 0 when there is none.
    std::int32_t FindName(std::string_view name, std::int32_t from = 1) const;

private:
    std::string_view Field(std::int32_t i, std::size_t offset, std::size_t length) const;
    std::size_t NameField() const { return Size - DescGroupField - DescTextField; }

    std::size_t Size;
    std::int32_t RecordCount = 0;
    Bytes Data;
    // Records 1 … Count by name, equal names in record order: every list lookup searches it.
    std::vector<std::int32_t> NameOrder;
};

struct DescriptionData {
    DescriptionTable Images{DescRecordSize};
    DescriptionTable Sounds{DescRecordSize};
    DescriptionTable Music{MusicDescRecordSize};
    Rgb6Table Palette{};
};

// Reads the seven blocks. A short file, a negative count or a count whose records do not fit in what
// remains of the file is a FormatError naming the block and its offset; nothing is allocated for a
// count the file cannot hold. Bytes after the palette are ignored.
DescriptionData ParseDescriptionData(std::span<const std::uint8_t> bytes, std::string_view fileName);
DescriptionData ReadDescriptionData(const std::string& path);
// The file's bytes for `data`.
Bytes SerialiseDescriptionData(const DescriptionData& data);

// Lookups over a table: the record index, 0 when the name is not listed. Names compare exactly.
// Images: whole names (records 9 …) first, then prefixes 1 … 8 in order.
std::int32_t LookupImageDesc(const DescriptionTable& table, std::string_view name);
// Sounds and songs: the first record 1 … count whose name equals the name.
std::int32_t LookupSoundDesc(const DescriptionTable& table, std::string_view name);
std::int32_t LookupMusicDesc(const DescriptionTable& table, std::string_view name);

// The tables in use (record 0 alone, empty, until InstallDescriptionData).
extern const DescriptionTable& ImageDescTable;
extern const DescriptionTable& SoundDescTable;
extern const DescriptionTable& MusicDescTable;
// Makes `data` the tables in use.
void InstallDescriptionData(DescriptionData data);
// The installed data's palette: the game palette until the game's own is loaded.
const Rgb6Table& DescriptionPalette();

std::int32_t LookupImageDesc(std::string_view name);
std::int32_t LookupSoundDesc(std::string_view name);
std::int32_t LookupMusicDesc(std::string_view name);

// Group letter ("" when the record has none) and description of a name in the tables in use.
std::string ImageGroupOf(std::string_view name);
std::string ImageDescriptionOf(std::string_view name);
std::string SoundGroupOf(std::string_view name);
std::string SoundDescriptionOf(std::string_view name);
std::string MusicGroupOf(std::string_view name);
std::string MusicDescriptionOf(std::string_view name);

// The same for a bitmap, sound or song record: anything with a `Name` (Texture, Sound, Music).
template <class T>
concept NamedResource = requires(const T& r) {
    { std::string_view(r.Name) } -> std::convertible_to<std::string_view>;
};
template <NamedResource T> std::string ImageGroupOf(const T& r) { return ImageGroupOf(std::string_view(r.Name)); }
template <NamedResource T> std::string ImageDescriptionOf(const T& r) { return ImageDescriptionOf(std::string_view(r.Name)); }
template <NamedResource T> std::string SoundGroupOf(const T& r) { return SoundGroupOf(std::string_view(r.Name)); }
template <NamedResource T> std::string SoundDescriptionOf(const T& r) { return SoundDescriptionOf(std::string_view(r.Name)); }
template <NamedResource T> std::string MusicGroupOf(const T& r) { return MusicGroupOf(std::string_view(r.Name)); }
template <NamedResource T> std::string MusicDescriptionOf(const T& r) { return MusicDescriptionOf(std::string_view(r.Name)); }

// Where zev2.dat is looked for, in order: beside the program, then the installed data folder.
std::vector<std::string> DescriptionDataCandidates(const std::string& programDir);
// The first candidate that is a regular file, or "" when there is none.
std::string LocateDescriptionData(const std::string& programDir);
// Locates, reads and installs zev2.dat. IoError naming every path looked at when none is there.
void LoadDescriptionData(const std::string& programDir);

} // namespace zev

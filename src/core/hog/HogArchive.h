#pragma once
// HOG archives ("DHF"): the signature, then entries of a 13-byte zero-padded name, a 32-bit size and
// the data, to the end of the file. In memory an archive is its entries in file order plus one
// Music per song entry (HMP, HMQ, MID), tied to its entry by equal names (exact, case-sensitive).
#include "core/base/NamedList.h"
#include "core/music/Music.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

inline constexpr std::size_t HogEntryHeaderSize = 17;
inline constexpr std::size_t HogNameField = 13;
// A song replacement held only in memory; the entry is written from the song, never from a file.
inline constexpr std::string_view DummyRepFile = "dummy";
// Data held only in memory (RepData), such as a text edited in the HOG Manager.
inline constexpr std::string_view MemoryRepFile = "memory";

class HogEntry {
public:
    std::array<char, HogNameField> NameZ{}; // as stored, zero-terminated
    std::uint32_t Size = 0;
    std::uint32_t Offset = 0; // data position in the archive last read or written; 0 for a replacement only
    std::string Name;         // the same name, at most 12 characters
    std::string RepFile;      // file replacing the data, "dummy" for a song held in memory, or empty
    std::optional<Bytes> RepData; // data replacing the entry's, held in memory (RepFile is then "memory")

    // Copies the name (cut to 12 characters) into NameZ and Name; RepFile stays empty.
    HogEntry(std::string_view name, std::uint32_t size, std::uint32_t offset);
};

// The entries in file order, and the songs, each with an index by lower-cased name.
using HogEntryList = NamedList<HogEntry>;
using SongList = NamedList<Music>;
// Songs on their way in or out of an archive (the clipboard's copies).
using SongCopies = std::vector<std::unique_ptr<Music>>;

struct HogArchive {
    HogEntryList Entries;
    SongList Songs;
};

// Reads the archive at `path` (which must pass IsHogFile). Only song headers are parsed. An entry
// header cut short, a name without terminator or a size past the end of the file is a FormatError
// naming the entry and offset.
HogArchive ReadHogArchive(const std::string& path);

// What can be read of an archive damaged part way: the entries before the first fault (with their
// songs), and the fault as ReadHogArchive would report it; an empty Fault means the whole file was read.
struct HogReading {
    HogArchive Archive;
    std::string Fault;
};
// Reads as ReadHogArchive does but stops at the first damaged entry instead of failing, so the
// entries before it can be rescued. A file that is not a HOG archive at all still fails.
HogReading ReadReadableHogEntries(const std::string& path);

// The main HOG's data part: the new lists, or nothing when `path` is not a HOG file.
std::optional<HogArchive> LoadMainHog(const std::string& path);

// The first song whose Name equals the entry's Name exactly.
Music* FindSongOfEntry(const HogEntry& entry, const SongList& songs);
// The first entry whose Name equals `name` exactly.
HogEntry* FindEntry(const HogEntryList& entries, std::string_view name);
// The palette of a PIG file: the entry named after it with ".256" in place of ".pig" (any other
// extension stays: test.dat looks for TEST.DAT.256), compared upper-cased.
HogEntry* FindPaletteEntry(const HogEntryList& entries, std::string_view pigFileName);

// Called after entry `index` (from 0) is written, when index is a multiple of 5.
using HogProgress = std::function<void(std::size_t index)>;

// Writes the archive to `target` through a scratch file: each entry from its song's in-memory
// replacement (HMP songs followed by 400 zero bytes, counted in the size), from its RepData or RepFile, or from
// `sourcePath` (empty for an archive that has no file yet) at its Offset. Only once the new file is in
// place are offsets and sizes moved to it and the replacements consumed; a failure changes nothing.
void WriteHogArchive(const std::string& target, const std::string& sourcePath, HogArchive& archive,
                     const HogProgress& progress = {});

// What WriteHogArchive(target, source, ReadHogArchive(source)) does, sooner: an archive read afresh
// is written back byte for byte, so the file is copied while its entries are read and checked, and
// put in place only once they pass. Returns the archive, its records on the new file.
// With `progress`, the copy goes in steps of 64 MB, each reported (bytes copied, file size) from
// the thread that copies; without, it is one copy.
using HogCopyProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;
HogArchive RebuildHogArchive(const std::string& source, const std::string& target,
                             const HogCopyProgress& progress = {});

} // namespace zev

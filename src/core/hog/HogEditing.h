#pragma once
// The HOG Manager's operations on an archive's lists: list lines, saving an entry to a file,
// adding or replacing an entry from a file, deleting entries. The window only calls these.
#include "core/base/Limits.h"
#include "core/hog/HogArchive.h"

#include "core/base/SourceFile.h"

#include <memory>
#include <string>
#include <vector>

namespace zev {

class HmpFile;
class MidiFile;
class Music;

// Type (the extension as written when a "." precedes the last three characters), Name, Size
// right-aligned with IntToStrTabs to 6, and "R" for an entry with a RepFile; joined by tabs.
std::string FormatHogListLine(const HogEntry& entry);

// The bytes the entry holds now: its RepData, its song's in-memory replacement for a "dummy" entry,
// its RepFile, or the archive's data at Offset.
Bytes HogEntryData(const HogEntry& entry, const SongList& songs, const std::string& archivePath);
// The first `maxBytes` of them, reading no more than that from a file.
Bytes HogEntryHead(const HogEntry& entry, const SongList& songs, const std::string& archivePath,
                   std::size_t maxBytes);
// Writes them to `target` through a scratch file.
void SaveHogEntryToFile(const HogEntry& entry, const SongList& songs, const std::string& archivePath,
                        const std::string& target);
// The same as a file the user can make again (SafeFileWriter's Relink), for saving many entries:
// an entry's bytes go straight from `archive`, opened once for them all.
void ExtractHogEntry(const HogEntry& entry, const SongList& songs, const SourceFile& archive,
                     const std::string& target);


// The entry name a file added to an archive gets: its file name in lower case. A name longer than
// 12 characters, or one that is not a plain file name, is refused (FormatError naming the file and
// the limit): cutting it would store the data under a name nobody chose.
std::string HogEntryNameOf(const std::string& chosenPath);

struct HogAddResult {
    HogEntry* Entry = nullptr;
    bool Added = false; // a new entry (else an existing one was replaced in place)
};
// A song file read as the new data of the song entry `name` (empty for other entries). It is read
// before any list changes, so a file that does not read leaves them as they were.
struct SongReplacement {
    std::unique_ptr<HmpFile> Hmp;
    std::unique_ptr<MidiFile> Midi;
    SongReplacement();
    SongReplacement(SongReplacement&&) noexcept;
    ~SongReplacement();
    explicit operator bool() const { return Hmp || Midi; }
    // Makes the file the song's replacement, with its size and length (SongSeconds).
    void MoveInto(Music& song);
};
SongReplacement ReadSongReplacement(const std::string& name, const std::string& chosenPath);
// The size a file has as an entry; IoError naming the file when an entry cannot hold it.
std::uint32_t HogEntrySizeOf(const std::string& chosenPath, std::uint64_t fileSize);

// Adds the file `chosenPath` as the entry named HogEntryNameOf(chosenPath), or replaces the first entry of
// that name. A new level entry's name (IsLevelFileName) goes to `levels` when given (a HOG document's mission). For a
// song entry the song gets a replacement loaded from the file (the song is created when missing).
HogAddResult AddOrReplaceHogEntry(HogArchive& archive, const std::string& chosenPath,
                                  std::vector<std::string>* levels = nullptr);
// The same for a file whose size the caller has just looked up (RegularFileSize): adding thousands
// of files, each is looked at once.
HogAddResult AddOrReplaceHogEntry(HogArchive& archive, const std::string& chosenPath, std::uint64_t fileSize,
                                  std::vector<std::string>* levels = nullptr);

// Whether Revert to saved can drop the entry's replacement: `saved` (the archive's entries as the
// file on disk holds them) has the entry, and it is not a song, whose replacement the song list holds.
bool CanRevertHogEntry(const HogEntry& entry, const HogEntryList& saved);
// Drops the replacement: the entry's size and data are those of `saved` again; false when
// CanRevertHogEntry says no.
bool RevertHogEntry(HogEntry& entry, const HogEntryList& saved);

// Makes `data` the entry's replacement, held in memory until the archive is written (marked "R").
void ReplaceHogEntryData(HogEntry& entry, Bytes data);

// Makes `data` the entry named `name` (found without regard to case), held in memory until the archive
// is written; a new entry goes at the end. Returns it.
HogEntry& PutHogEntryData(HogArchive& archive, std::string_view name, Bytes data);

// Deletes entry `index` with the last song of its name, and its name from `levels` (found without
// regard to case) when it is a level.
void DeleteHogEntry(HogArchive& archive, std::size_t index, std::vector<std::string>* levels = nullptr);

// Number of level entries (IsLevelFileName).
std::size_t CountLevels(const HogEntryList& entries);

} // namespace zev

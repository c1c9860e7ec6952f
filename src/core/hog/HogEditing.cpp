/*
 * Reads and changes what the entries of an archive hold, in memory. HogEntryData looks for an
 * entry's bytes in a fixed order: RepData, a song's replacement, the file named by RepFile, then
 * the archive at Offset. The functions that replace or revert an entry therefore set Size, Offset,
 * RepFile and RepData together, so that this order finds the right data. Names, sizes and song
 * files are checked before the lists change, because those checks may throw. AddOrReplaceHogEntry
 * and DeleteHogEntry also keep the songs and the level names in step with the entries.
 */
#include "core/hog/HogEditing.h"

#include "core/hog/MissionFile.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/TextFunctions.h"
#include "core/music/SongLength.h"

#include <algorithm>

namespace zev {

std::string FormatHogListLine(const HogEntry& entry)
{
    std::string type;
    const std::string& n = entry.Name;
    // The length test comes first so that size() - 4 cannot wrap. "level01.rdl" has 11 characters
    // and a dot at index 7, giving "rdl"; "a.c" is too short and leaves the column empty.
    if (n.size() >= 4 && n[n.size() - 4] == '.')
        type = n.substr(n.size() - 3);
    return type + '\t' + n + '\t' + IntToStrTabs(static_cast<long>(entry.Size), 6) + '\t' +
           (entry.RepFile.empty() ? "" : "R");
}

Bytes HogEntryData(const HogEntry& entry, const SongList& songs, const std::string& archivePath)
{
    // RepData must be tried before RepFile: ReplaceHogEntryData sets RepFile to MemoryRepFile as a
    // mark, and the read further down would take it for a path.
    if (entry.RepData)
        return *entry.RepData;
    if (entry.RepFile == DummyRepFile) {
        const Music* song = FindSongOfEntry(entry, songs);
        if (song && song->ReplacementHmp)
            return song->ReplacementHmp->ToBytes();
        if (song && song->ReplacementMidi)
            return song->ReplacementMidi->ToBytes();
        ThrowFormat(entry.Name, "the entry's song replacement is missing");
    }
    if (!entry.RepFile.empty())
        return ReadFileRange(entry.RepFile, 0, entry.Size);
    return ReadEntryBytes(archivePath, entry.Name, entry.Offset, entry.Size);
}

Bytes HogEntryHead(const HogEntry& entry, const SongList& songs, const std::string& archivePath,
                   std::size_t maxBytes)
{
    // Computed in 64 bits, so a maxBytes above the entry's size simply gives the whole entry.
    const std::uint64_t size = std::min<std::uint64_t>(entry.Size, maxBytes);
    if (entry.RepData || entry.RepFile == DummyRepFile) {
        Bytes all = HogEntryData(entry, songs, archivePath);
        // The minimum keeps resize from padding a short entry: 20 bytes with a maxBytes of 64 stay
        // 20.
        all.resize(std::min<std::size_t>(all.size(), maxBytes));
        return all;
    }
    if (!entry.RepFile.empty())
        return ReadFileRange(entry.RepFile, 0, size);
    return ReadEntryBytes(archivePath, entry.Name, entry.Offset, size);
}

void SaveHogEntryToFile(const HogEntry& entry, const SongList& songs, const std::string& archivePath,
                        const std::string& target)
{
    WriteWholeFile(target, HogEntryData(entry, songs, archivePath));
}

void ExtractHogEntry(const HogEntry& entry, const SongList& songs, const SourceFile& archive,
                     const std::string& target)
{
    // Replaced data does not lie in the archive at Offset, so it is fetched whole through
    // HogEntryData; unreplaced data is copied from the open archive without being loaded here.
    if (entry.RepData || !entry.RepFile.empty()) {
        WriteExportFile(target, HogEntryData(entry, songs, archive.Path()));
        return;
    }
    // Offset is compared first so that the subtraction cannot wrap. In an archive of 1000 bytes,
    // an entry at 900 may have up to 100 bytes; one of 200 is refused before the target is opened.
    if (entry.Offset > archive.Size() || entry.Size > archive.Size() - entry.Offset)
        ThrowFormat(FileNamePart(archive.Path()) + ": " + entry.Name,
                    "entry of " + GroupDigits(entry.Size) + " bytes runs past the end of the archive", entry.Offset);
    SafeFileWriter out(target, SafeFileWriter::Placement::Relink);
    out.CopyFrom(archive, entry.Offset, entry.Size);
    out.Commit();
}

std::size_t CountLevels(const HogEntryList& entries)
{
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return IsLevelFileName(e->Name); }));
}

std::string HogEntryNameOf(const std::string& chosenPath)
{
    const std::string fileName = FileNamePart(chosenPath);
    if (!IsPlainFileName(fileName))
        ThrowFormat(chosenPath, "this is not a plain file name, so it cannot name a HOG entry");
    if (fileName.size() > MaxHogEntryName)
        ThrowFormat(fileName, "the name has " + std::to_string(fileName.size()) +
                                  " characters, but a HOG entry name holds at most " +
                                  std::to_string(MaxHogEntryName) +
                                  " (an 8.3 name such as level01.rdl); rename the file and add it again");
    return LowerCase(fileName);
}

HogAddResult AddOrReplaceHogEntry(HogArchive& archive, const std::string& chosenPath, std::vector<std::string>* levels)
{
    HogEntryNameOf(chosenPath); // a name that cannot be one is told before the file is looked at
    const auto size = RegularFileSize(chosenPath);
    if (!size)
        ThrowIo(chosenPath, "cannot open the file");
    return AddOrReplaceHogEntry(archive, chosenPath, *size, levels);
}

// Defined here and not in the header, which only declares HmpFile and MidiFile: destroying a
// unique_ptr needs the complete type.
SongReplacement::SongReplacement() = default;
SongReplacement::SongReplacement(SongReplacement&&) noexcept = default;
SongReplacement::~SongReplacement() = default;

void SongReplacement::MoveInto(Music& song)
{
    // Size and length are read before the pointer is moved away, since Midi or Hmp is null
    // afterwards.
    if (Midi) {
        song.Size = Midi->TotalLength;
        song.LengthSeconds = SongSeconds(*Midi);
        song.ReplacementMidi = std::move(Midi);
    } else if (Hmp) {
        song.Size = Hmp->TotalLength;
        song.LengthSeconds = SongSeconds(*Hmp);
        song.ReplacementHmp = std::move(Hmp);
    }
    song.DataOffset = 0;
}

SongReplacement ReadSongReplacement(const std::string& name, const std::string& chosenPath)
{
    SongReplacement r;
    if (IsSongEntryName(name)) {
        if (IsMidiName(name))
            r.Midi = std::make_unique<MidiFile>(MidiFile::CreateFromFile(chosenPath));
        else
            r.Hmp = std::make_unique<HmpFile>(HmpFile::CreateFromFile(chosenPath));
    }
    return r;
}

std::uint32_t HogEntrySizeOf(const std::string& chosenPath, std::uint64_t fileSize)
{
    // 4294967295 bytes is the largest size accepted; one byte more would become 0 in the cast
    // below.
    if (fileSize > 0xFFFFFFFFu)
        ThrowIo(chosenPath, "the file is too large for a HOG entry");
    return static_cast<std::uint32_t>(fileSize);
}

HogAddResult AddOrReplaceHogEntry(HogArchive& archive, const std::string& chosenPath, std::uint64_t size,
                                  std::vector<std::string>* levels)
{
    // These three steps may throw, so they come before the first change to the archive: a bad
    // name, an oversized file or an unreadable song leaves the lists as they were.
    const std::string name = HogEntryNameOf(chosenPath);
    const std::uint32_t fileSize = HogEntrySizeOf(chosenPath, size);
    SongReplacement replacement = ReadSongReplacement(name, chosenPath);

    HogAddResult result;
    result.Entry = FindEntry(archive.Entries, name);
    // An existing entry is changed in place, so it keeps its position and its name, and the level
    // list needs no new line.
    if (result.Entry) {
        result.Entry->Size = fileSize;
        result.Entry->Offset = 0;
        result.Entry->RepFile = chosenPath;
        // Bytes left here would win over the new RepFile in HogEntryData.
        result.Entry->RepData.reset();
    } else {
        auto entry = std::make_unique<HogEntry>(name, fileSize, 0);
        // The pointer stays valid after the push_back below, because moving the unique_ptr does
        // not move the entry it owns.
        result.Entry = entry.get();
        archive.Entries.push_back(std::move(entry));
        result.Entry->RepFile = chosenPath;
        result.Added = true;
        if (levels && IsLevelFileName(name))
            levels->push_back(name);
    }
    if (replacement) {
        Music* song = archive.Songs.Find(name);
        if (song) {
            song->FreeReplacements();
        } else {
            auto made = std::make_unique<Music>(name);
            song = made.get();
            archive.Songs.push_back(std::move(made));
        }
        replacement.MoveInto(*song);
    }
    return result;
}

void ReplaceHogEntryData(HogEntry& entry, Bytes data)
{
    // Checked before any field is set, so data that is too large leaves the entry unchanged.
    if (data.size() > 0xFFFFFFFFu)
        ThrowFormat(entry.Name, "the data is too large for a HOG entry");
    // The size is taken while data still holds its bytes; the last line moves them out.
    entry.Size = static_cast<std::uint32_t>(data.size());
    entry.Offset = 0;
    entry.RepFile = std::string(MemoryRepFile);
    entry.RepData = std::move(data);
}

HogEntry& PutHogEntryData(HogArchive& archive, std::string_view name, Bytes data)
{
    if (name.size() > MaxHogEntryName)
        ThrowFormat(name, "the name is longer than a HOG entry holds (12 characters)");
    if (HogEntry* same = archive.Entries.FindNoCase(name)) {
        ReplaceHogEntryData(*same, std::move(data));
        return *same;
    }
    // The new entry is filled before it joins the list, so a refusal by ReplaceHogEntryData leaves
    // no empty entry behind.
    auto entry = std::make_unique<HogEntry>(name, 0, 0);
    ReplaceHogEntryData(*entry, std::move(data));
    HogEntry& added = *entry;
    archive.Entries.push_back(std::move(entry));
    return added;
}

void DeleteHogEntry(HogArchive& archive, std::size_t index, std::vector<std::string>* levels)
{
    if (index >= archive.Entries.size())
        return;
    const HogEntryList& entries = archive.Entries;
    // A copy, because the erase below destroys the entry while its name is still needed for the
    // song and the level list.
    const std::string name = entries[index]->Name;
    archive.Entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    // The last song of the name goes with it.
    if (const Music* song = archive.Songs.FindLast(name))
        archive.Songs.Remove(song);
    if (levels && IsLevelFileName(name)) {
        auto it = std::find_if(levels->begin(), levels->end(),
                               [&](const std::string& l) { return EqualsNoCase(l, name); });
        // Removes the first match only; a second line with the same name stays.
        if (it != levels->end())
            levels->erase(it);
    }
}

bool CanRevertHogEntry(const HogEntry& entry, const HogEntryList& saved)
{
    // FindEntry is part of the test so that RevertHogEntry can use its result without checking for
    // null.
    return !entry.RepFile.empty() && entry.RepFile != "dummy" && FindEntry(saved, entry.Name) != nullptr;
}

bool RevertHogEntry(HogEntry& entry, const HogEntryList& saved)
{
    if (!CanRevertHogEntry(entry, saved))
        return false;
    const HogEntry& old = *FindEntry(saved, entry.Name);
    entry.Size = old.Size;
    entry.Offset = old.Offset;
    // With both RepFile and RepData emptied, HogEntryData falls through to the archive at the
    // restored Offset.
    entry.RepFile.clear();
    entry.RepData.reset();
    return true;
}

} // namespace zev

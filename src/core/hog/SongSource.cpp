/*
 * Loads a song from a plain file or an archive entry and gives it out as MIDI bytes. LoadSong asks
 * SplitHogEntryPath which of the two a string means, reads the bytes and hands them to
 * SongFromBytes, which picks the parser by the data and sets either Hmp or Mid. SongAsMidi relies
 * on that: without Hmp it uses Mid unchecked.
 */
#include "core/hog/SongSource.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/music/HmpToMidi.h"
#include "core/music/SongLength.h"

#include <cstring>

namespace zev {

std::optional<std::pair<std::string, std::string>> SplitHogEntryPath(const std::string& where)
{
    // Splitting at the last colon keeps a drive letter with the archive: "C:\a.hog:x.hmp" gives
    // "C:\a.hog" and "x.hmp".
    const auto colon = where.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == where.size())
        return std::nullopt;
    std::string archive = where.substr(0, colon);
    // An existing file of the whole name wins, even when the part before the colon is a HOG file.
    if (IsRegularFile(where) || !IsHogFile(archive))
        return std::nullopt;
    return std::make_pair(std::move(archive), where.substr(colon + 1));
}

LoadedSong LoadSong(const std::string& where)
{
    LoadedSong song;
    Bytes data;
    std::uint64_t base = 0;
    std::string label;
    if (auto split = SplitHogEntryPath(where)) {
        const auto& [archivePath, entryName] = *split;
        const HogArchive archive = ReadHogArchive(archivePath);
        const HogEntry* entry = FindEntry(archive.Entries, entryName);
        // Where several names differ only in case, the first in archive order is taken.
        if (!entry)
            for (const auto& e : archive.Entries)
                if (EqualsNoCase(e->Name, entryName)) {
                    entry = e.get();
                    break;
                }
        if (!entry)
            ThrowFormat(FileNamePart(archivePath), "no entry named \"" + entryName + "\"");
        data = ReadEntryBytes(archivePath, entry->Name, entry->Offset, entry->Size);
        base = entry->Offset;
        song.Name = entry->Name;
        label = FileNamePart(archivePath) + ": " + entry->Name;
    } else {
        data = ReadWholeFile(where);
        song.Name = FileNamePart(where);
        label = song.Name;
    }
    // `label` is a string of its own, so moving the name out here leaves the message text whole.
    return SongFromBytes(data, std::move(song.Name), label, base);
}

LoadedSong SongFromBytes(const Bytes& data, std::string name, const std::string& label, std::uint64_t base)
{
    LoadedSong song;
    song.Name = std::move(name);
    if (const FileKind kind = SniffFileKind(data); kind == FileKind::Hmp) {
        song.Hmp = std::make_unique<HmpFile>(HmpFile::FromBytes(data, label, base));
        song.LengthSeconds = SongSeconds(*song.Hmp);
    } else if (kind == FileKind::Midi) {
        song.Mid = std::make_unique<MidiFile>(MidiFile::FromBytes(data, label, base));
        song.LengthSeconds = song.Mid->SongLength;
    } else {
        ThrowFormat(label, "not a song: neither an HMP (\"HMIMIDIP\") nor a MIDI file (\"MThd\")");
    }
    return song;
}

Bytes SongAsMidi(const LoadedSong& song, std::string_view text)
{
    if (song.Hmp)
        return HmpToMidiBytes(text, *song.Hmp);
    return song.Mid->ToBytes();
}

} // namespace zev

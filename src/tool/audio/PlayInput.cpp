/*
 * Turns what a user typed for a sound or song into bytes ready to play: a WAV image or a MIDI
 * song, plus a name for messages. LoadPlayInput first tries the text as a file, then as FILE:NAME,
 * where the container's first bytes choose the helper that looks the item up. The helpers end in
 * FromBytes, which sniffs the data and converts HMP to MIDI, except for a HOG entry already parsed
 * as a song. Nothing is kept between calls, and failures leave as exceptions.
 */
#include "tool/audio/PlayInput.h"

#include "core/base/Error.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/music/HmpFile.h"
#include "core/music/HmpToMidi.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"
#include "core/sounds/Wav.h"
#include "tool/ToolSupport.h"

#include <cstdio>

namespace zev::tool {

namespace {

// The text the Music Manager gives songs it writes for its player.
constexpr const char* SongText = "ZEV 1.02";

// WAV, MIDI or HMP bytes, whatever held them.
PlayInput FromBytes(Bytes data, const std::string& name)
{
    PlayInput in;
    in.Name = name;
    // The content decides, not the file extension, so a song with an odd name still loads.
    switch (SniffFileKind(data)) {
    case FileKind::Wave:
        in.What = PlayInput::Kind::Wave;
        in.Data = std::move(data);
        break;
    case FileKind::Midi:
        in.What = PlayInput::Kind::Song;
        in.Data = std::move(data);
        break;
    case FileKind::Hmp:
        in.What = PlayInput::Kind::Song;
        // Callers know just two kinds, waves and MIDI songs, so HMP is converted here and is not a
        // kind of its own.
        in.Data = HmpToMidiBytes(SongText, HmpFile::FromBytes(data, name));
        break;
    default:
        ThrowFormat(name, "neither a WAV file, a MIDI song nor an HMP song");
    }
    return in;
}

// Exact first, as the game compares names; then without regard to case, for typing convenience.
template <typename List, typename Name>
auto FindByName(const List& list, const std::string& wanted, Name nameOf) -> decltype(list.front().get())
{
    // Two full passes, so an exact match late in the list beats an inexact one before it: looking
    // for "game01.hmp" in "GAME01.HMP", "game01.hmp" gives the second. The pointer returned
    // belongs to the list and is valid as long as the list is; null means no match.
    for (const auto& item : list)
        if (nameOf(*item) == wanted)
            return item.get();
    for (const auto& item : list)
        if (EqualsNoCase(nameOf(*item), wanted))
            return item.get();
    return nullptr;
}

PlayInput FromHogEntry(const std::string& archive, const std::string& entryName)
{
    const HogArchive hog = ReadHogArchive(archive);
    const HogEntry* entry = FindByName(hog.Entries, entryName, [](const HogEntry& e) { return e.Name; });
    if (entry == nullptr)
        ThrowFormat(archive, "no entry named " + entryName);
    // Uses the entry's own spelling, which may differ in case from what was typed.
    const std::string name = archive + ":" + entry->Name;
    // An entry that the archive reader has already parsed as a song is turned into MIDI from
    // there; other entries are read raw and sniffed.
    if (const Music* song = FindSongOfEntry(*entry, hog.Songs)) {
        PlayInput in;
        in.What = PlayInput::Kind::Song;
        in.Name = name;
        in.Data = MusicAsMidiBytes(*song, archive);
        return in;
    }
    return FromBytes(ReadEntryBytes(archive, entry->Name, entry->Offset, entry->Size), name);
}

// The rate index of a sound file from the end of its name: "…11" is the 11 kHz member.
int RateIndexOfPath(const std::string& path) { return EqualsNoCase(RightStr(path, 2), "11") ? 1 : 2; }

PlayInput FromSoundFile(const std::string& path, const std::string& soundName, std::optional<int> rate)
{
    // Index 1 stands for 11 kHz and 2 for 22 kHz. A path that does not end in "11" counts as 22
    // kHz.
    const int fileIndex = RateIndexOfPath(path);
    // Without --rate the file named is the one used. With --rate 11 and "descent2.s22", wanted is
    // 1 and fileIndex 2, so the lookup moves to the partner file.
    const int wanted = rate ? (*rate == 11 ? 1 : 2) : fileIndex;
    std::string file = path;
    if (wanted != fileIndex) {
        // The other member of the pair, named like the game's: "descent2.s22" and "descent2.s11".
        file = path.substr(0, path.size() - 2) + (wanted == 1 ? "11" : "22");
        if (!IsRegularFile(file))
            ThrowIo(file, "the " + std::string(wanted == 1 ? "11" : "22") + " kHz partner of " + path +
                              " is not there");
    }
    const SoundDirectory dir = ReadSoundDirectory(file);
    const Sound* sound = FindByName(dir.Sounds, soundName, [](const Sound& s) { return s.Name; });
    if (sound == nullptr)
        ThrowFormat(file, "no sound named " + soundName);
    return FromBytes(BuildWavImage(SoundSource{file, dir.DataStart}, wanted, *sound), file + ":" + sound->Name);
}

PlayInput FromPatchFile(const std::string& path, const std::string& soundName, std::optional<int> rate)
{
    // A patch file holds both rates in one file, so the rate picks a list inside it, not another
    // file. Without --rate it is the 22 kHz list.
    const int index = rate && *rate == 11 ? 1 : 2;
    const PatchDirectory dir = ReadPatchDirectory(path);
    const Sound* sound = FindByName(dir.Sounds[static_cast<std::size_t>(index)], soundName,
                                     [](const Sound& s) { return s.Name; });
    if (sound == nullptr)
        ThrowFormat(path, "no sound named " + soundName);
    return FromBytes(BuildWavImage(SoundSource{path, dir.DataStart}, index, *sound), path + ":" + sound->Name);
}

} // namespace

// An absent option gives nullopt, which leaves the choice to the source. The text is compared
// whole, so "11.0" is refused.
std::optional<int> ParseRateOption(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    if (*value == "11")
        return 11;
    if (*value == "22")
        return 22;
    throw UsageError("--rate takes 11 or 22");
}

// Cuts off, does not round: 83456 ms gives 1 minute, 83 % 60 = 23 seconds and 8345 % 100 = 45
// hundredths. Negative times show as 0:00.00, and the largest 64-bit value still fits the buffer.
std::string FormatMinutes(std::int64_t ms)
{
    if (ms < 0)
        ms = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 10 % 100));
    return text;
}

PlayInput LoadPlayInput(const std::string& spec, std::optional<int> rate)
{
    // A file of that name wins over FILE:NAME, so names with colons still open.
    if (!IsRegularFile(spec)) {
        // Splits at the last colon, so the path may hold colons itself: "a:b.hog:x" is the entry
        // "x" of "a:b.hog".
        const auto colon = spec.rfind(':');
        // Both sides must be non-empty and the left one an existing file. Otherwise the text is
        // read as a plain path below, and an error there is about the text as typed.
        if (colon != std::string::npos && colon > 0 && colon + 1 < spec.size() && IsRegularFile(spec.substr(0, colon))) {
            const std::string file = spec.substr(0, colon);
            const std::string item = spec.substr(colon + 1);
            // Four bytes are enough to tell the containers apart, so a large archive is not read
            // whole just to find its kind.
            switch (SniffFileKind(ReadFileHead(file, 4))) {
            case FileKind::Hog: return FromHogEntry(file, item);
            case FileKind::Sounds: return FromSoundFile(file, item, rate);
            case FileKind::Patch: return FromPatchFile(file, item, rate);
            default: ThrowFormat(file, "not a HOG archive, a sound file or a ZEV patch file");
            }
        }
    }
    Bytes data = ReadWholeFile(spec);
    // A container named without an item has no single sound to play, so the error shows the form
    // to type.
    if (const FileKind kind = SniffFileKind(data);
        kind == FileKind::Hog || kind == FileKind::Sounds || kind == FileKind::Patch)
        ThrowFormat(spec, "holds many resources; name one as " + spec + ":NAME");
    return FromBytes(std::move(data), spec);
}

} // namespace zev::tool

#include "core/hog/MusicEditing.h"

#include "core/base/Messages.h"
#include "core/base/TextFunctions.h"
#include "core/music/MidiToHmp.h"

#include <algorithm>
#include <set>

namespace zev {

namespace {

// The directory entry of a song: the last one of its name.
HogEntry* LastEntryNamed(const HogEntryList& entries, std::string_view name) { return entries.FindLast(name); }

} // namespace

std::string FormatSongLength(std::uint32_t seconds)
{
    return FormatTime(std::uint64_t{seconds} * 100, TimeDigits::Seconds);
}

std::string FormatPlayTime(std::uint64_t milliseconds)
{
    return FormatSongLength(static_cast<std::uint32_t>(milliseconds / 1000));
}

std::string MusicListLine(const Music& music, std::string_view description)
{
    return std::string(description) + '\t' + FormatSongLength(music.LengthSeconds) + '\t' + music.Name + '\t' +
           (music.HasReplacement() ? "R" : "");
}

std::string ProposedSongFileName(std::string_view name, std::string_view extension)
{
    return LeftStr(name, name.size() >= 4 ? name.size() - 4 : 0) + std::string(extension);
}

std::vector<std::string> ProposedSongFileNames(const std::vector<const Music*>& songs, std::string_view extension)
{
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const Music* s : songs) {
        std::string name = ProposedSongFileName(s->Name, extension);
        if (taken.contains(LowerCase(name)))
            name = s->Name + std::string(extension);
        for (int n = 2; taken.contains(LowerCase(name)); ++n)
            name = s->Name + "-" + std::to_string(n) + std::string(extension);
        taken.insert(LowerCase(name));
        names.push_back(std::move(name));
    }
    return names;
}

bool ReplaceSongFromFile(HogArchive& archive, Music& music, const std::string& chosenPath)
{
    const bool midi = IsMidiFile(chosenPath, RefusalMessage::Quiet);
    if (!midi && !IsHmpFile(chosenPath, RefusalMessage::Quiet)) {
        ReportMessage(MsgKind::Information, chosenPath + " is not a music file");
        return false;
    }
    ReplaceMusicFromFile(music, chosenPath, midi);
    if (HogEntry* e = LastEntryNamed(archive.Entries, music.Name)) {
        e->Size = music.Size;
        e->Offset = 0;
        e->RepFile = std::string(DummyRepFile);
    }
    return true;
}

void ApplyVolumeAdjustedSong(HogArchive& archive, Music& music, std::unique_ptr<HmpFile> song)
{
    if (!song)
        return;
    music.Size = song->TotalLength;
    music.LengthSeconds = static_cast<std::uint32_t>(song->PlayingTime());
    music.DataOffset = 0;
    music.ReplacementHmp = std::move(song);
    if (HogEntry* e = LastEntryNamed(archive.Entries, music.Name)) {
        e->Offset = 0;
        e->RepFile = std::string(DummyRepFile);
    }
}

std::vector<std::unique_ptr<Music>> CopySongs(const std::vector<const Music*>& songs, const std::string& archivePath)
{
    std::vector<std::unique_ptr<Music>> out;
    for (const Music* s : songs)
        out.push_back(Music::CreateCopy(*s, archivePath));
    return out;
}

void PasteSongs(HogArchive& archive, const std::vector<std::unique_ptr<Music>>& clip)
{
    for (const auto& c : clip) {
        auto copy = Music::CreateCopy(*c, {});
        archive.Entries.Remove(archive.Entries.Find(copy->Name));
        archive.Songs.Remove(archive.Songs.Find(copy->Name));
        auto entry = std::make_unique<HogEntry>(copy->Name, copy->Size, 0);
        entry->NameZ = copy->NameZ;
        entry->RepFile = std::string(DummyRepFile);
        archive.Entries.push_back(std::move(entry));
        archive.Songs.push_back(std::move(copy));
    }
}

void DeleteSongs(HogArchive& archive, const std::vector<const Music*>& songs)
{
    for (auto it = songs.rbegin(); it != songs.rend(); ++it) {
        const SongList& list = archive.Songs;
        const auto s = std::find_if(list.begin(), list.end(), [&](const auto& x) { return x.get() == *it; });
        if (s == list.end())
            continue;
        archive.Entries.Remove(archive.Entries.FindLast((*s)->Name));
        archive.Songs.erase(s);
    }
}

} // namespace zev

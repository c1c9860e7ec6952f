/*
 * Replaces, pastes, deletes and reverts the songs of a HOG archive, and makes the texts and file
 * names shown for them. A song lives in two places, a record in Songs and a directory entry
 * matched by name, and the edits keep the two in step. An entry whose song data is held in memory
 * gets offset 0 and DummyRepFile. Replacing and volume adjustment come in two forms: one alters
 * the records in place, the other prepares new ones and hands them to ArchiveChanges. Pasting and
 * deleting always go through ArchiveChanges, with a temporary one when the caller gives none.
 */
#include "core/hog/MusicEditing.h"

#include "core/base/Messages.h"
#include "core/base/TextFunctions.h"
#include "core/music/MidiToHmp.h"
#include "core/music/SongLength.h"

#include <algorithm>
#include <limits>
#include <set>

namespace zev {

namespace {

// The directory entry of a song: the last one of its name.
HogEntry* LastEntryNamed(const HogEntryList& entries, std::string_view name) { return entries.FindLast(name); }

} // namespace

std::string FormatSongLength(std::uint64_t seconds)
{
    // FormatTime is given hundredths of a second, so 75 seconds are passed as 7500. The cap keeps
    // the multiplication from overflowing for huge values.
    return FormatTime(std::min(seconds, std::numeric_limits<std::uint64_t>::max() / 100) * 100, TimeDigits::Seconds);
}

// The division drops the fraction: 1999 milliseconds show as 1 second.
std::string FormatPlayTime(std::uint64_t milliseconds) { return FormatSongLength(milliseconds / 1000); }

std::string MusicListLine(const Music& music, std::string_view description)
{
    return std::string(description) + '\t' + FormatSongLength(music.LengthSeconds) + '\t' + music.Name + '\t' +
           (music.HasReplacement() ? "R" : "");
}

std::string ProposedSongFileName(std::string_view name, std::string_view extension)
{
    // Cuts the last four characters whatever they are: "game01.hmp" with ".mid" gives
    // "game01.mid". A shorter name leaves just the extension.
    return LeftStr(name, name.size() >= 4 ? name.size() - 4 : 0) + std::string(extension);
}

// Names are kept distinct without regard to case, in three steps. For "game01.hmp", "game01.hmq"
// and "GAME01.hmq" with ".mid" the results are "game01.mid", "game01.hmq.mid" and
// "GAME01.hmq-2.mid", so a name depends on the songs listed before it.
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

namespace {

// The song's record without its replacement, to be given a new one.
std::unique_ptr<Music> BareCopy(const Music& music)
{
    auto copy = std::make_unique<Music>();
    copy->NameZ = music.NameZ;
    copy->Size = music.Size;
    copy->LengthSeconds = music.LengthSeconds;
    copy->DataOffset = music.DataOffset;
    copy->Name = music.Name;
    copy->Reserved = music.Reserved;
    return copy;
}

// Finds a record by its address, not its name, and returns the list's size when it is not there.
// Callers that have not just looked the record up in the same list must check for that.
template <class List> std::size_t PositionOf(const List& list, const typename List::value_type::element_type* record)
{
    const auto it = std::find_if(list.begin(), list.end(), [record](const auto& r) { return r.get() == record; });
    return static_cast<std::size_t>(it - list.begin());
}

// `made` takes the place of `music`, and the song's directory entry says that its data is in memory.
void PutSong(HogArchive& archive, const Music& music, std::unique_ptr<Music> made, bool keepSize,
             ArchiveChanges& changes)
{
    if (const HogEntry* e = LastEntryNamed(archive.Entries, music.Name)) {
        // A copy is changed and then put in place of the old entry, which itself stays unaltered.
        // With `keepSize` the entry keeps the size it had, whatever the new record says.
        auto entry = std::make_unique<HogEntry>(*e);
        if (!keepSize)
            entry->Size = made->Size;
        entry->Offset = 0;
        entry->RepFile = std::string(DummyRepFile);
        changes.Entries.Put(archive.Entries, PositionOf(archive.Entries, e), std::move(entry));
    }
    // Comes last because `music` is a record of this list: its name and address are needed up to
    // here, and the reference should not be used afterwards.
    changes.Songs.Put(archive.Songs, PositionOf(archive.Songs, &music), std::move(made));
}

} // namespace

bool ReplaceSongFromFile(HogArchive& archive, Music& music, const std::string& chosenPath)
{
    // Both tests are quiet, since an HMP file failing the MIDI test is normal; one message is
    // reported when both refuse the file.
    const bool midi = IsMidiFile(chosenPath, RefusalMessage::Quiet);
    if (!midi && !IsHmpFile(chosenPath, RefusalMessage::Quiet)) {
        ReportMessage(MsgKind::Information, chosenPath + " is not a music file");
        return false;
    }
    ReplaceMusicFromFile(music, chosenPath, midi);
    // The entry takes its size from the record, so this has to follow the replacement. A song
    // without an entry is still replaced.
    if (HogEntry* e = LastEntryNamed(archive.Entries, music.Name)) {
        e->Size = music.Size;
        e->Offset = 0;
        e->RepFile = std::string(DummyRepFile);
    }
    return true;
}

bool ReplaceSongFromFile(HogArchive& archive, const Music& music, const std::string& chosenPath,
                         ArchiveChanges& changes)
{
    const bool midi = IsMidiFile(chosenPath, RefusalMessage::Quiet);
    if (!midi && !IsHmpFile(chosenPath, RefusalMessage::Quiet)) {
        ReportMessage(MsgKind::Information, chosenPath + " is not a music file");
        return false;
    }
    // The file is loaded into a separate record, so a load that throws leaves the archive
    // untouched.
    std::unique_ptr<Music> made = BareCopy(music);
    ReplaceMusicFromFile(*made, chosenPath, midi);
    PutSong(archive, music, std::move(made), false, changes);
    return true;
}

void ApplyVolumeAdjustedSong(HogArchive& archive, Music& music, std::unique_ptr<HmpFile> song)
{
    if (!song)
        return;
    // The size and the length are read before the move below, after which `song` is null. The
    // directory entry's size is left alone, as in the form that records changes.
    music.Size = song->TotalLength;
    music.LengthSeconds = SongSeconds(*song);
    music.DataOffset = 0;
    music.ReplacementHmp = std::move(song);
    if (HogEntry* e = LastEntryNamed(archive.Entries, music.Name)) {
        e->Offset = 0;
        e->RepFile = std::string(DummyRepFile);
    }
}

void ApplyVolumeAdjustedSong(HogArchive& archive, const Music& music, std::unique_ptr<HmpFile> song,
                             ArchiveChanges& changes)
{
    if (!song)
        return;
    std::unique_ptr<Music> made = BareCopy(music);
    made->Size = song->TotalLength;
    made->LengthSeconds = SongSeconds(*song);
    made->DataOffset = 0;
    made->ReplacementHmp = std::move(song);
    PutSong(archive, music, std::move(made), true, changes);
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
    ArchiveChanges changes;
    PasteSongs(archive, clip, changes);
}

void PasteSongs(HogArchive& archive, const std::vector<std::unique_ptr<Music>>& clip, ArchiveChanges& changes)
{
    for (const auto& c : clip) {
        // The clip keeps its own songs, so it can be pasted more than once.
        auto copy = Music::CreateCopy(*c, {});
        // A song already present under the name gives way to the pasted one, which goes to the end
        // of both lists instead of taking the old position.
        if (const HogEntry* e = archive.Entries.Find(copy->Name))
            changes.Entries.Remove(archive.Entries, PositionOf(archive.Entries, e));
        if (const Music* m = archive.Songs.Find(copy->Name))
            changes.Songs.Remove(archive.Songs, PositionOf(archive.Songs, m));
        // Built from the copy before the copy is moved into the song list.
        auto entry = std::make_unique<HogEntry>(copy->Name, copy->Size, 0);
        entry->NameZ = copy->NameZ;
        entry->RepFile = std::string(DummyRepFile);
        changes.Entries.Append(archive.Entries, std::move(entry));
        changes.Songs.Append(archive.Songs, std::move(copy));
    }
}

void DeleteSongs(HogArchive& archive, const std::vector<const Music*>& songs)
{
    ArchiveChanges changes;
    DeleteSongs(archive, songs, changes);
}

void DeleteSongs(HogArchive& archive, const std::vector<const Music*>& songs, ArchiveChanges& changes)
{
    for (auto it = songs.rbegin(); it != songs.rend(); ++it) {
        const SongList& list = archive.Songs;
        const std::size_t at = PositionOf(list, *it);
        // A song that is not in the list, such as one given twice and already removed, is passed
        // over. PositionOf compares addresses and does not read the record.
        if (at == list.size())
            continue;
        // The entry goes first, because it is found through the name held by the song record.
        if (const HogEntry* e = archive.Entries.FindLast(list[at]->Name))
            changes.Entries.Remove(archive.Entries, PositionOf(archive.Entries, e));
        changes.Songs.Remove(archive.Songs, at);
    }
}

// Takes the song's record out of `saved` and puts it back in place of the edited one, so `saved`
// is used up for this song; the directory entry is copied and stays there.
bool RevertSong(HogArchive& archive, const Music& music, HogArchive& saved, ArchiveChanges& changes)
{
    Music* const back = saved.Songs.Find(music.Name);
    const HogEntry* const backEntry = saved.Entries.FindLast(music.Name);
    const HogEntry* const entry = archive.Entries.FindLast(music.Name);
    // All conditions are checked before anything is moved, so a false result leaves both archives
    // as they were.
    if (!music.HasReplacement() || !back || !backEntry || !entry)
        return false;
    const std::size_t at = PositionOf(saved.Songs, back);
    std::unique_ptr<Music> song = std::move(saved.Songs[at]);
    // The move leaves a null pointer in the list, which later searches by name would run into.
    saved.Songs.erase(saved.Songs.begin() + static_cast<std::ptrdiff_t>(at));
    changes.Entries.Put(archive.Entries, PositionOf(archive.Entries, entry), std::make_unique<HogEntry>(*backEntry));
    changes.Songs.Put(archive.Songs, PositionOf(archive.Songs, &music), std::move(song));
    return true;
}

} // namespace zev

/*
 * Carries out changes to an archive's entries, songs and mission details as a list of steps that
 * reverse themselves. The step methods build a Step and hand it to Do, which runs it through
 * Toggle and then keeps it; larger edits such as AddOrReplace and PasteSong chain those methods.
 * Toggle exchanges what a step holds with what the archive holds, so the same call does, undoes
 * and redoes it. No flag tells which side is in the archive, so Undo and Redo must alternate, Undo
 * first. TakeInHeldData has to run before the archive file is overwritten, while the held offsets
 * still lead to their data.
 */
#include "core/hog/HogArchiveEdit.h"

#include "core/base/Error.h"
#include "core/base/TextFunctions.h"
#include "core/music/HmpFile.h"
#include "core/music/MidFile.h"

#include <algorithm>
#include <utility>

namespace zev {

// What decides which fields count: Entry for EntrySlot and EntryRecord, Song for SongSlot and
// SongRecord, Name for the two renames, To for EntryMove, Details for MissionDetails. Index is a
// place in the entry list or the song list, depending on the kind.
struct HogArchiveEdit::Step {
    enum class Kind { EntrySlot, EntryRecord, EntryName, EntryMove, SongSlot, SongRecord, SongName, MissionDetails };
    Step(Kind what, std::size_t index) : What(what), Index(index) {}
    Step& With(std::unique_ptr<HogEntry> entry) { Entry = std::move(entry); return *this; }
    Step& With(std::unique_ptr<Music> song) { Song = std::move(song); return *this; }
    Kind What;
    std::size_t Index = 0;
    std::size_t To = 0; // a move's other place
    // What the step holds while its other side is in the archive: an entry or song out of the list
    // (a slot step whose record is in the list holds nothing), the record swapped out, the details.
    std::unique_ptr<HogEntry> Entry;
    std::unique_ptr<Music> Song;
    std::unique_ptr<MissionFile> Details;
    std::string Name;
};

namespace {

// An entry's record without the data it holds in memory (about to be replaced anyway).
HogEntry WithoutData(const HogEntry& entry)
{
    HogEntry copy(entry.Name, entry.Size, entry.Offset);
    // Copied as stored, because the constructor fills NameZ afresh from the name and would drop
    // anything kept behind the terminator.
    copy.NameZ = entry.NameZ;
    copy.RepFile = entry.RepFile;
    return copy;
}

// A capacity up to 15 is taken to fit inside the string object, whose own size the callers already
// count: capacity 12 costs 0, capacity 31 costs 31.
std::size_t StringCost(const std::string& s) { return s.capacity() > 15 ? s.capacity() : 0; }

std::size_t EntryCost(const HogEntry& e)
{
    return sizeof(HogEntry) + StringCost(e.Name) + StringCost(e.RepFile) + (e.RepData ? e.RepData->capacity() : 0);
}

std::size_t SongCost(const Music& m)
{
    // An estimate: a held song counts as its object plus its TotalLength, without walking its
    // contents.
    std::size_t total = sizeof(Music) + StringCost(m.Name);
    if (m.ReplacementHmp)
        total += sizeof(HmpFile) + m.ReplacementHmp->TotalLength;
    if (m.ReplacementMidi)
        total += sizeof(MidiFile) + m.ReplacementMidi->TotalLength;
    return total;
}

std::size_t MissionCost(const MissionFile& m)
{
    std::size_t total = sizeof(MissionFile);
    for (const auto* lines : {&m.Levels, &m.SecretLines, &m.Comments, &m.KeyLines})
        for (const std::string& line : *lines)
            total += sizeof(std::string) + StringCost(line);
    return total;
}

// A song record with the entry's name and no data of its own yet.
std::unique_ptr<Music> BareSong(const Music& like)
{
    auto song = std::make_unique<Music>(like.Name);
    song->NameZ = like.NameZ;
    song->Reserved = like.Reserved;
    return song;
}

// The stored, zero-padded form of a name.
void SetNameField(std::array<char, HogNameField>& field, const std::string& name)
{
    // Cleared first so a shorter name leaves nothing of a longer one behind. At most 12 of the 13
    // bytes are filled, so the last stays zero as terminator.
    field = {};
    std::copy_n(name.begin(), std::min(name.size(), field.size() - 1), field.begin());
}

} // namespace

std::size_t IndexOfEntry(const HogEntryList& entries, const HogEntry* entry)
{
    // Compares addresses, not names, so entries with equal names are told apart. The size returned
    // for a miss is a place Toggle takes nothing from.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].get() == entry)
            return i;
    return entries.size();
}

std::size_t IndexOfSong(const SongList& songs, const Music* song)
{
    for (std::size_t i = 0; i < songs.size(); ++i)
        if (songs[i].get() == song)
            return i;
    return songs.size();
}

HogArchiveEdit::HogArchiveEdit(HogArchive& archive, MissionFile* mission) : Target(&archive), TargetMission(mission) {}
// Defaulted here and not in the header, because the vector of steps can only be moved or destroyed
// where Step is a complete type.
HogArchiveEdit::HogArchiveEdit(HogArchiveEdit&&) noexcept = default;
HogArchiveEdit::~HogArchiveEdit() = default;

void HogArchiveEdit::Toggle(Step& step)
{
    HogEntryList& entries = Target->Entries;
    SongList& songs = Target->Songs;
    // A place past the end (the archive changed behind the edit's back) puts the record at the end
    // and takes nothing, rather than reach outside the list.
    switch (step.What) {
    // Whether the step holds an entry decides the direction: with one it inserts, without one it
    // takes. After either, the step is in the opposite state, ready for the way back.
    case Step::Kind::EntrySlot:
        if (step.Entry)
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(step.Index, entries.size())),
                           std::move(step.Entry));
        else if (step.Index < entries.size())
            step.Entry = entries.TakeAt(step.Index);
        break;
    case Step::Kind::EntryRecord:
        // Swaps the contents, not the pointers, so the HogEntry object in the list keeps its
        // address and pointers to it stay good.
        if (step.Index < entries.size())
            std::swap(*entries[step.Index], *step.Entry);
        break;
    case Step::Kind::EntryName:
        if (step.Index < entries.size()) {
            HogEntry& entry = *entries[step.Index];
            // Only the name is exchanged; NameZ is rebuilt from whichever name is now in the
            // entry, so the two agree in both directions.
            std::swap(entry.Name, step.Name);
            SetNameField(entry.NameZ, entry.Name);
        }
        break;
    case Step::Kind::EntryMove:
        if (step.Index < entries.size()) {
            // To is the place after the entry has been taken out. Moving 1 to 3 in A B C D takes
            // B, leaving A C D, and inserts it at 3: A C D B. Index and To then trade places, so
            // the next run takes from 3 and inserts at 1.
            std::unique_ptr<HogEntry> moving = entries.TakeAt(step.Index);
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(step.To, entries.size())),
                           std::move(moving));
            std::swap(step.Index, step.To);
        }
        break;
    case Step::Kind::SongSlot:
        if (step.Song)
            songs.insert(songs.begin() + static_cast<std::ptrdiff_t>(std::min(step.Index, songs.size())),
                         std::move(step.Song));
        else if (step.Index < songs.size())
            step.Song = songs.TakeAt(step.Index);
        break;
    case Step::Kind::SongRecord:
        if (step.Index < songs.size())
            std::swap(songs[step.Index], step.Song);
        break;
    case Step::Kind::SongName:
        if (step.Index < songs.size()) {
            Music& song = *songs[step.Index];
            std::swap(song.Name, step.Name);
            SetNameField(song.NameZ, song.Name);
        }
        break;
    case Step::Kind::MissionDetails:
        if (TargetMission) {
            // The whole details are swapped and then the file names are swapped back, so the
            // mission keeps its own MsnFileName both ways.
            std::swap(*TargetMission, *step.Details);
            std::swap(TargetMission->MsnFileName, step.Details->MsnFileName);
        }
        break;
    }
}

void HogArchiveEdit::Do(Step step)
{
    // Run before it is stored, so each kept step already holds the side that is out of the
    // archive.
    Toggle(step);
    Steps.push_back(std::move(step));
}

void HogArchiveEdit::InsertEntry(std::size_t index, std::unique_ptr<HogEntry> entry)
{
    // The entry must not be null, or the slot step would take an entry out instead. With returns a
    // reference to the temporary, hence the outer move: a Step owns its parts and can't be copied.
    Do(std::move(Step(Step::Kind::EntrySlot, index).With(std::move(entry))));
}

void HogArchiveEdit::RemoveEntry(std::size_t index) { Do(Step(Step::Kind::EntrySlot, index)); }

void HogArchiveEdit::SetEntry(std::size_t index, HogEntry value)
{
    Do(std::move(Step(Step::Kind::EntryRecord, index).With(std::make_unique<HogEntry>(std::move(value)))));
}

void HogArchiveEdit::MoveEntry(std::size_t from, std::size_t to)
{
    const std::size_t count = Target->Entries.size();
    // An empty list leaves at the first test, before count - 1 could wrap. In a list of 5 a target
    // of 9 means 4, and a move that ends where it began makes no step.
    if (from >= count || std::min(to, count - 1) == from)
        return;
    Step step(Step::Kind::EntryMove, from);
    step.To = std::min(to, count - 1);
    Do(std::move(step));
}

void HogArchiveEdit::InsertSong(std::size_t index, std::unique_ptr<Music> song)
{
    Do(std::move(Step(Step::Kind::SongSlot, index).With(std::move(song))));
}

void HogArchiveEdit::RemoveSong(std::size_t index) { Do(Step(Step::Kind::SongSlot, index)); }

void HogArchiveEdit::SetSong(std::size_t index, std::unique_ptr<Music> song)
{
    Do(std::move(Step(Step::Kind::SongRecord, index).With(std::move(song))));
}

void HogArchiveEdit::RenameEntry(std::size_t index, std::string name)
{
    Step step(Step::Kind::EntryName, index);
    step.Name = std::move(name);
    Do(std::move(step));
}

void HogArchiveEdit::RenameSong(std::size_t index, std::string name)
{
    Step step(Step::Kind::SongName, index);
    step.Name = std::move(name);
    Do(std::move(step));
}

void HogArchiveEdit::SetMission(MissionFile value)
{
    if (TargetMission)
    {
        Step step(Step::Kind::MissionDetails, 0);
        step.Details = std::make_unique<MissionFile>(std::move(value));
        Do(std::move(step));
    }
}

HogAddResult HogArchiveEdit::AddOrReplace(const std::string& chosenPath, std::uint64_t fileSize)
{
    // Name, size and song are all worked out before the first step, so a failure in any of them
    // leaves the archive and the edit as they were.
    const std::string name = HogEntryNameOf(chosenPath);
    const std::uint32_t size = HogEntrySizeOf(chosenPath, fileSize);
    SongReplacement replacement = ReadSongReplacement(name, chosenPath);

    HogAddResult result;
    HogEntryList& entries = Target->Entries;
    if (HogEntry* same = FindEntry(entries, name)) {
        HogEntry value = WithoutData(*same);
        value.Size = size;
        value.Offset = 0;
        value.RepFile = chosenPath;
        SetEntry(IndexOfEntry(entries, same), std::move(value));
        // Still valid after SetEntry, which exchanges the record inside the same object.
        result.Entry = same;
    } else {
        auto entry = std::make_unique<HogEntry>(name, size, 0);
        entry->RepFile = chosenPath;
        result.Entry = entry.get();
        result.Added = true;
        InsertEntry(entries.size(), std::move(entry));
        if (TargetMission && IsLevelFileName(name)) {
            // Changed on a copy, since SetMission needs the complete new details and keeps the old
            // ones for Undo.
            MissionFile details = *TargetMission;
            details.Levels.push_back(name);
            SetMission(std::move(details));
        }
    }
    if (replacement) {
        SongList& songs = Target->Songs;
        Music* same = songs.Find(name);
        // The new data goes into a fresh song with the old one's name fields and Reserved, so the
        // old song passes whole into the step.
        std::unique_ptr<Music> song = same ? BareSong(*same) : std::make_unique<Music>(name);
        replacement.MoveInto(*song);
        if (same)
            SetSong(IndexOfSong(songs, same), std::move(song));
        else
            InsertSong(songs.size(), std::move(song));
    }
    return result;
}

void HogArchiveEdit::Delete(std::size_t index)
{
    HogEntryList& entries = Target->Entries;
    if (index >= entries.size())
        return;
    // Copied now, because after the removal this index belongs to the next entry or to none.
    const std::string name = entries[index]->Name;
    RemoveEntry(index);
    // The last song of the name goes with it.
    if (const Music* song = Target->Songs.FindLast(name))
        RemoveSong(IndexOfSong(Target->Songs, song));
    if (TargetMission && IsLevelFileName(name)) {
        MissionFile details = *TargetMission;
        // Only the first matching level line goes, and without a match no mission step is made.
        const auto it = std::find_if(details.Levels.begin(), details.Levels.end(),
                                     [&](const std::string& l) { return EqualsNoCase(l, name); });
        if (it != details.Levels.end()) {
            details.Levels.erase(it);
            SetMission(std::move(details));
        }
    }
}

bool HogArchiveEdit::Revert(std::size_t index, const HogEntryList& saved)
{
    HogEntryList& entries = Target->Entries;
    if (index >= entries.size() || !CanRevertHogEntry(*entries[index], saved))
        return false;
    // The revert is worked out on a copy; the live entry changes only through SetEntry, which
    // keeps its former record, data included.
    HogEntry value = WithoutData(*entries[index]);
    RevertHogEntry(value, saved);
    SetEntry(index, std::move(value));
    return true;
}

void HogArchiveEdit::ReplaceData(std::size_t index, Bytes data)
{
    HogEntryList& entries = Target->Entries;
    if (index >= entries.size())
        return;
    HogEntry value = WithoutData(*entries[index]);
    ReplaceHogEntryData(value, std::move(data));
    SetEntry(index, std::move(value));
}

HogEntry& HogArchiveEdit::PutData(std::string_view name, Bytes data)
{
    // Checked first, so a name that is too long changes nothing.
    if (name.size() > MaxHogEntryName)
        ThrowFormat(name, "the name is longer than a HOG entry holds (12 characters)");
    HogEntryList& entries = Target->Entries;
    if (HogEntry* same = entries.FindNoCase(name)) {
        ReplaceData(IndexOfEntry(entries, same), std::move(data));
        return *same;
    }
    auto entry = std::make_unique<HogEntry>(name, 0, 0);
    ReplaceHogEntryData(*entry, std::move(data));
    // Ownership moves into the list but the object stays where it is, so the reference returned
    // remains good while the entry is in the list.
    HogEntry& added = *entry;
    InsertEntry(entries.size(), std::move(entry));
    return added;
}

void HogArchiveEdit::PasteSong(std::unique_ptr<Music> copy)
{
    HogEntryList& entries = Target->Entries;
    SongList& songs = Target->Songs;
    if (const HogEntry* same = entries.Find(copy->Name))
        RemoveEntry(IndexOfEntry(entries, same));
    if (const Music* song = songs.Find(copy->Name))
        RemoveSong(IndexOfSong(songs, song));
    // Built while the copy is still owned here, since its name and size are needed and the last
    // line gives it away. The "dummy" mark makes the writer take the data from the song.
    auto entry = std::make_unique<HogEntry>(std::string_view(copy->NameZ.data()), copy->Size, 0);
    entry->RepFile = std::string(DummyRepFile);
    InsertEntry(entries.size(), std::move(entry));
    InsertSong(songs.size(), std::move(copy));
}

void HogArchiveEdit::Undo()
{
    // Each place is counted in the list as the earlier steps left it, so the last step must go
    // back first. If a paste removed entry 2 of 5 and appended one at 4, the one at 4 has to leave
    // before the old one returns to 2.
    for (auto it = Steps.rbegin(); it != Steps.rend(); ++it)
        Toggle(*it);
}

void HogArchiveEdit::Redo()
{
    for (Step& step : Steps)
        Toggle(step);
}

std::size_t HogArchiveEdit::MemoryCost() const
{
    // Capacity rather than size, so room reserved for further steps counts too.
    std::size_t total = sizeof(*this) + Steps.capacity() * sizeof(Step);
    for (const Step& step : Steps) {
        if (step.Entry)
            total += EntryCost(*step.Entry);
        if (step.Song)
            total += SongCost(*step.Song);
        if (step.Details)
            total += MissionCost(*step.Details);
        total += StringCost(step.Name);
    }
    return total;
}

void HogArchiveEdit::TakeInHeldData(const std::string& archivePath)
{
    for (Step& step : Steps) {
        // An entry with neither a replacement file nor data in memory still depends on its Offset
        // in the archive. Once read it becomes a memory replacement with Offset 0, so putting it
        // back later needs nothing from the old file.
        if (HogEntry* e = step.Entry.get(); e && e->RepFile.empty() && !e->RepData && !archivePath.empty()) {
            e->RepData = ReadEntryBytes(archivePath, e->Name, e->Offset, e->Size);
            e->RepFile = std::string(MemoryRepFile);
            e->Offset = 0;
        }
        // A song with its own replacement, or with no data offset, has nothing to fetch from the
        // archive and is left alone.
        if (Music* m = step.Song.get(); m && !m->HasReplacement() && m->DataOffset != 0 && !archivePath.empty())
            step.Song = Music::CreateCopy(*m, archivePath);
        // The file will hold the other side, so the details kept differ from it.
        if (step.Details)
            step.Details->MissionModified = true;
    }
}

} // namespace zev

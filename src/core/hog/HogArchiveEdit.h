#pragma once
// A change of an archive (and of the mission beside it) that can be taken back and done again. It
// is made of steps, each done at once and kept as what it swapped out: an entry or song taken out
// or put in at a place, an entry's or song's record exchanged, the mission's details exchanged.
// Doing a step again swaps back, so Undo runs the steps backwards and Redo forwards. The edit holds
// only what it changed, never a copy of the archive. Its places stay right as long as every other
// change of the archive in between is undone first.
//
//   HogArchiveEdit edit(doc.Archive, &doc.Mission);
//   edit.Delete(3);
//   edit.Undo(); // entry 3 is back, with its song and its place in the level list
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/hog/MissionFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

class HogArchiveEdit {
public:
    // `mission`: the level list that follows added, deleted and renamed levels; nullptr for none.
    explicit HogArchiveEdit(HogArchive& archive, MissionFile* mission = nullptr);
    HogArchiveEdit(HogArchiveEdit&&) noexcept;
    HogArchiveEdit& operator=(HogArchiveEdit&&) = delete;
    ~HogArchiveEdit();

    HogArchive& Archive() const { return *Target; }
    MissionFile* Mission() const { return TargetMission; }

    // The steps, each done at once.
    void InsertEntry(std::size_t index, std::unique_ptr<HogEntry> entry);
    void RemoveEntry(std::size_t index);
    // Entry `index` becomes `value` (its name included).
    void SetEntry(std::size_t index, HogEntry value);
    void MoveEntry(std::size_t from, std::size_t to);
    void InsertSong(std::size_t index, std::unique_ptr<Music> song);
    void RemoveSong(std::size_t index);
    // Song `index` becomes `song`.
    void SetSong(std::size_t index, std::unique_ptr<Music> song);
    // Entry `index` is named `name` (at most 12 characters; its data stays).
    void RenameEntry(std::size_t index, std::string name);
    // Song `index` is named `name` (its data stays).
    void RenameSong(std::size_t index, std::string name);
    // The mission's details become `value`'s; its file name stays. Nothing without a mission.
    void SetMission(MissionFile value);

    // The HOG Manager's edits made of steps, as HogEditing describes them.
    HogAddResult AddOrReplace(const std::string& chosenPath, std::uint64_t fileSize);
    // Entry `index` with the last song of its name and its name in the level list.
    void Delete(std::size_t index);
    // False (and no step) when CanRevertHogEntry says no.
    bool Revert(std::size_t index, const HogEntryList& saved);
    // `data` becomes entry `index`'s replacement, held in memory.
    void ReplaceData(std::size_t index, Bytes data);
    // The same for the entry named `name` (without regard to case); a new one goes at the end.
    HogEntry& PutData(std::string_view name, Bytes data);

    // A song copy (the clipboard's, holding its song) takes the place of the first entry and song of
    // its name and goes to the end, its entry held in memory, as PasteHogSongs does.
    void PasteSong(std::unique_ptr<Music> copy);

    bool Empty() const { return Steps.empty(); }
    void Undo();
    void Redo();
    // What the edit keeps for its way back and forth.
    std::size_t MemoryCost() const;
    // Before the archive file at `archivePath` is written anew: what the edit holds that still reads
    // its data from that file (an entry's bytes, a song) is read in, since its place there goes.
    void TakeInHeldData(const std::string& archivePath);

private:
    struct Step;
    void Toggle(Step& step);
    void Do(Step step);

    HogArchive* Target;
    MissionFile* TargetMission;
    std::vector<Step> Steps;
};

// The index of `entry` in `entries`; entries.size() when it is not there.
std::size_t IndexOfEntry(const HogEntryList& entries, const HogEntry* entry);
std::size_t IndexOfSong(const SongList& songs, const Music* song);

} // namespace zev

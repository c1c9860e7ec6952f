/*
 * Renames and reorders entries through the steps of a HogArchiveEdit. PlanHogRename works out
 * which entries a rename touches, HogRenameRefusal checks that whole plan, and RenameHogEntry asks
 * for the refusal before its first step, so a refused name changes nothing. Mission changes are
 * gathered in a copy and handed over once at the end. Indexes shift as entries move, so
 * MoveHogEntries picks an order in which those still to come stay valid, while
 * MoveHogEntriesBefore follows the entries by pointer.
 */
#include "core/hog/HogRenaming.h"

#include "core/base/Error.h"
#include "core/base/Limits.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"

#include <algorithm>
#include <optional>

namespace zev {

namespace {

// Cuts at the last dot, so "a.b.rdl" gives "a.b"; a name without a dot is its own base.
std::string BaseOf(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Keeps the dot, so BaseOf plus ExtensionOf gives the whole name again.
std::string ExtensionOf(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string NameRefusal(const std::string& name)
{
    if (name.empty())
        return "a HOG entry needs a name";
    if (!IsPlainFileName(name) || name.find(' ') != std::string::npos)
        return "\"" + name + "\" is not a plain file name (no spaces, slashes or control characters)";
    if (name.size() > MaxHogEntryName)
        return "\"" + name + "\" has " + std::to_string(name.size()) + " characters, but a HOG entry name holds at most " +
               std::to_string(MaxHogEntryName) + " (an 8.3 name such as level01.rl2)";
    return {};
}

// The secret level line "name,base" with its file name replaced when it is `from`.
bool RenameSecretLine(std::string& line, const std::string& from, const std::string& to)
{
    // Without a comma, find gives npos and substr takes the whole line as the file name.
    const auto comma = line.find(',');
    const std::string file = TrimLeftBlanks(TrimRightBlanks(line.substr(0, comma)));
    if (!EqualsNoCase(file, from))
        return false;
    // The text from the comma on is kept as it was: "level05.rdl,3" renamed to "cave.rdl" becomes
    // "cave.rdl,3".
    line = to + (comma == std::string::npos ? std::string() : line.substr(comma));
    return true;
}

} // namespace

std::vector<HogRename> PlanHogRename(const HogArchive& archive, std::size_t index, const std::string& newName)
{
    const HogEntryList& entries = archive.Entries;
    if (index >= entries.size())
        return {};
    std::vector<HogRename> plan{{index, newName}};
    const std::string& old = entries[index]->Name;
    // With an equal base name, as when only the extension or the letter case changes, the
    // companion files still match and stay out of the plan.
    if (!IsLevelFileName(old) || !IsLevelFileName(newName) || EqualsNoCase(BaseOf(old), BaseOf(newName)))
        return plan;
    // The companion keeps its extension as written: with level01.rdl renamed to cave.rdl,
    // "LEVEL01.POG" becomes "cave.POG".
    for (const char* kind : {".pog", ".hxm"})
        if (const HogEntry* own = entries.FindNoCase(BaseOf(old) + kind))
            plan.push_back({IndexOfEntry(entries, own), BaseOf(newName) + ExtensionOf(own->Name)});
    return plan;
}

std::string HogRenameRefusal(const HogArchive& archive, std::size_t index, const std::string& newName)
{
    if (index >= archive.Entries.size())
        return "there is no such entry";
    const std::vector<HogRename> plan = PlanHogRename(archive, index, newName);
    for (const HogRename& r : plan) {
        if (std::string why = NameRefusal(r.NewName); !why.empty())
            return why;
        const HogEntry* same = archive.Entries.FindNoCase(r.NewName);
        // A name held by an entry of the plan itself is no clash. This lets a change of letter
        // case through, where the search finds the very entry being renamed.
        const bool renamedToo = same && std::any_of(plan.begin(), plan.end(), [&](const HogRename& p) {
                                    return archive.Entries[p.Index].get() == same;
                                });
        if (same && !renamedToo)
            return "the HOG file already has an entry named " + same->Name +
                   (r.Index == index ? std::string() : " (" + archive.Entries[r.Index]->Name + " is renamed with its level)");
    }
    return {};
}

void RenameHogEntry(HogArchiveEdit& edit, std::size_t index, const std::string& newName)
{
    HogArchive& archive = edit.Archive();
    if (std::string why = HogRenameRefusal(archive, index, newName); !why.empty())
        ThrowFormat(index < archive.Entries.size() ? archive.Entries[index]->Name : newName, why);
    // Planned in full before the first rename, since the companions are found by the level's old
    // base name.
    const std::vector<HogRename> plan = PlanHogRename(archive, index, newName);
    MissionFile* mission = edit.Mission();
    std::optional<MissionFile> details;
    // Works on a copy, so the edit's mission is replaced in one step, and only if something
    // changed.
    if (mission)
        details = *mission;
    bool missionChanged = false;
    for (const HogRename& r : plan) {
        const HogEntry& entry = *archive.Entries[r.Index];
        // A copy of the old name, which the song, the level order and the secret lines are still
        // looked up by after the entry is renamed.
        const std::string old = entry.Name;
        // Compares exactly, so a change of letter case alone is still carried out.
        if (old == r.NewName)
            continue;
        edit.RenameEntry(r.Index, r.NewName);
        if (const Music* song = archive.Songs.Find(old))
            edit.RenameSong(IndexOfSong(archive.Songs, song), r.NewName);
        if (!details)
            continue;
        const bool wasLevel = IsLevelFileName(old);
        const bool isLevel = IsLevelFileName(r.NewName);
        auto& levels = details->Levels;
        const auto at = std::find_if(levels.begin(), levels.end(), [&](const std::string& l) { return EqualsNoCase(l, old); });
        // A level missing from the level order is not added when it is renamed as a level; only a
        // file that was no level before joins the list.
        if (wasLevel && at != levels.end()) {
            if (isLevel)
                *at = r.NewName;
            else
                levels.erase(at);
            missionChanged = true;
        } else if (isLevel && !wasLevel) {
            levels.push_back(r.NewName);
            missionChanged = true;
        }
        // RenameSecretLine stands first in the "or" so that it runs for every line; the other way
        // round, the first change would stop the remaining lines from being renamed.
        for (std::string& line : details->SecretLines)
            missionChanged = RenameSecretLine(line, old, r.NewName) || missionChanged;
    }
    if (missionChanged) {
        details->MissionModified = true;
        edit.SetMission(std::move(*details));
    }
}

std::vector<std::size_t> MoveHogEntries(HogArchiveEdit& edit, std::vector<std::size_t> indexes, int by)
{
    const std::size_t count = edit.Archive().Entries.size();
    // Sorts positions in `indexes` rather than the indexes themselves, so that each result goes
    // back to the place its entry was given in.
    std::vector<std::size_t> order(indexes.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // Those nearest the end they move to go first, so each finds its new place free or stopped.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return by < 0 ? indexes[a] < indexes[b] : indexes[a] > indexes[b];
    });
    // Marks places held by entries already dealt with. Moving 0, 1 and 3 towards the start: 0 is
    // at the end and stays, 1 is stopped by it, 3 goes to 2, and the result is 0, 1, 2.
    std::vector<bool> taken(count, false);
    for (const std::size_t k : order) {
        const std::size_t from = indexes[k];
        if (from >= count)
            continue;
        const bool atEnd = by < 0 ? from == 0 : from + 1 >= count;
        const std::size_t to = atEnd ? from : (by < 0 ? from - 1 : from + 1);
        if (atEnd || taken[to]) {
            taken[from] = true;
            continue;
        }
        edit.MoveEntry(from, to);
        taken[to] = true;
        indexes[k] = to;
    }
    return indexes;
}

std::vector<std::size_t> MoveHogEntriesBefore(HogArchiveEdit& edit, const std::vector<std::size_t>& indexes,
                                              std::size_t before)
{
    const HogEntryList& entries = edit.Archive().Entries;
    const std::size_t count = entries.size();
    std::vector<bool> moving(count, false);
    // Pointers, because the indexes go stale with the first move while the entries stay the same
    // objects.
    std::vector<const HogEntry*> moved;
    for (const std::size_t i : indexes)
        if (i < count && !moving[i]) {
            moving[i] = true;
            moved.push_back(entries[i].get());
        }
    // The order wanted: the others, with the moved ones where the drop falls among them.
    std::vector<const HogEntry*> order;
    // Runs one step past the last entry so that a drop at the end is reached too; a larger
    // `before` is cut to count. For A B C D with indexes 3, 0 and `before` 2, the order becomes B
    // D A C.
    for (std::size_t i = 0; i <= count; ++i) {
        if (i == std::min(before, count))
            order.insert(order.end(), moved.begin(), moved.end());
        if (i < count && !moving[i])
            order.push_back(entries[i].get());
    }
    // Place by place from the start, each entry brought from where it stands now.
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Places before k are already final, so the entry is found at k or later and moving it to
        // k leaves them alone.
        const std::size_t at = IndexOfEntry(entries, order[k]);
        if (at != k)
            edit.MoveEntry(at, k);
    }
    std::vector<std::size_t> result;
    for (const HogEntry* e : moved)
        result.push_back(IndexOfEntry(entries, e));
    return result;
}

} // namespace zev

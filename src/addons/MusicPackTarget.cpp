/*
 * Collects the songs to pack from an archive's song list, and places a finished pack in an archive
 * or among an add-on's members. For an archive, the plan of removals and additions is worked out
 * first without changing it, then applied. Song list lines are matched to packed songs by the name
 * that PackedSongName gives them, so the format passed here must be the one the pack was made
 * with.
 */
#include "addons/MusicPackTarget.h"

#include "core/base/TextFunctions.h"
#include "core/hog/HogEditing.h"
#include "core/hog/SongListFile.h"

#include <map>
#include <set>

namespace zev::addons {

namespace {

// A longer name keeps its extension and loses the end of its stem, with a number where that would
// meet another name.
std::string FitHogName(const std::string& name, std::set<std::string>& taken)
{
    // With a limit of 12, "longsongname.ogg" becomes "longsong.ogg", and if that is taken,
    // "longson1.ogg": the tag's length comes off the stem, so the result stays within the limit.
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    const std::string stem = name.substr(0, dot);
    std::string fitted = name.size() <= MaxHogEntryName ? name : stem.substr(0, MaxHogEntryName - ext.size()) + ext;
    // The insert both tests the name and reserves it. The set holds lower-case names, so names
    // differing only in case count as the same.
    for (int n = 1; !taken.insert(LowerCase(fitted)).second; ++n) {
        const std::string tag = std::to_string(n);
        fitted = stem.substr(0, MaxHogEntryName - ext.size() - tag.size()) + tag + ext;
    }
    return fitted;
}

} // namespace

PackSource PackSourceOf(const HogArchive& source, const std::string& sourcePath)
{
    const auto entryNamed = [&](const std::string& name) -> const HogEntry* { return source.Entries.FindNoCase(name); };
    PackSource out;
    if (const HogEntry* list = entryNamed(std::string(StockSongListName))) {
        const Bytes listBytes = HogEntryData(*list, source.Songs, sourcePath);
        for (const auto& line : ParseSongList(std::string_view(reinterpret_cast<const char*>(listBytes.data()), listBytes.size())))
            out.Listed.push_back(line.FileName);
    } else {
        out.Listed = DefaultSongList([&](const std::string& name) { return entryNamed(name) != nullptr; });
    }
    // For a list a, b, c, d in an archive holding only a and c, d is dropped and LeftOut is 1,
    // while b stays listed and goes to Missing. If the archive holds none of them, the list ends
    // up empty.
    for (; !out.Listed.empty() && entryNamed(out.Listed.back()) == nullptr; ++out.LeftOut)
        out.Listed.pop_back();
    // A song listed twice is added twice here; MakeMusicPack folds the repeats.
    for (const auto& name : out.Listed) {
        if (const HogEntry* entry = entryNamed(name))
            out.Songs.push_back({name, HogEntryData(*entry, source.Songs, sourcePath)});
        else
            out.Missing.push_back(name);
    }
    return out;
}

MusicPackChanges PlanMusicPack(const HogArchive& archive, const std::string& archivePath, MusicPack pack,
                               const std::vector<std::string>& listed, SongFormat format)
{
    MusicPackChanges changes;
    // What an earlier pack made of these songs in the other format goes with its list, so a rerun in
    // another format leaves nothing behind that no list names. Only names a pack would give these
    // songs, and only those the earlier list named: a song of the modder's own stays.
    std::set<std::string> removed;
    if (const HogEntry* old = archive.Entries.FindNoCase(PortSongListName)) {
        const Bytes bytes = HogEntryData(*old, archive.Songs, archivePath);
        std::set<std::string> named;
        for (const auto& line : ParseSongList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
            named.insert(LowerCase(line.FileName));
        for (const auto& song : listed)
            for (const SongFormat other : {SongFormat::Ogg, SongFormat::Flac}) {
                const std::string earlier = LowerCase(PackedSongName(song, other));
                // Names in the chosen format are not removed, since putting the new song replaces
                // them. The last test keeps a song listed twice from being removed twice.
                if (other == format || named.count(earlier) == 0 || removed.count(earlier) != 0)
                    continue;
                if (const HogEntry* e = archive.Entries.FindNoCase(earlier)) {
                    // The entry's own spelling is kept, because PutMusicPack looks for an exact
                    // match.
                    changes.Remove.push_back(e->Name);
                    removed.insert(earlier);
                }
            }
    }
    std::set<std::string> taken;
    // Entries about to be removed do not count as taken, so their names are free for the new
    // songs.
    for (const auto& e : archive.Entries)
        if (removed.count(LowerCase(e->Name)) == 0)
            taken.insert(LowerCase(e->Name));
    std::map<std::string, std::string> fitted;
    for (auto& s : pack.Songs) {
        // An entry with the song's own name is the one to replace; left in the set, it would force
        // a number onto the new name.
        taken.erase(LowerCase(s.FileName));
        fitted[s.FileName] = FitHogName(s.FileName, taken);
    }
    std::vector<std::string> names;
    for (const auto& name : listed) {
        const std::string packed = PackedSongName(name, format);
        // A listed song that the pack lacks keeps its original line, so the lines after it do not
        // shift.
        names.push_back(fitted.count(packed) != 0 ? fitted[packed] : name);
    }
    // Only the data is moved out; the file name is still needed to look up the fitted one.
    for (auto& s : pack.Songs)
        changes.Put.emplace_back(fitted[s.FileName], std::move(s.Data));
    const std::string portList = FormatSongList(names);
    changes.Put.emplace_back(std::string(PortSongListName), Bytes(portList.begin(), portList.end()));
    return changes;
}

void PutMusicPack(HogArchive& archive, const std::string& archivePath, MusicPack pack, const std::vector<std::string>& listed,
                  SongFormat format)
{
    // The plan holds copies of the entry names, so they stay valid while entries are deleted
    // below.
    MusicPackChanges changes = PlanMusicPack(archive, archivePath, std::move(pack), listed, format);
    // Each name is searched for from the start, as an index found before a deletion may no longer
    // fit.
    for (const std::string& name : changes.Remove)
        for (std::size_t i = 0; i < archive.Entries.size(); ++i)
            if (archive.Entries[i]->Name == name) {
                DeleteHogEntry(archive, i);
                break;
            }
    for (auto& [name, data] : changes.Put)
        PutHogEntryData(archive, name, std::move(data));
}

std::vector<DxaMember> MusicPackMembers(MusicPack pack, const std::vector<std::string>& listed, SongFormat format)
{
    // Add-on members keep their full packed names, with no fitting to the archive's length limit.
    // The names are gathered first so that a line is changed only when its song is in the pack.
    std::set<std::string> packedNames;
    for (const auto& s : pack.Songs)
        packedNames.insert(s.FileName);
    std::vector<std::string> names;
    for (const auto& name : listed) {
        const std::string packed = PackedSongName(name, format);
        names.push_back(packedNames.count(packed) != 0 ? packed : name);
    }
    std::vector<DxaMember> members;
    for (auto& s : pack.Songs)
        members.push_back({s.FileName, std::move(s.Data)});
    const std::string portList = FormatSongList(names);
    members.push_back({std::string(PortSongListName), Bytes(portList.begin(), portList.end())});
    return members;
}

} // namespace zev::addons

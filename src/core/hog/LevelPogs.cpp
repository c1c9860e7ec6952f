/*
 * Sorts a mission's levels by the palette their headers name, matches the same pictures against
 * each of those palettes, and stores the resulting POG under one name per level. Level names pass
 * through the grouping, the palette lookup, the picture matching and the POG building before a
 * LevelPog carries the bytes and the target names. The storing function runs that whole chain
 * first and changes the archive afterwards; the other functions read the archives without changing
 * them.
 */
#include "core/hog/LevelPogs.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogEditing.h"
#include "core/hog/LevelHeader.h"
#include "core/hog/MissionFile.h"
#include "core/images/PicturesToPog.h"
#include "core/images/PogFile.h"

namespace zev {

std::optional<GamePaletteData> FindLevelPalette(const PaletteSources& sources, std::string_view name)
{
    // A missing archive, an absent entry and an entry shorter than PaletteBytes all give nothing,
    // so a truncated palette in the mission HOG falls through to the main one.
    const auto from = [&](const HogArchive* archive, const std::string& path) -> std::optional<GamePaletteData> {
        if (!archive)
            return std::nullopt;
        const HogEntry* e = archive->Entries.FindNoCase(name);
        if (!e)
            return std::nullopt;
        const Bytes bytes = HogEntryData(*e, archive->Songs, path);
        // The fixed-extent span below does not check the length itself; bytes past PaletteBytes
        // are ignored.
        if (bytes.size() < PaletteBytes)
            return std::nullopt;
        return GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(bytes.data(), PaletteBytes));
    };
    if (auto p = from(sources.Mission, sources.MissionPath))
        return p;
    return from(sources.Main, sources.MainPath);
}

std::string LevelPaletteName(const HogArchive& archive, const std::string& archivePath, const HogEntry& level)
{
    const Bytes head = HogEntryData(level, archive.Songs, archivePath);
    const std::optional<LevelHeader> header = ParseLevelHeader(head);
    if (!header)
        ThrowFormat(FileNamePart(archivePath) + ": " + level.Name, "is not a level (no \"LVLP\")", 0);
    // The name becomes a map key in LevelsByPalette, so one spelling is needed for levels naming
    // "ICE.256" and "ice.256" to share a group.
    return LowerCase(header->PaletteOrDefault());
}

const HogEntry* LevelOfPog(const HogArchive& archive, std::string_view pogName)
{
    // "ICE01.POG" gives "ICE01", which matches an entry "ice01.rl2" but not "ice01.rdl". The first
    // match in directory order is returned, null when there is none.
    const std::string base = ChangeExtension(std::string(pogName), "");
    for (const auto& e : archive.Entries)
        if (IsDescent2LevelName(e->Name) && EqualsNoCase(ChangeExtension(e->Name, ""), base))
            return e.get();
    return nullptr;
}

std::map<std::string, std::vector<std::string>> LevelsByPalette(const HogArchive& archive, const std::string& archivePath,
                                                                const std::vector<std::string>& levels)
{
    std::map<std::string, std::vector<std::string>> levelsOf;
    for (const std::string& level : levels) {
        const HogEntry* entry = archive.Entries.FindNoCase(level);
        if (entry == nullptr)
            throw Error(FileNamePart(archivePath) + " holds no level " + EscapeName(level));
        // The archive's spelling is kept, not the caller's, and the POG names are made from it.
        // The map orders palettes by name, while the levels of a palette stay in the order given.
        levelsOf[LevelPaletteName(archive, archivePath, *entry)].push_back(entry->Name);
    }
    return levelsOf;
}

std::vector<LevelPog> MakePogsForEveryLevel(const HogArchive& mission, const PaletteSources& sources,
                                            const std::vector<std::string>& levels, const TextureList& mainBitmaps,
                                            const std::vector<std::string>& pictures, const MatchOptions& matching,
                                            bool noPogCompression)
{
    std::vector<LevelPog> made;
    for (const auto& [paletteName, levelNames] : LevelsByPalette(mission, sources.MissionPath, levels)) {
        const std::optional<GamePaletteData> palette = FindLevelPalette(sources, paletteName);
        // front() is valid because LevelsByPalette creates a group by adding a level to it.
        if (!palette)
            throw Error("the palette " + paletteName + " of " + levelNames.front() + " is in neither " +
                        FileNamePart(sources.MissionPath) +
                        (sources.Main ? " nor " + FileNamePart(sources.MainPath) : std::string(" nor a main HOG")));
        const PogDocument doc = PogFromPictures(pictures, mainBitmaps, *palette, matching);
        // PogNames starts empty and is filled below: "ice01.rl2" adds "ice01.pog".
        LevelPog pog{paletteName, levelNames, doc.PogBitmaps.size(), {}, BuildPogImage(doc, noPogCompression).File};
        for (const std::string& level : levelNames)
            pog.PogNames.push_back(ChangeExtension(level, ".pog"));
        made.push_back(std::move(pog));
    }
    return made;
}

std::vector<LevelPog> PutPogsForEveryLevel(HogArchive& mission, const PaletteSources& sources,
                                           const std::vector<std::string>& levels, const TextureList& mainBitmaps,
                                           const std::vector<std::string>& pictures, const MatchOptions& matching,
                                           bool noPogCompression)
{
    std::vector<LevelPog> made =
        MakePogsForEveryLevel(mission, sources, levels, mainBitmaps, pictures, matching, noPogCompression);
    // File is not moved, since several names can take it and the caller gets it back as well.
    for (const LevelPog& pog : made)
        for (const std::string& name : pog.PogNames)
            PutHogEntryData(mission, name, pog.File);
    return made;
}

} // namespace zev

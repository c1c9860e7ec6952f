// `zevtool pog build --mission MISSION.mn2 [--hog HOG] --pig PIG PICTURES...`: a mission's textures
// matched to each level's palette. The game uses a level's POG with the palette the level names in
// its header and maps no colours, so pictures matched against the main palette show wrong colours on
// a level drawn in another; here each palette gets its own POG, and levels that share a palette
// share its bytes.
#include "tool/ImageKitTool.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/hog/LevelHeader.h"
#include "core/hog/MissionFile.h"

#include <iostream>
#include <map>

namespace zev::tool {

namespace {

} // namespace

int MissionPogBuild(const ParsedArgs& p)
{
    if (p.Positional.empty() || !p.Value("--pig"))
        throw UsageError("--mission MISSION, --pig PIG and one or more pictures, please");
    if (p.Value("--palette"))
        throw UsageError("--mission takes each level's own palette; --palette goes with a single POG");
    const std::string missionPath = *p.Value("--mission");
    const std::string hogPath = p.Value("--hog").value_or(ChangeExtension(missionPath, ".hog"));
    const std::string pigPath = *p.Value("--pig");
    RequireRegularFile(missionPath);
    RequireRegularFile(hogPath);
    if (!IsHogFile(hogPath))
        throw Error(hogPath + " is not a HOG file");
    RequireFileKind(pigPath, FileKind::Pig);

    HogArchive archive = ReadHogArchive(hogPath);
    MissionFile mission;
    const Bytes text = ReadWholeFile(missionPath);
    ParseMissionText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), mission,
                     MissionKindOf(missionPath));
    if (mission.Levels.empty())
        throw Error(missionPath + " names no levels");
    const std::optional<std::string> mainHogPath = MainHogBeside(pigPath);
    std::optional<HogArchive> mainHog;
    if (mainHogPath)
        mainHog = ReadHogArchive(*mainHogPath);

    // Each level's palette: the mission's HOG first, then the main HOG, as the game looks.
    const auto paletteBytes = [&](const std::string& name) -> std::optional<Bytes> {
        if (const HogEntry* e = archive.Entries.FindNoCase(name))
            return HogEntryData(*e, archive.Songs, hogPath);
        if (mainHog)
            if (const HogEntry* e = mainHog->Entries.FindNoCase(name))
                return HogEntryData(*e, mainHog->Songs, *mainHogPath);
        return std::nullopt;
    };
    std::map<std::string, std::vector<std::string>> levelsOf; // palette, lower-cased -> levels
    for (const std::string& level : mission.Levels) {
        const HogEntry* entry = archive.Entries.FindNoCase(level);
        if (entry == nullptr)
            throw Error(FileNamePart(hogPath) + " holds no " + EscapeName(level) + ", which " + FileNamePart(missionPath) +
                        " names");
        const Bytes head = HogEntryData(*entry, archive.Songs, hogPath);
        const std::optional<LevelHeader> header = ParseLevelHeader(head);
        if (!header)
            ThrowFormat(FileNamePart(hogPath) + ": " + entry->Name, "is not a level (no \"LVLP\")", 0);
        levelsOf[LowerCase(header->PaletteOrDefault())].push_back(entry->Name);
    }

    const PigContents pig = ReadPigFile(pigPath);
    const std::vector<std::string> pictures(p.Positional.begin(), p.Positional.end());
    for (const auto& [paletteName, levels] : levelsOf) {
        const std::optional<Bytes> bytes = paletteBytes(paletteName);
        if (!bytes || bytes->size() < PaletteBytes)
            throw Error("the palette " + paletteName + " of " + levels.front() + " is in neither " + FileNamePart(hogPath) +
                        (mainHogPath ? " nor " + FileNamePart(*mainHogPath) : std::string(" nor a main HOG beside the PIG")));
        const GamePaletteData palette(std::span<const std::uint8_t, PaletteBytes>(bytes->data(), PaletteBytes));
        const PogDocument doc = PogFromPictures(pictures, pig, pigPath, palette, ToolMatchOptions(p));
        const PogImage image = BuildPogImage(doc, false);
        for (const std::string& level : levels)
            PutHogEntryData(archive, ChangeExtension(level, ".pog"), image.File);
        std::cout << paletteName << ": " << doc.PogBitmaps.size() << " bitmaps for " << levels.size()
                  << (levels.size() == 1 ? " level\n" : " levels\n");
    }
    WriteHogArchive(hogPath, hogPath, archive);
    std::cout << "written " << hogPath << '\n';
    return 0;
}

} // namespace zev::tool

#pragma once
// The pieces of a mission check, one topic per file, sharing what the check has read so far.
#include "core/hog/HogArchive.h"
#include "core/hog/MissionFile.h"
#include "core/images/PigFile.h"
#include "core/mission/HamCounts.h"
#include "core/mission/MissionCheck.h"
#include "core/mission/MissionSources.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zev {

struct MissionLevel {
    std::string Name; // as the mission file gives it
    int Line = 0;
    bool Secret = false;
};

struct MissionCheckState {
    MissionCheckState(const MissionCheckInput& input, MissionSources sources);

    const MissionCheckInput& Input;
    MissionSources Sources;
    MissionKind Kind = MissionKind::Descent2;
    std::optional<HamCounts> Ham; // the main table file, when one was found and read
    std::optional<TableFile> MainTables;
    std::string HamPath;
    MainGameFiles Main;
    std::vector<MissionLevel> Levels;
    // Briefing and ending names the mission file gives ("briefing = x"), with their lines.
    std::vector<std::pair<std::string, int>> TextNames;
    MissionFindings Findings;
    // PIG header tables by file, read once however many levels use them.
    std::map<std::string, std::shared_ptr<const PigContents>> Pigs;

    void Add(FindingSeverity severity, std::string rule, std::string file, std::string entry = {},
             std::optional<std::uint64_t> offset = std::nullopt, int line = 0);
    void Add(FindingSeverity severity, std::string rule, const FoundFile& where,
             std::optional<std::uint64_t> offset = std::nullopt);
    // The PIG's headers, or nothing (and a finding) when it cannot be read.
    std::shared_ptr<const PigContents> Pig(const FoundFile& file);
};

// The mission file's lines as the game reads them; fills Levels and TextNames.
void CheckMissionText(MissionCheckState& state, std::string_view text);
// One level: found, its header, its palette and PIG, then its POG and HXM.
void CheckLevel(MissionCheckState& state, const MissionLevel& level);
// `palette`: the level's palette file (.256) and its name, when found.
struct LevelPalette {
    std::string Name;
    Bytes Data;
};
void CheckLevelPog(MissionCheckState& state, const MissionLevel& level, const FoundFile& pog,
                   const std::shared_ptr<const PigContents>& pig, const std::string& pigName,
                   const std::optional<LevelPalette>& palette);
void CheckLevelHxm(MissionCheckState& state, const FoundFile& hxm, const std::shared_ptr<const PigContents>& pig);
void CheckMissionSounds(MissionCheckState& state);
void CheckSongLists(MissionCheckState& state);
void CheckBriefings(MissionCheckState& state);

} // namespace zev

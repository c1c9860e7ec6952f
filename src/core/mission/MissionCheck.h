#pragma once
// Checks a mission against the rules the game's loader applies: the mission file, each level with
// its palette, replacement bitmaps (POG) and robots (HXM), the mission's sounds, song lists and
// briefings. Reports what would stop the game, what it would show other than meant, and notes.
#include "core/hog/HogArchive.h"
#include "core/mission/MissionFinding.h"

#include <functional>
#include <string>

namespace zev {

struct MissionCheckInput {
    std::string MissionPath; // the .mn2 (or .msn) file
    std::string HogPath;     // empty: beside the mission file, its name with ".hog"
    // The game's folder: descent2.hog (or d2demo.hog), its table file, PIG files and sounds. Empty:
    // checks that need the main files say they were skipped.
    std::string GameDir;
};

// Called after each level with (levels done, levels in all); returning false stops the check.
using MissionCheckProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The main files found in `gameDir` (empty strings for those missing).
struct MainGameFiles {
    std::string Hog, Ham, Sounds11, Sounds22;
};
MainGameFiles FindMainGameFiles(const std::string& gameDir);

// Reads everything from disk. A mission file that cannot be read is an IoError.
MissionFindings CheckMission(const MissionCheckInput& input, const MissionCheckProgress& progress = {});
// The same over an archive held in memory (a HOG document, with its unsaved changes) at `hogPath`.
MissionFindings CheckMission(const MissionCheckInput& input, const HogArchive& missionHog,
                             const MissionCheckProgress& progress = {});
// And with the mission's text given (a document's mission not yet written); MissionPath still names
// the file, its kind and the default briefing. Safe to run on another thread while nothing changes
// the archive.
MissionFindings CheckMissionText(const MissionCheckInput& input, std::string_view missionText,
                                 const HogArchive& missionHog, const MissionCheckProgress& progress = {});

} // namespace zev

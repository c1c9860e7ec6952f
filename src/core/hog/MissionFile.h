#pragma once
// The mission file (MSN) beside a HOG document: its name, type and level order, as the game reads
// them, read into the document's mission state and reconciled with the archive's level entries.
#include "core/hog/HogArchive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zev {

struct MissionFile {
    std::string MsnFileName;  // empty when there was no MSN file
    std::string MissionName = "untitled";
    std::string MissionType = "normal";
    std::int16_t NumLevelsValue = 0; // as read, not used for writing
    std::vector<std::string> Levels;
    std::int16_t NumSecrets = 0;
    std::vector<std::string> SecretLines;
    std::vector<std::string> Comments; // without their leading ";"
    bool MissionModified = false;
};

// Classifies the lines of an MSN text into `mission` (which keeps its defaults for missing lines).
void ParseMissionText(std::string_view text, MissionFile& mission);
// Drops levels the archive lacks (exact names) and appends its ".rdl" entries the list lacks
// (compared without regard to case); either sets MissionModified.
void ReconcileMission(MissionFile& mission, const HogEntryList& entries);

// The mission of the HOG document at `hogPath`: the MSN file is the path without its last four
// characters plus ".MSN", found without regard to case.
MissionFile ReadMissionFile(const std::string& hogPath, const HogEntryList& entries);

// The MSN text as written (CR LF line ends).
std::string MissionText(const MissionFile& mission);
// Writes MsnFileName (for a mission without one: beside the HOG, its name with ".msn", which then
// becomes MsnFileName) and clears MissionModified.
void WriteMissionFile(MissionFile& mission, const std::string& hogPath);

} // namespace zev

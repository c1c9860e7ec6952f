#pragma once
// The mission file beside a HOG document (".mn2" for a Descent II mission, ".msn" for a Descent I
// one): its name, type and level order, as the game reads them, read into the document's mission
// state and reconciled with the archive's level entries.
#include "core/hog/HogArchive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zev {

// Level files: ".rdl" (Descent I), ".rl2" and, in the demo, ".sl2" (Descent II); without regard to case.
bool IsLevelFileName(std::string_view name);
bool IsDescent2LevelName(std::string_view name);

// The engine reads a ".mn2" file as a Descent II mission and anything else as a Descent I one.
enum class MissionKind { Descent1, Descent2 };
MissionKind MissionKindOf(std::string_view missionPath);

struct MissionFile {
    std::string MsnFileName;  // empty when there was no mission file
    std::string MissionName = "untitled";
    std::string MissionType = "normal";
    std::int16_t NumLevelsValue = 0; // as read, not used for writing
    std::vector<std::string> Levels;
    std::int16_t NumSecrets = 0;
    std::vector<std::string> SecretLines;
    std::vector<std::string> Comments; // without their leading ";"
    // Descent II files only: the name key as written ("xname", "zname" and "!name" mark the enhanced
    // missions), and the "briefing", "ending" and "!" directive lines, kept so writing loses neither.
    std::string NameKey = "name";
    std::vector<std::string> KeyLines;
    bool MissionModified = false;
};

// Classifies the lines of a mission text into `mission` (which keeps its defaults for missing lines).
void ParseMissionText(std::string_view text, MissionFile& mission, MissionKind kind = MissionKind::Descent1);
// Drops levels the archive lacks (exact names) and appends its ".rdl", ".rl2" and ".sl2" entries
// (these lower-case endings) the list lacks (compared without regard to case); either sets MissionModified.
void ReconcileMission(MissionFile& mission, const HogEntryList& entries);

// The mission of the HOG document at `hogPath`: the path without its last four characters plus
// ".MN2" when there is such a file, else plus ".MSN", found without regard to case.
MissionFile ReadMissionFile(const std::string& hogPath, const HogEntryList& entries);

// Where a mission without a file goes: beside the HOG, its name with ".mn2" when a level is a
// Descent II one, else with ".msn".
std::string NewMissionFileName(const MissionFile& mission, const std::string& hogPath);

// The mission text as written (CR LF line ends).
std::string MissionText(const MissionFile& mission);
// Writes MsnFileName (for a mission without one: NewMissionFileName, which then becomes
// MsnFileName) and clears MissionModified.
void WriteMissionFile(MissionFile& mission, const std::string& hogPath);

} // namespace zev

#pragma once
// One thing a mission check found: how bad it is for the game, the rule in words, and where.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zev {

enum class FindingSeverity {
    Error,   // the game stops or refuses the mission
    Warning, // the game shows or plays something other than meant
    Note,    // worth knowing; the game is not affected, or a check could not be made
};

struct MissionFinding {
    FindingSeverity Severity = FindingSeverity::Note;
    std::string Rule;  // in words, as the user reads it
    std::string File;  // the mission file, a HOG or a loose file
    std::string Entry; // the HOG entry, when the file is an archive
    std::optional<std::uint64_t> Offset; // in the entry (or file)
    int Line = 0;      // in a text, from 1; 0 when none
};

using MissionFindings = std::vector<MissionFinding>;

const char* SeverityWord(FindingSeverity severity); // "error", "warning", "note"

// "error FILE[:ENTRY][:LINE|@OFFSET]: RULE", names escaped for a terminal.
std::string FormatFinding(const MissionFinding& finding);

struct FindingCounts {
    std::size_t Errors = 0, Warnings = 0, Notes = 0;
};
FindingCounts CountFindings(const MissionFindings& findings);
// "2 errors, 1 warning, 0 notes"
std::string FindingSummary(const FindingCounts& counts);

} // namespace zev

/*
 * Turns mission check findings into text for the user: one line for a single finding, and a short
 * tally for a whole list, counted first and then worded.
 */
#include "core/mission/MissionFinding.h"

#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"

namespace zev {

const char* SeverityWord(FindingSeverity severity)
{
    switch (severity) {
    case FindingSeverity::Error:
        return "error";
    case FindingSeverity::Warning:
        return "warning";
    case FindingSeverity::Note:
        break;
    }
    return "note";
}

std::string FormatFinding(const MissionFinding& finding)
{
    std::string out = SeverityWord(finding.Severity);
    out += ' ';
    out += EscapeName(FileNamePart(finding.File));
    if (!finding.Entry.empty())
        out += ":" + EscapeName(finding.Entry);
    // A line number wins over an offset, and 0 means no line. The offset is tested for presence,
    // not value, so offset 0 still prints as "@0".
    if (finding.Line > 0)
        out += ":" + std::to_string(finding.Line);
    else if (finding.Offset)
        out += "@" + std::to_string(*finding.Offset);
    out += ": " + EscapeName(finding.Rule);
    return out;
}

// Whatever is neither error nor warning counts as a note, so the three counts add up to the size
// of the list.
FindingCounts CountFindings(const MissionFindings& findings)
{
    FindingCounts c;
    for (const auto& f : findings) {
        if (f.Severity == FindingSeverity::Error)
            ++c.Errors;
        else if (f.Severity == FindingSeverity::Warning)
            ++c.Warnings;
        else
            ++c.Notes;
    }
    return c;
}

std::string FindingSummary(const FindingCounts& counts)
{
    auto part = [](std::size_t n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    return part(counts.Errors, "error") + ", " + part(counts.Warnings, "warning") + ", " + part(counts.Notes, "note");
}

} // namespace zev

/*
 * Turns a mission text into a MissionFile, brings its level list in line with the archive's
 * entries, and turns it back into text. Reading finds the file, sorts its lines by prefix or
 * ending, then reconciles the levels; a mission without a file starts from the defaults and gets
 * its levels from the archive alone. The file's extension decides whether enhanced name keys and
 * directive lines are recognised. Writing puts the fields out in a fixed order, so the layout of
 * the file that was read is not preserved. MissionModified links the two halves: reconciling sets
 * it and a finished write clears it.
 */
#include "core/hog/MissionFile.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"

#include <algorithm>

namespace zev {

namespace {

bool StartsNoCase(std::string_view line, std::string_view key)
{
    return line.size() >= key.size() && EqualsNoCase(line.substr(0, key.size()), key);
}

// The text after the key, past blanks and "=" characters.
std::string ValueAfter(std::string_view line, std::size_t keyLength)
{
    // "name = Castle" with a key length of 4 gives "Castle"; a line holding nothing but the key
    // gives an empty string. Blanks at the end of the value stay.
    std::size_t i = keyLength;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '='))
        ++i;
    return std::string(line.substr(i));
}

bool EndsNoCase(std::string_view s, std::string_view tail)
{
    // The length test has to come first: with a shorter `s` the unsigned subtraction would wrap
    // and substr would throw.
    return s.size() >= tail.size() && EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

// A secret level ("levels1.rdl,3") is listed already: appending it to the normal levels as
// well would make the game play it in the level order once the mission is written back.
// Without a secret count the secret lines are not written, so such a level stays unlisted.
bool IsSecretLevel(const MissionFile& mission, std::string_view name)
{
    if (mission.NumSecrets <= 0)
        return false;
    return std::any_of(mission.SecretLines.begin(), mission.SecretLines.end(), [&](const std::string& line) {
        // A line without a comma is taken whole, because find then returns npos and substr reads
        // that as "to the end".
        const std::string file = TrimRightBlanks(TrimLeftBlanks(line.substr(0, line.find(','))));
        return EqualsNoCase(file, name);
    });
}

// The endings the archive's entries are compared with when they are taken in as levels.
bool HasLowerCaseLevelEnding(std::string_view n)
{
    // Keeps the subtraction below from wrapping. The endings are compared exactly, so "LEVEL1.RDL"
    // does not count here although IsLevelFileName accepts it.
    if (n.size() < 4)
        return false;
    const std::string_view tail = n.substr(n.size() - 4);
    return tail == ".rdl" || tail == ".rl2" || tail == ".sl2";
}

// The name keys of the Descent II mission kinds beyond the plain one.
constexpr std::string_view EnhancedNameKeys[] = {"xname", "zname", "!name"};

bool IsKeyLine(std::string_view line)
{
    // Reads the first character unchecked, so the line must not be empty; ParseMissionText skips
    // empty lines before it asks.
    return line[0] == '!' || StartsNoCase(line, "briefing") || StartsNoCase(line, "ending");
}

} // namespace

bool IsLevelFileName(std::string_view name)
{
    return EndsNoCase(name, ".rdl") || IsDescent2LevelName(name);
}

bool IsDescent2LevelName(std::string_view name)
{
    return EndsNoCase(name, ".rl2") || EndsNoCase(name, ".sl2");
}

MissionKind MissionKindOf(std::string_view missionPath)
{
    return EndsNoCase(missionPath, ".mn2") ? MissionKind::Descent2 : MissionKind::Descent1;
}

// The order of the tests decides where a line goes. Keys are tried before level names, and what
// matches nothing is kept as a secret line: "levels1.rdl,3" ends in ",3", so it is not taken for a
// normal level.
void ParseMissionText(std::string_view text, MissionFile& mission, MissionKind kind)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(pos, end - pos));
        // For a last line without a line feed this lands one past the size, which ends the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 255)
            line.resize(255); // lines are read into 255-character strings
        // Blanks before the ";" of a comment line are ignored, but the keys below are matched from
        // the first column of the untrimmed line.
        const std::string lead = TrimLeftBlanks(line);
        if (!lead.empty() && lead[0] == ';') {
            mission.Comments.push_back(lead.substr(1));
            continue;
        }
        // "level1.rdl ;first" becomes "level1.rdl". Without trimming the blank left before the ";"
        // the line would fail the level ending test. The cut remark is not stored in Comments.
        if (auto semi = line.find(';'); semi != std::string::npos)
            line = TrimRightBlanks(line.substr(0, semi));
        if (line.empty())
            continue;
        const auto enhanced = std::find_if(std::begin(EnhancedNameKeys), std::end(EnhancedNameKeys),
                                           [&](std::string_view key) { return StartsNoCase(line, key); });
        // Must precede the IsKeyLine test: "!name" also starts with "!" and would otherwise be
        // kept as a directive, leaving the mission without its name. The key is stored as spelled
        // in the file.
        if (kind == MissionKind::Descent2 && enhanced != std::end(EnhancedNameKeys)) {
            mission.NameKey = line.substr(0, enhanced->size());
            mission.MissionName = ValueAfter(line, enhanced->size());
        } else if (kind == MissionKind::Descent2 && IsKeyLine(line))
            mission.KeyLines.push_back(line);
        else if (StartsNoCase(line, "name"))
            mission.MissionName = ValueAfter(line, 4);
        else if (StartsNoCase(line, "type"))
            mission.MissionType = ValueAfter(line, 4);
        else if (StartsNoCase(line, "num_levels"))
            mission.NumLevelsValue = static_cast<std::int16_t>(StrToIntOrZero(ValueAfter(line, 10)));
        else if (StartsNoCase(line, "num_secrets"))
            mission.NumSecrets = static_cast<std::int16_t>(StrToIntOrZero(ValueAfter(line, 11)));
        else if (IsLevelFileName(line))
            mission.Levels.push_back(line);
        else
            mission.SecretLines.push_back(line);
    }
}

void ReconcileMission(MissionFile& mission, const HogEntryList& entries)
{
    // Runs backwards so that an erase shifts just the positions already visited.
    for (std::size_t i = mission.Levels.size(); i-- > 0;) {
        if (!FindEntry(entries, mission.Levels[i])) {
            mission.Levels.erase(mission.Levels.begin() + static_cast<std::ptrdiff_t>(i));
            mission.MissionModified = true;
        }
    }
    for (const auto& e : entries) {
        const std::string& n = e->Name;
        if (!HasLowerCaseLevelEnding(n))
            continue;
        // Levels appended earlier in this loop are searched too, so two entries whose names differ
        // in case add one level.
        const bool listed = std::any_of(mission.Levels.begin(), mission.Levels.end(),
                                        [&](const std::string& l) { return EqualsNoCase(l, n); })
            || IsSecretLevel(mission, n);
        if (!listed) {
            mission.Levels.push_back(n);
            mission.MissionModified = true;
        }
    }
}

MissionFile ReadMissionFile(const std::string& hogPath, const HogEntryList& entries)
{
    MissionFile mission;
    // "maps/castle.hog" gives "maps/castle", then "maps/castle.MN2" is looked for. A path under
    // four characters gives an empty base instead of a wrapped length.
    const std::string base = hogPath.size() >= 4 ? hogPath.substr(0, hogPath.size() - 4) : std::string();
    for (const char* extension : {".MN2", ".MSN"}) {
        const std::string wanted = base + extension;
        auto found = FindFileNoCase(DirectoryPart(wanted), FileNamePart(wanted));
        if (!found || !IsRegularFile(*found))
            continue;
        mission.MsnFileName = *found;
        const Bytes bytes = ReadWholeFile(*found);
        ParseMissionText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mission,
                         MissionKindOf(*found));
        break;
    }
    // Cleared before reconciling, so a true flag on return means that the list differs from the
    // file, or that levels were found without one.
    mission.MissionModified = false;
    ReconcileMission(mission, entries);
    return mission;
}

std::string MissionText(const MissionFile& mission)
{
    std::string out;
    auto line = [&](const std::string& s) {
        out += s;
        out += "\r\n";
    };
    line(mission.NameKey + " = " + mission.MissionName);
    line("type = " + mission.MissionType);
    for (const auto& k : mission.KeyLines)
        line(k);
    // Counted from the list, since reconciling may have changed it after NumLevelsValue was read.
    line("num_levels = " + std::to_string(mission.Levels.size()));
    for (const auto& l : mission.Levels)
        line(l);
    if (mission.NumSecrets > 0) {
        line("num_secrets = " + std::to_string(mission.NumSecrets));
        for (const auto& s : mission.SecretLines)
            line(s);
    }
    // Comments are gathered at the end, wherever they stood in the text that was read.
    for (const auto& c : mission.Comments)
        line(";" + c);
    return out;
}

std::string NewMissionFileName(const MissionFile& mission, const std::string& hogPath)
{
    // One Descent II level is enough; an empty level list gives ".msn".
    const bool descent2 = std::any_of(mission.Levels.begin(), mission.Levels.end(),
                                      [](const std::string& l) { return IsDescent2LevelName(l); });
    return ChangeExtension(hogPath, descent2 ? ".mn2" : ".msn");
}

void WriteMissionFile(MissionFile& mission, const std::string& hogPath)
{
    const std::string path = mission.MsnFileName.empty() ? NewMissionFileName(mission, hogPath) : mission.MsnFileName;
    const std::string text = MissionText(mission);
    WriteWholeFile(path, Bytes(text.begin(), text.end()));
    // The path and the flag change after the write, so a write that throws leaves the mission
    // marked as it was.
    mission.MsnFileName = path;
    mission.MissionModified = false;
}

} // namespace zev

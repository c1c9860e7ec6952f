// zevtool mission ...: a mission checked against the game loader's rules, and what it changes.
#include "tool/Commands.h"
#include "tool/ToolSupport.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/JsonWriter.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/images/ImageKit.h"
#include "core/mission/MissionCheck.h"
#include "core/mission/MissionDiff.h"
#include "core/shell/Settings.h"

#include <cstdlib>
#include <iostream>

namespace zev::tool {

namespace {

// The editor's own settings file, where its main HOG names the game folder.
std::string EditorSettingsPath()
{
#ifdef _WIN32
    // An unset LOCALAPPDATA gives an empty path, which GameFolder takes to mean that there is no
    // settings file to look in.
    const char* base = std::getenv("LOCALAPPDATA");
    return base ? JoinPath(JoinPath(base, "ZEV2"), "zev2.ini") : std::string();
#else
    // A variable that is set but empty counts as unset, as the XDG convention asks, so the search
    // goes on to .config under HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return JoinPath(JoinPath(xdg, "ZEV2"), "zev2.ini");
    const char* home = std::getenv("HOME");
    return home ? JoinPath(JoinPath(JoinPath(home, ".config"), "ZEV2"), "zev2.ini") : std::string();
#endif
}

// --game, else the folder above a "missions" folder holding the mission, else the editor's main HOG's.
std::string GameFolder(const ParsedArgs& p, const std::string& mission)
{
    // The option wins outright and is returned as typed; nothing here checks that the folder
    // exists.
    if (auto game = p.Value("--game"))
        return *game;
    std::string dir = DirectoryPart(mission); // with its separator
    // The separator has to go before FileNamePart can give the folder's own name:
    // "game/missions/x.mn2" gives "game/missions/", then "game/missions", whose last part is
    // "missions", and the result is "game/".
    if (!dir.empty())
        dir.pop_back();
    // For a bare "missions/x.mn2" nothing is left above the folder, so "." is returned: an empty
    // result would tell the callers that no game folder was found.
    if (EqualsNoCase(FileNamePart(dir), "missions"))
        return DirectoryPart(dir).empty() ? std::string(".") : DirectoryPart(dir);
    const std::string ini = EditorSettingsPath();
    if (!ini.empty() && IsRegularFile(ini)) {
        // The settings are a last resort, so a file that fails to load with an Error is passed
        // over and the answer is the same as with no settings file at all.
        try {
            const UserSettings settings = UserSettings::Load(ini, 1024, 768);
            if (!settings.MainHog.empty())
                return DirectoryPart(settings.MainHog);
        } catch (const Error&) {
        }
    }
    return {};
}

// The exit status depends on errors alone: warnings and notes are reported but still give 0. A
// usage error is thrown before the try block and so goes to the caller rather than becoming status
// 2.
int MissionCheckCommand(const Args& args)
{
    auto p = ParseArgs(args, {"--hog", "--game"}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("expected one mission file (.mn2 or .msn)");
    MissionCheckInput input;
    input.MissionPath = p.Positional[0];
    input.HogPath = p.Value("--hog").value_or("");
    input.GameDir = GameFolder(p, input.MissionPath);
    MissionFindings findings;
    // Failures to read are turned into status 2 here, so that a script can tell a mission that
    // could not be examined from one that was examined and has errors (1). Findings are not
    // thrown; they come back as data.
    try {
        RequireRegularFile(input.MissionPath);
        findings = CheckMission(input);
    } catch (const Error& e) {
        std::cerr << "zevtool: " << EscapeName(e.what()) << '\n';
        return 2;
    }
    const FindingCounts counts = CountFindings(findings);
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        // The findings array is opened before the loop, so a mission without findings still gives
        // an empty array rather than a missing key.
        json.BeginObject().Field("mission", input.MissionPath).Key("findings").BeginArray();
        for (const auto& f : findings) {
            json.BeginObject().Field("severity", SeverityWord(f.Severity)).Field("rule", f.Rule).Field("file", f.File);
            json.Key("entry");
            // The key is already written, so exactly one value must follow it. Null stands in for
            // an absent entry, offset or line, which keeps the same keys in each finding.
            f.Entry.empty() ? json.Null() : json.String(f.Entry);
            json.Key("offset");
            // Offset is an optional, so offset 0 is a real position and is written as 0. Line has
            // no such wrapper and uses 0 or less for "no line".
            f.Offset ? json.Number(static_cast<std::int64_t>(*f.Offset)) : json.Null();
            json.Key("line");
            f.Line > 0 ? json.Number(std::int64_t{f.Line}) : json.Null();
            json.EndObject();
        }
        json.EndArray().Field("errors", counts.Errors).Field("warnings", counts.Warnings).Field("notes", counts.Notes);
        json.EndObject();
        return counts.Errors > 0 ? 1 : 0;
    }
    for (const auto& f : findings)
        std::cout << FormatFinding(f) << '\n';
    std::cout << FindingSummary(counts) << '\n';
    return counts.Errors > 0 ? 1 : 0;
}

int MissionDiffCommand(const Args& args)
{
    auto p = ParseArgs(args, {"--against", "--game", "--sheet"}, {});
    if (p.Positional.size() != 1)
        throw UsageError("expected one mission HOG file");
    MissionDiffInput input;
    input.MissionHog = p.Positional[0];
    // Unlike the check command, nothing is caught here: an unreadable HOG leaves this function as
    // an exception.
    RequireRegularFile(input.MissionHog);
    input.GameDir = GameFolder(p, input.MissionHog);
    // A HOG named with --against takes precedence over the one found in the game folder. With
    // neither, StockHog keeps its initial value and DiffMission is still called.
    if (auto against = p.Value("--against"))
        input.StockHog = *against;
    else if (!input.GameDir.empty())
        input.StockHog = FindMainGameFiles(input.GameDir).Hog;
    const MissionChanges changes = DiffMission(input);
    auto size = [](unsigned w, unsigned h) { return std::to_string(w) + "x" + std::to_string(h); };
    // An empty Name marks a replaced number that the PIG does not have. There is no old size to
    // show then, so the line ends like "(not in the PIG) - -> 64x64", while a known bitmap shows
    // "64x64 -> 128x128".
    for (const auto& b : changes.Bitmaps)
        std::cout << "bitmap " << EscapeName(b.Pog) << ": " << b.Number << ' '
                  << (b.Name.empty() ? std::string("(not in the PIG)") : EscapeName(b.Name)) << ' '
                  << (b.Name.empty() ? std::string("-") : size(b.OldWidth, b.OldHeight)) << " -> "
                  << size(b.NewWidth, b.NewHeight) << '\n';
    for (const auto& c : changes.Others)
        std::cout << c.Kind << ' ' << EscapeName(c.Entry) << ": " << EscapeName(c.What) << '\n';
    std::cout << changes.Bitmaps.size() << " bitmaps replaced, " << changes.Others.size() << " other changes\n";
    if (auto sheet = p.Value("--sheet")) {
        // A picture of width 0 means there was nothing to draw. No file is written in that case,
        // and the message goes to stderr while the status stays 0.
        const Dib picture = MissionContactSheet(input, changes);
        if (picture.Width() == 0)
            std::cerr << "zevtool: no bitmaps replaced, no sheet written\n";
        else
            WriteGraphicFile(*sheet, picture);
    }
    return 0;
}

} // namespace

// Hands the arguments to the handler whose name matches the first column of the table. The second
// column is the help text, so a new option has to be added both there and in the handler's
// ParseArgs call.
int CmdMission(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"check", "check MN2|MSN [--hog HOG] [--game DIR] [--json]   what would stop the game or look wrong "
                  "(exit 0: no errors, 1: errors, 2: could not read)",
         MissionCheckCommand},
        {"diff", "diff HOG [--against HOG] [--game DIR] [--sheet OUT.png]   what the mission changes against the stock "
                 "game (old beside new bitmaps in the sheet)",
         MissionDiffCommand},
        {"sounds", "sounds MISSION.hog (PATCH.zev | NAME=FILE.wav ...) [--from DESCENT2.S22]   put the mission's own "
                   "descent2.s11 and descent2.s22 into its HOG: every stock sound in the stock order, the named ones replaced",
         CmdMissionSounds},
    };
    return RunSubCommand("mission", table, args);
}

} // namespace zev::tool

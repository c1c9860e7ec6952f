// The mission file as the game's loader reads it: the first line must carry the name, then every
// line is looked at by its start; "num_levels" and "num_secrets" take the lines after them.
#include "core/base/TextFunctions.h"
#include "core/base/Limits.h"
#include "core/mission/MissionRules.h"

#include <algorithm>
#include <cctype>

namespace zev {

namespace {


// Compares only the start of the line, so "names = x" matches the key "name" as well.
bool StartsNoCase(std::string_view line, std::string_view key)
{
    return line.size() >= key.size() && EqualsNoCase(line.substr(0, key.size()), key);
}

// The cast matters: std::isspace is undefined for negative values, which char can hold for bytes
// above 127.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The text after "=" and the blanks behind it; nothing when there is no "=" or nothing follows.
std::optional<std::string_view> ValueOf(std::string_view line)
{
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    std::size_t i = eq + 1;
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    if (i >= line.size())
        return std::nullopt;
    return line.substr(i);
}

// The word at the start (up to the first blank).
std::string_view FirstWord(std::string_view s)
{
    // A string that starts with a blank gives an empty word, so an indented level line is later
    // reported as an empty name.
    const auto end = std::find_if(s.begin(), s.end(), IsSpace);
    return s.substr(0, static_cast<std::size_t>(end - s.begin()));
}

// A count as the loader takes it: digits, then only blanks or a comment; nothing otherwise.
std::optional<unsigned long> CountOf(std::string_view value)
{
    std::size_t i = 0;
    unsigned long n = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        // Capped at each digit so a long run of digits cannot overflow; the capped value is still
        // far above the number of levels allowed. "12 ; main" gives 12, while "12a" gives nothing.
        n = std::min<unsigned long>(n * 10 + static_cast<unsigned long>(value[i] - '0'), 1000000);
        ++i;
    }
    if (i == 0)
        return std::nullopt;
    while (i < value.size() && IsSpace(value[i]))
        ++i;
    if (i < value.size() && value[i] != ';')
        return std::nullopt;
    return n;
}

// The text cut at each line feed, with one carriage return before it dropped. Empty lines are
// kept, so index + 1 is the line number shown in findings: "a\r\n\r\nb" gives "a", "" and "b". A
// line feed at the very end adds no further line.
struct Lines {
    std::vector<std::string> Text;
    explicit Lines(std::string_view text)
    {
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            std::string line(text.substr(pos, end - pos));
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            Text.push_back(std::move(line));
            pos = end + 1;
        }
    }
};

enum class NameKind { None, Plain, Enhanced, Extensible };

NameKind NameKeyOf(std::string_view line, MissionKind kind)
{
    if (StartsNoCase(line, "name"))
        return NameKind::Plain;
    if (kind != MissionKind::Descent2)
        return NameKind::None;
    if (StartsNoCase(line, "!name"))
        return NameKind::Extensible;
    if (StartsNoCase(line, "xname") || StartsNoCase(line, "zname"))
        return NameKind::Enhanced;
    return NameKind::None;
}

} // namespace

void CheckMissionText(MissionCheckState& state, std::string_view text)
{
    const std::string& file = state.Input.MissionPath;
    const Lines lines(text);
    auto add = [&](FindingSeverity s, std::string rule, int line) { state.Add(s, std::move(rule), file, {}, {}, line); };

    const std::string first = lines.Text.empty() ? std::string() : lines.Text[0];
    const NameKind nameKind = NameKeyOf(first, state.Kind);
    // The first test also catches an empty file and a name without a value, so the length test at
    // the end can rely on a value being there. That length runs up to a ";" comment, blanks before
    // it included.
    if (nameKind == NameKind::None || !ValueOf(first))
        add(FindingSeverity::Error,
            state.Kind == MissionKind::Descent2
                ? "the first line must be \"name = ...\" (or xname, zname, !name): the game does not list the mission"
                : "the first line must be \"name = ...\": the game does not list the mission",
            1);
    else if (nameKind == NameKind::Extensible)
        // The loader reads the file again from its first line, and there "!name" is a line starting
        // with "!" that is not "!ham".
        add(FindingSeverity::Error,
            "this game takes the \"!name\" line itself for a directive it does not support and refuses the mission",
            1);
    else if (auto v = ValueOf(first); v->substr(0, v->find(';')).size() > MaxMissionNameLength)
        add(FindingSeverity::Note, "the mission name is longer than 75 characters; the game shows only the first 75", 1);
    if (state.Kind == MissionKind::Descent1)
        add(FindingSeverity::Note, "a .msn file is a Descent I mission to the game; Descent II missions are .mn2 files", 0);

    // levelCount holds the normal levels accepted so far, never the secret ones. levelRuleBroken
    // records that an error about the normal levels was already reported, and sawLevelCount that a
    // usable num_levels line was met.
    std::size_t levelCount = 0;
    bool levelRuleBroken = false;
    bool sawLevelCount = false;
    for (std::size_t i = 0; i < lines.Text.size(); ++i) {
        const std::string& line = lines.Text[i];
        const int lineNo = static_cast<int>(i) + 1;
        if (StartsNoCase(line, "type")) {
            if (auto v = ValueOf(line); v && !StartsNoCase(*v, "anarchy") && !StartsNoCase(*v, "normal"))
                add(FindingSeverity::Note, "the game knows the types \"normal\" and \"anarchy\"; this one plays as normal", lineNo);
            continue;
        }
        if (StartsNoCase(line, "briefing") || StartsNoCase(line, "ending")) {
            const auto v = ValueOf(line);
            if (!v)
                continue;
            const std::string_view word = FirstWord(*v);
            // A name that is too long is not collected in TextNames; an accepted one is kept with
            // its line number.
            if (word.size() > MaxMissionFileName)
                add(FindingSeverity::Warning, "the file name is longer than 12 characters: the game ignores the line", lineNo);
            else
                state.TextNames.emplace_back(std::string(word), lineNo);
            continue;
        }
        if (StartsNoCase(line, "num_levels") || StartsNoCase(line, "num_secrets")) {
            const bool secrets = StartsNoCase(line, "num_secrets");
            const auto v = ValueOf(line);
            if (!v)
                continue;
            const auto n = CountOf(*v);
            if (!n) {
                add(FindingSeverity::Error, "the count is not a plain number: the game ignores the line", lineNo);
                // Only num_levels sets the flag: a bad num_secrets does not explain why normal
                // levels are missing.
                levelRuleBroken = levelRuleBroken || !secrets;
                continue;
            }
            if (*n > MaxLevelsPerMission) {
                add(FindingSeverity::Error, "the game takes at most 127 " + std::string(secrets ? "secret " : "") +
                                                "levels: it ignores the line", lineNo);
                levelRuleBroken = levelRuleBroken || !secrets;
                continue;
            }
            // A second num_levels replaces the first: its normal levels are dropped and the count
            // starts again, while secret levels already read stay.
            if (!secrets) {
                sawLevelCount = true;
                levelCount = 0;
                std::erase_if(state.Levels, [](const MissionLevel& l) { return !l.Secret; });
            }
            // Counts the lines used up after the directive. A line that ends the reading counts as
            // used, so the branches that stop at such a line raise it before they leave the loop.
            std::size_t taken = 0;
            for (; taken < *n; ++taken) {
                const std::size_t at = i + 1 + taken;
                // The text ended early. There is no line to use up here, so taken stays as it is.
                if (at >= lines.Text.size()) {
                    add(FindingSeverity::Error,
                        (secrets ? "num_secrets" : "num_levels") + std::string(" says ") + std::to_string(*n) +
                            " but only " + std::to_string(taken) + " lines follow: the game stops there",
                        lineNo);
                    break;
                }
                const std::string& l = lines.Text[at];
                const int atNo = static_cast<int>(at) + 1;
                std::string_view name;
                std::optional<unsigned long> secretOf;
                if (secrets) {
                    // "secret1.rl2,4" is split into the level's name and 4, the normal level it
                    // belongs to.
                    const auto comma = l.find(',');
                    if (comma == std::string::npos) {
                        add(FindingSeverity::Error, "a secret level line is \"name,level\": without the \",\" the game stops "
                                                    "reading secret levels here", atNo);
                        ++taken; // the loader has read the line
                        break;
                    }
                    name = FirstWord(std::string_view(l).substr(0, comma));
                    const std::string_view rest = std::string_view(l).substr(comma + 1);
                    // Blanks before the number are skipped and whatever follows the digits is
                    // ignored. With no digits the value stays 0, which the range test below
                    // refuses.
                    unsigned long ls = 0;
                    std::size_t k = 0;
                    while (k < rest.size() && IsSpace(rest[k]))
                        ++k;
                    while (k < rest.size() && std::isdigit(static_cast<unsigned char>(rest[k])))
                        ls = std::min<unsigned long>(ls * 10 + static_cast<unsigned long>(rest[k++] - '0'), 1000000);
                    secretOf = ls;
                } else {
                    name = FirstWord(l);
                }
                if (name.empty() || name.size() > MaxMissionFileName) {
                    add(FindingSeverity::Error,
                        "the level name \"" + std::string(name) + "\" " +
                            (name.empty() ? "is empty" : "is longer than 12 characters") +
                            ": the game stops reading " + (secrets ? "secret " : "") + "levels here",
                        atNo);
                    levelRuleBroken = levelRuleBroken || !secrets;
                    ++taken;
                    break;
                }
                // Measured against the normal levels read so far, so num_levels has to stand
                // before num_secrets. After 10 levels, 1 to 10 pass; before any, every secret
                // level is refused.
                if (secretOf && (*secretOf < 1 || *secretOf > levelCount)) {
                    add(FindingSeverity::Error,
                        "the secret level's exit level " + std::to_string(*secretOf) + " is outside 1.." +
                            std::to_string(levelCount) + ": the game stops reading secret levels here",
                        atNo);
                    ++taken;
                    break;
                }
                // Usually the count has run past the list. With "num_levels = 5" and three levels,
                // a following "num_secrets = 1" is taken as the fourth name, reported here and
                // used up, so it no longer works as a directive.
                if (!IsLevelFileName(name)) {
                    add(FindingSeverity::Error,
                        std::string(secrets ? "num_secrets" : "num_levels") + " counts more levels than are listed: the "
                            "game takes \"" + std::string(name) + "\" as a level file",
                        atNo);
                    levelRuleBroken = levelRuleBroken || !secrets;
                    ++taken;
                    break;
                }
                state.Levels.push_back({std::string(name), atNo, secrets});
                if (!secrets)
                    ++levelCount;
            }
            // Steps over the lines used up, so they are not judged again as lines of their own.
            // With the directive at index 4 and three levels taken, i becomes 7 and the loop goes
            // on at 8.
            i += std::min<std::size_t>(taken, *n);
            continue;
        }
        if (line.empty() || TrimLeftBlanks(line).empty() || TrimLeftBlanks(line)[0] == ';')
            continue;
        // Later lines that look like a name line are passed over without a finding.
        if (i == 0 || NameKeyOf(line, state.Kind) != NameKind::None)
            continue; // the first line was judged above
        // Directives are judged only under a "!name" first line. Otherwise a line starting with
        // "!" falls through and is reported as unknown.
        if (line[0] == '!' && nameKind == NameKind::Extensible) {
            if (!StartsNoCase(line.substr(1), "ham"))
                add(FindingSeverity::Error, "the game does not support this directive and refuses the mission", lineNo);
            continue;
        }
        // Levels covered by a count were stepped over above, so a level name that gets here lies
        // outside the counted lines.
        if (IsLevelFileName(FirstWord(line))) {
            add(FindingSeverity::Warning,
                sawLevelCount ? "num_levels does not count this level: the game never plays it"
                              : "a level before num_levels: the game never plays it",
                lineNo);
            continue;
        }
        add(FindingSeverity::Warning, "the game does not know this line and ignores it", lineNo);
    }
    // Left out when an earlier error already explains the missing levels. Secret levels do not
    // help, since levelCount leaves them out.
    if (levelCount == 0 && !levelRuleBroken)
        add(FindingSeverity::Error, "the mission has no levels: the game says \"Failed to parse mission file\"", 0);
    // Looks only at the levels accepted above, normal and secret; one match is enough for a single
    // warning about the whole file.
    if (state.Kind == MissionKind::Descent1 &&
        std::any_of(state.Levels.begin(), state.Levels.end(), [](const MissionLevel& l) { return IsDescent2LevelName(l.Name); }))
        add(FindingSeverity::Warning, "Descent II levels in a .msn file: the game plays it as a Descent I mission", 0);
}

} // namespace zev

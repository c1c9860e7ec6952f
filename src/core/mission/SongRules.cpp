// The mission's song lists: dxx-r.sng (read first, and the only one that may name MIDI, OGG, FLAC
// and MP3 files or a "!Rebirth.secret" list) and descent.sng (HMP songs, which every version of the
// game plays). Each line's first word is a file the game looks for.
#include "core/base/Paths.h"
#include "core/base/Limits.h"
#include "core/base/TextFunctions.h"
#include "core/mission/MissionRules.h"

#include <algorithm>
#include <cctype>

namespace zev {

namespace {

// The closing blank is part of the label, so removing it leaves the song name at the start of the
// line.
constexpr std::string_view SecretLabel = "!Rebirth.secret ";

enum class SongListKind { Plain, Extended };

// Takes each line through a chain of tests that stops at the first reason the game would ignore
// it, so such a line gets one warning. A line that passes may still get two: one for its format in
// a plain list and one for a missing file.
void CheckList(MissionCheckState& state, const FoundFile& list, SongListKind kind)
{
    const bool extended = kind == SongListKind::Extended;
    const Bytes bytes = state.Sources.Read(list);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line break runs to the end of the text; pos then lands one past
        // the end and the loop stops.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before empty lines are skipped, so the numbers match what a text editor shows.
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // In a plain list the label stays, so "!Rebirth.secret" itself is taken as the song name
        // and reported as ignored.
        if (extended && line.starts_with(SecretLabel))
            line.remove_prefix(SecretLabel.size());
        const auto blank = std::find_if(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
        const std::string name(line.begin(), blank);
        auto add = [&](FindingSeverity s, std::string rule) { state.Add(s, std::move(rule), list.File, list.Entry, {}, lineNo); };
        // A line that starts with a blank has an empty first word and is passed over without a
        // finding, as is a lone 0x1a, the old DOS end-of-file mark.
        if (name.empty() || (line.size() == 1 && line[0] == 0x1a))
            continue;
        if (name.size() > MaxSongName) {
            add(FindingSeverity::Warning, "the song name is longer than 15 characters: the game ignores the line");
            continue;
        }
        // The last dot counts: "a.b.hmp" has the extension "hmp". A name ending in a dot has an
        // empty one and fails the format test below.
        const auto dot = name.rfind('.');
        if (dot == std::string::npos) {
            add(FindingSeverity::Warning, "the song name has no extension: the game ignores the line");
            continue;
        }
        const std::string ext = LowerCase(name.substr(dot + 1));
        const bool hmp = ext == "hmp";
        const bool other = ext == "mid" || ext == "ogg" || ext == "flac" || ext == "mp3";
        if (!hmp && !other) {
            add(FindingSeverity::Warning, "the game plays HMP, MIDI, OGG, FLAC and MP3 songs: it ignores \"" + name + "\"");
            continue;
        }
        if (!hmp && !extended)
            add(FindingSeverity::Warning, "descent.sng names a " + UpperCase(ext) + " song: versions of the game other than "
                                          "this one play only HMP songs from it; name such songs in dxx-r.sng");
        // Searches the main HOG and the game folder as well, since a mission may name songs it
        // does not bring along.
        if (!state.Sources.Find(name))
            add(FindingSeverity::Warning, "the song \"" + name + "\" is in neither HOG nor the game folder: the game plays "
                                          "nothing there");
    }
}

} // namespace

// Looks for the lists in the mission's own HOG alone, so the stock lists are not checked. Both are
// checked when both are there, although this game reads just one.
void CheckSongLists(MissionCheckState& state)
{
    const auto extended = state.Sources.FindInMission("dxx-r.sng");
    const auto plain = state.Sources.FindInMission("descent.sng");
    if (extended)
        CheckList(state, *extended, SongListKind::Extended);
    if (plain) {
        CheckList(state, *plain, SongListKind::Plain);
        if (extended)
            state.Add(FindingSeverity::Note, "with a dxx-r.sng this game reads that list and not descent.sng", *plain);
    }
}

} // namespace zev

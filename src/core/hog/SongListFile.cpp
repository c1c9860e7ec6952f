/*
 * Reads a song list's text into numbered lines, makes up a list when there is none, and joins
 * names back into text. The functions share no state. Parsing drops whatever follows a name on its
 * line, so parsing a list and formatting its names does not give back the same text.
 */
#include "core/hog/SongListFile.h"

namespace zev {

std::vector<SongListLine> ParseSongList(std::string_view text)
{
    std::vector<SongListLine> lines;
    std::size_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line that starts with a blank gives an empty name and is passed over, though it has
        // been counted in `number`.
        const auto blank = line.find_first_of(" \t\v\f\r");
        const std::string_view name = line.substr(0, blank);
        if (name.empty() || name == "\x1a")
            continue;
        lines.push_back({number, std::string(name)});
    }
    return lines;
}

std::vector<std::string> DefaultSongList(const std::function<bool(const std::string&)>& exists)
{
    std::vector<std::string> names = {"descent.hmp", "briefing.hmp", "endlevel.hmp", "endgame.hmp", "credits.hmp"};
    // The first number with neither file ends the list: with only game01.hmp and game03.hmp
    // present, game03.hmp is not added.
    for (int i = 0; i < 30; ++i) {
        const std::string two = "game" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + ".hmp";
        const std::string one = "game" + std::to_string(i) + ".hmp";
        if (exists(two))
            names.push_back(two);
        else if (exists(one))
            names.push_back(one);
        else
            break;
    }
    return names;
}

std::string FormatSongList(const std::vector<std::string>& fileNames)
{
    std::string text;
    for (const auto& name : fileNames)
        text += name + "\r\n";
    return text;
}

} // namespace zev

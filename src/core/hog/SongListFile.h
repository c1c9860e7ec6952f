#pragma once
// The game's song lists: "descent.sng" (HMP songs, read by every version of the game) and the source
// ports' "dxx-r.sng" (read before it, and allowed to name OGG, FLAC, MIDI and MP3 files). One song a
// line, in the game's order (title, briefing, end of level, end of game, credits, then the levels);
// the file name ends at the first blank, and what follows it on the line (bank files in the original
// list) is kept for the game, not read by it.
#include "core/base/FileIo.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

inline constexpr std::string_view StockSongListName = "descent.sng";
inline constexpr std::string_view PortSongListName = "dxx-r.sng";

struct SongListLine {
    std::size_t LineNumber = 0; // from 1, in the file
    std::string FileName;       // up to the first blank
};

// The lines that name a song (empty lines and the lone end-of-file byte some lists carry are passed over).
std::vector<SongListLine> ParseSongList(std::string_view text);

// What the game plays when an archive holds no song list: the title, briefing, end of level, end of
// game and credits songs, then "game01.hmp", "game02.hmp", ... (or "game1.hmp", ...) as far as
// `exists` finds them.
std::vector<std::string> DefaultSongList(const std::function<bool(const std::string&)>& exists);

// A list naming `fileNames` in order, one a line, lines ended with CR LF as the game's own list.
std::string FormatSongList(const std::vector<std::string>& fileNames);

} // namespace zev

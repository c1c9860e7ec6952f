#pragma once
// What a mission changes against the stock game: the bitmaps its POG files replace (per level, with
// the old and new sizes), the robots, joints, models and object bitmaps its HXM files replace, the
// sounds of its sound files that differ from the stock ones, and the songs, briefings, palettes and
// other entries it brings in place of the stock HOG's or adds.
#include "core/base/FileIo.h"
#include "core/images/Dib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zev {

struct BitmapChange {
    std::string Pog;  // the POG entry
    std::uint16_t Number = 0; // bitmap number in the PIG, from 1
    std::string Name; // the PIG's name for it ("" when past the PIG)
    unsigned OldWidth = 0, OldHeight = 0, NewWidth = 0, NewHeight = 0;
};

struct MissionChange {
    std::string Kind;  // "robot", "joint", "model", "object bitmap", "sound", "song", "briefing", "palette", "entry"
    std::string Entry; // the mission HOG's entry
    std::string What;  // "robot 3", "sound 5 laser03 (22 kHz)", "replaced", "added"
};

struct MissionChanges {
    std::vector<BitmapChange> Bitmaps;
    std::vector<MissionChange> Others;
};

struct MissionDiffInput {
    std::string MissionHog;
    std::string StockHog; // empty: none, every entry counts as added
    std::string GameDir;  // the PIG files and the stock sounds; empty: none
};

MissionChanges DiffMission(const MissionDiffInput& input);

// Old beside new for every replaced bitmap, one pair a row, on the stock palette (groupa.256 from the
// stock HOG, else our fallback). Empty (0 x 0) when nothing is replaced.
Dib MissionContactSheet(const MissionDiffInput& input, const MissionChanges& changes);

} // namespace zev

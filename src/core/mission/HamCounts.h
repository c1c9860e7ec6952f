#pragma once
// What a mission check needs of the main table file: its version, the bitmaps that are wall
// textures, and how many robots, joints and models it defines (the ranges a level's HXM must keep to).
#include "core/tables/TableFile.h"

#include <cstdint>
#include <vector>

namespace zev {

struct HamCounts {
    std::int32_t Version = 0;
    std::vector<std::uint16_t> TextureBitmaps; // bitmap numbers of the wall textures, in table order
    std::uint32_t RobotTypes = 0;
    std::uint32_t RobotJoints = 0;
    std::uint32_t PolygonModels = 0;
};

// The engine's own table size, fixed whatever the table file says.
inline constexpr std::uint32_t MaxBitmapFiles = static_cast<std::uint32_t>(MaxGameBitmaps);

HamCounts HamCountsOf(const TableFile& ham);

} // namespace zev

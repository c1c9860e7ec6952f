#pragma once
// What a mission check needs of the main table file (HAM): its version, the bitmaps that are wall
// textures, and how many robots, joints and models it defines (the ranges a level's HXM must keep to).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zev {

struct HamCounts {
    std::int32_t Version = 0;
    std::vector<std::uint16_t> TextureBitmaps; // bitmap numbers of the wall textures, in table order
    std::uint32_t RobotTypes = 0;
    std::uint32_t RobotJoints = 0;
    std::uint32_t PolygonModels = 0;
};

// The engine's own table sizes, fixed whatever the HAM says.
inline constexpr std::uint32_t MaxObjectBitmaps = 610;
inline constexpr std::uint32_t MaxBitmapFiles = 2620;

// Reads "HAM!" files of version 2 (which carry their sounds) and 3. FormatError naming `name` when
// the tables run past the end or a count is not plausible.
HamCounts ParseHamCounts(std::span<const std::uint8_t> bytes, const std::string& name);

} // namespace zev

#pragma once
// The first bytes of a level file as the game reads them: "LVLP", the version, the offsets of the
// mine and of the game data, then (from version 2) the name of the palette the level is drawn in.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zev {

inline constexpr std::string_view DefaultLevelPalette = "groupa.256";
// The loader reads the palette name into a line buffer of this many characters.
inline constexpr std::size_t LevelPaletteNameField = 12;
// Bytes of a level enough for its header.
inline constexpr std::size_t LevelHeaderBytes = 64;

struct LevelHeader {
    std::int32_t Version = 0;
    std::int32_t MineOffset = 0;
    std::int32_t GameOffset = 0;
    std::string Palette; // as written; empty for levels older than version 2 or with an empty line
    // The palette the game draws the level in: the one named, else groupa.256.
    std::string PaletteOrDefault() const { return Palette.empty() ? std::string(DefaultLevelPalette) : Palette; }
};

// Nothing when `head` does not start with "LVLP" or is shorter than the fixed part (16 bytes).
std::optional<LevelHeader> ParseLevelHeader(std::span<const std::uint8_t> head);

} // namespace zev

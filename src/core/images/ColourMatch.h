#pragma once
// The plain rule that brings foreign colours onto the game palette: components halved (rounding up),
// squared distance, the lowest index wins ties, distances of 32768 or more keep the default. Only
// colours 0 … 253 are candidates: 254 and 255 are the see-through and transparent colours, which a
// picture gets from its alpha, never because a colour looked like theirs.
#include "core/images/GamePaletteData.h"
#include "core/images/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zev {

// Matches against one palette; remembers what it has matched, so pictures with many pixels of few
// colours cost little, and looks only at the entries that can be nearest for the part of the colour
// cube a colour lies in, so a new colour costs little too. Not thread-safe (the editor runs on one
// thread).
class NearestMatcher {
public:
    explicit NearestMatcher(const RgbPalette& palette);
    std::uint8_t Match(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t defaultIndex) const;

private:
    std::array<std::int32_t, 256> R{}, G{}, B{};
    mutable std::unique_ptr<std::uint8_t[]> Cache; // by halved components; 255 = not yet known, 254 = none near
    // Per cell of the halved cube: the entries (in index order) that can be nearest to a colour in it.
    std::vector<std::uint32_t> CellStart;
    std::vector<std::uint8_t> CellEntries;
    std::uint8_t Search(int r, int g, int b) const; // index, or 254 when nothing is near enough
};

// Against the game palette.
std::uint8_t NearestGameColour(const GamePaletteData& game, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                               std::uint8_t defaultIndex);

// table[i] = the game colour nearest to the palette's colour i (default 255); table[255] = 255.
std::array<std::uint8_t, 256> BuildPaletteRemap(const RgbPalette& palette, const GamePaletteData& game);

} // namespace zev

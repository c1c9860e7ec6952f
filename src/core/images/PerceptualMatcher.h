#pragma once
// Nearest colour by eye: the few entries nearest in OKLab (where equal steps look about equally far)
// are weighed by CIEDE2000, so dark tones and saturated colours find the entry that looks like them
// rather than the one nearest in raw RGB. Like the plain rule, only colours 0 … 253 are candidates.
#include "core/images/ColourError.h"
#include "core/images/GamePaletteData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zev {

struct OkLab {
    float L = 0, A = 0, B = 0;
};

// sRGB components 0 … 1 of one 8-bit value, and back (rounded, clamped).
float LinearOfByte(std::uint8_t v);
std::uint8_t ByteOfLinear(float linear);
OkLab OkLabOfLinear(float r, float g, float b);

class PerceptualMatcher {
public:
    explicit PerceptualMatcher(const GamePaletteData& palette);
    // The palette has 6-bit components, so colours are looked up by their top six bits each (as
    // the middle of the four 8-bit values each stands for): a table of 64³ answers filled as colours
    // come. A colour of the palette finds its own entry (the lowest one, when it is there twice).
    std::uint8_t Match(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

private:
    std::array<OkLab, SeeThroughColour> Entries{};
    std::array<CieLab, SeeThroughColour> LabEntries{};
    std::unique_ptr<std::uint8_t[]> Exact;         // by 6-bit colour: the entry of exactly that colour, or 255
    mutable std::unique_ptr<std::uint8_t[]> Cache; // 255 = not yet known
    // Per cell of 8³ keys: the entries that can be among the nearest few to a colour in it.
    std::vector<std::uint32_t> CellStart;
    std::vector<std::uint8_t> CellEntries;
    std::uint8_t Search(unsigned key) const;
};

} // namespace zev

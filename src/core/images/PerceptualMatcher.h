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

// Linear light of the 256 sRGB byte values, and a step table back: every pixel of a dither goes
// through both, so they are inline.
struct LinearLightTable {
    static constexpr std::size_t Steps = 65536; // finer than the gap between any two bytes
    std::array<float, 256> Values{};
    std::array<std::uint8_t, Steps + 1> Bytes{}; // the byte at or below each step
    LinearLightTable();
};
const LinearLightTable& LinearLight();

// sRGB components 0 … 1 of one 8-bit value, and back (rounded to the nearest byte, clamped).
inline float LinearOfByte(std::uint8_t v) { return LinearLight().Values[v]; }
inline std::uint8_t ByteOfLinear(const LinearLightTable& t, float linear)
{
    if (!(linear > 0.0f))
        return 0;
    if (linear >= 1.0f)
        return 255;
    std::size_t b = t.Bytes[static_cast<std::size_t>(linear * LinearLightTable::Steps)];
    if (b < 255 && t.Values[b + 1] <= linear)
        ++b;
    if (b < 255 && t.Values[b + 1] - linear < linear - t.Values[b])
        ++b;
    return static_cast<std::uint8_t>(b);
}
inline std::uint8_t ByteOfLinear(float linear) { return ByteOfLinear(LinearLight(), linear); }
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

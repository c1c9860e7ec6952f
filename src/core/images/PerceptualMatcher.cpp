#include "core/images/PerceptualMatcher.h"

#include <algorithm>
#include <cmath>

namespace zev {

namespace {

constexpr unsigned Levels = 64;
constexpr std::uint8_t Unknown = 255;

float Linearise(float s) { return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f); }

struct LinearTable {
    std::array<float, 256> Values{};
    LinearTable()
    {
        for (unsigned v = 0; v < 256; ++v)
            Values[v] = Linearise(static_cast<float>(v) / 255.0f);
    }
};

const LinearTable& Linear()
{
    static const LinearTable table;
    return table;
}

} // namespace

float LinearOfByte(std::uint8_t v) { return Linear().Values[v]; }

std::uint8_t ByteOfLinear(float linear)
{
    // The nearest byte by its linear value: a binary search in the 256 values, exact at every byte.
    const auto& v = Linear().Values;
    if (!(linear > 0.0f))
        return 0;
    if (linear >= 1.0f)
        return 255;
    const auto it = std::lower_bound(v.begin(), v.end(), linear);
    const auto hi = static_cast<std::size_t>(it - v.begin());
    if (hi == 0)
        return 0;
    return static_cast<std::uint8_t>(linear - v[hi - 1] < v[hi] - linear ? hi - 1 : hi);
}

OkLab OkLabOfLinear(float r, float g, float b)
{
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

PerceptualMatcher::PerceptualMatcher(const GamePaletteData& palette)
{
    const auto& rgb = palette.RgbTable();
    for (std::size_t j = 0; j < Entries.size(); ++j)
        Entries[j] = OkLabOfLinear(LinearOfByte(rgb[3 * j]), LinearOfByte(rgb[3 * j + 1]), LinearOfByte(rgb[3 * j + 2]));
}

std::uint8_t PerceptualMatcher::Search(unsigned key) const
{
    // The key's colour as the game's 8-bit form of a 6-bit value (×4), so palette colours meet
    // themselves at distance 0.
    const auto channel = [](unsigned k) { return static_cast<std::uint8_t>(4 * k); };
    const OkLab c = OkLabOfLinear(LinearOfByte(channel(key >> 12)), LinearOfByte(channel((key >> 6) & 63)),
                                  LinearOfByte(channel(key & 63)));
    float best = 1e30f;
    std::uint8_t result = 0;
    for (std::size_t j = 0; j < Entries.size(); ++j) {
        const float dl = c.L - Entries[j].L, da = c.A - Entries[j].A, db = c.B - Entries[j].B;
        const float d = dl * dl + da * da + db * db;
        if (d < best) {
            best = d;
            result = static_cast<std::uint8_t>(j);
        }
    }
    return result;
}

std::uint8_t PerceptualMatcher::Match(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const
{
    if (!Cache) {
        Cache = std::make_unique<std::uint8_t[]>(std::size_t{Levels} * Levels * Levels);
        std::fill_n(Cache.get(), std::size_t{Levels} * Levels * Levels, Unknown);
    }
    const unsigned key = (unsigned{red} >> 2) << 12 | (unsigned{green} >> 2) << 6 | (unsigned{blue} >> 2);
    std::uint8_t& slot = Cache[key];
    if (slot == Unknown)
        slot = Search(key);
    return slot;
}

} // namespace zev

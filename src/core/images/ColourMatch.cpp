#include "core/images/ColourMatch.h"

#include <algorithm>
#include <cstring>

namespace zev {

namespace {

constexpr int Halve(int v) { return (v + 1) / 2; }
constexpr int HalfLevels = 129; // halved components run 0 ... 128
constexpr std::uint16_t Unknown = 0xFFFF;
constexpr std::uint16_t NoMatch = 256;
constexpr std::size_t MatchableColours = SeeThroughColour; // 0 … 253

} // namespace

NearestMatcher::NearestMatcher(const RgbPalette& palette)
{
    for (std::size_t j = 0; j < 256; ++j) {
        R[j] = Halve(palette[3 * j]);
        G[j] = Halve(palette[3 * j + 1]);
        B[j] = Halve(palette[3 * j + 2]);
    }
}

std::uint16_t NearestMatcher::Search(int r, int g, int b) const
{
    // The first smallest distance is the same entry the scan that stops at distance 0 finds.
    std::array<std::int32_t, MatchableColours> d;
    for (std::size_t j = 0; j < MatchableColours; ++j) {
        std::int32_t dr = r - R[j], dg = g - G[j], db = b - B[j];
        d[j] = dr * dr + dg * dg + db * db;
    }
    std::int32_t best = 32768;
    std::uint16_t result = NoMatch;
    for (std::size_t j = 0; j < MatchableColours; ++j) {
        if (d[j] < best) {
            best = d[j];
            result = static_cast<std::uint16_t>(j);
        }
    }
    return result;
}

std::uint8_t NearestMatcher::Match(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                  std::uint8_t defaultIndex) const
{
    int r = Halve(red), g = Halve(green), b = Halve(blue);
    if (!Cache) {
        Cache = std::make_unique<std::uint16_t[]>(std::size_t{HalfLevels} * HalfLevels * HalfLevels);
        std::fill_n(Cache.get(), std::size_t{HalfLevels} * HalfLevels * HalfLevels, Unknown);
    }
    std::uint16_t& slot = Cache[(static_cast<std::size_t>(r) * HalfLevels + static_cast<std::size_t>(g)) * HalfLevels +
                                static_cast<std::size_t>(b)];
    if (slot == Unknown)
        slot = Search(r, g, b);
    return slot == NoMatch ? defaultIndex : static_cast<std::uint8_t>(slot);
}

std::uint8_t NearestGameColour(const GamePaletteData& game, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                               std::uint8_t defaultIndex)
{
    return game.Matcher().Match(red, green, blue, defaultIndex);
}

std::array<std::uint8_t, 256> BuildPaletteRemap(const RgbPalette& palette, const GamePaletteData& game)
{
    const NearestMatcher& m = game.Matcher();
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = m.Match(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 255);
    table[255] = 255; // the transparent colour survives whatever it matched
    return table;
}

} // namespace zev

#include "core/images/ColourMatch.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zev {

namespace {

constexpr int Halve(int v) { return (v + 1) / 2; }
constexpr int HalfLevels = 129; // halved components run 0 ... 128
// Results are 0 … 253, so the table holds bytes: half the memory, and far fewer cache misses.
constexpr std::uint8_t Unknown = 255;
constexpr std::uint8_t NoMatch = 254;
constexpr std::size_t MatchableColours = SeeThroughColour; // 0 … 253
constexpr int CellSide = 16;
constexpr int Cells = (HalfLevels + CellSide - 1) / CellSide;

} // namespace

NearestMatcher::NearestMatcher(const RgbPalette& palette)
{
    for (std::size_t j = 0; j < 256; ++j) {
        R[j] = Halve(palette[3 * j]);
        G[j] = Halve(palette[3 * j + 1]);
        B[j] = Halve(palette[3 * j + 2]);
    }
    // An entry can be nearest to some colour of a cell only if its least distance to the cell is
    // no more than the smallest greatest distance of any entry; the rest need never be looked at.
    CellStart.reserve(Cells * Cells * Cells + 1);
    for (int cr = 0; cr < Cells; ++cr)
        for (int cg = 0; cg < Cells; ++cg)
            for (int cb = 0; cb < Cells; ++cb) {
                const int lo[3] = {cr * CellSide, cg * CellSide, cb * CellSide};
                std::array<std::int32_t, MatchableColours> least{};
                std::int32_t bound = INT32_MAX;
                for (std::size_t j = 0; j < MatchableColours; ++j) {
                    const int v[3] = {R[j], G[j], B[j]};
                    std::int32_t dmin = 0, dmax = 0;
                    for (int c = 0; c < 3; ++c) {
                        const int a = lo[c], b = std::min(lo[c] + CellSide - 1, HalfLevels - 1);
                        const int inside = v[c] < a ? a - v[c] : v[c] > b ? v[c] - b : 0;
                        const int far = std::max(std::abs(v[c] - a), std::abs(v[c] - b));
                        dmin += inside * inside;
                        dmax += far * far;
                    }
                    least[j] = dmin;
                    bound = std::min(bound, dmax);
                }
                CellStart.push_back(static_cast<std::uint32_t>(CellEntries.size()));
                for (std::size_t j = 0; j < MatchableColours; ++j)
                    if (least[j] <= bound)
                        CellEntries.push_back(static_cast<std::uint8_t>(j));
            }
    CellStart.push_back(static_cast<std::uint32_t>(CellEntries.size()));
}

std::uint8_t NearestMatcher::Search(int r, int g, int b) const
{
    // The first smallest distance is the same entry the scan that stops at distance 0 finds; the
    // cell's entries hold every entry at that distance, in index order.
    const auto cell = static_cast<std::size_t>(((r / CellSide) * Cells + g / CellSide) * Cells + b / CellSide);
    std::int32_t best = 32768;
    std::uint8_t result = NoMatch;
    for (std::uint32_t k = CellStart[cell]; k < CellStart[cell + 1]; ++k) {
        const std::size_t j = CellEntries[k];
        const std::int32_t dr = r - R[j], dg = g - G[j], db = b - B[j];
        const std::int32_t d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            result = static_cast<std::uint8_t>(j);
        }
    }
    return result;
}

std::uint8_t NearestMatcher::Match(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                  std::uint8_t defaultIndex) const
{
    int r = Halve(red), g = Halve(green), b = Halve(blue);
    if (!Cache) {
        Cache = std::make_unique<std::uint8_t[]>(std::size_t{HalfLevels} * HalfLevels * HalfLevels);
        std::fill_n(Cache.get(), std::size_t{HalfLevels} * HalfLevels * HalfLevels, Unknown);
    }
    std::uint8_t& slot = Cache[(static_cast<std::size_t>(r) * HalfLevels + static_cast<std::size_t>(g)) * HalfLevels +
                                static_cast<std::size_t>(b)];
    if (slot == Unknown)
        slot = Search(r, g, b);
    return slot == NoMatch ? defaultIndex : slot;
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

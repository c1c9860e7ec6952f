/*
 * Finds the palette entry that looks closest to an RGB colour, at 6 bits a channel. The
 * constructor converts the palette to OKLab and CIELAB, notes exact matches and lists, for each
 * block of 8 by 8 by 8 keys, the entries that can matter there. Match tries the exact table, then
 * its cache, and calls Search for a key not seen before. Search ranks the block's entries by OKLab
 * distance and lets CIEDE2000 choose among the nearest four. Match fills the cache although it is
 * const, so calls from several threads on one matcher need a lock outside.
 */
#include "core/images/PerceptualMatcher.h"

#include <algorithm>
#include <cmath>

namespace zev {

namespace {

constexpr unsigned Levels = 64;
// Marks an empty slot in both tables, so it must not be the index of an entry that can be matched.
constexpr std::uint8_t Unknown = 255;
constexpr unsigned CellSide = 8; // keys
constexpr unsigned Cells = Levels / CellSide;
// Used for the shortlist in Search and for the pruning bound in the constructor; the two must
// agree, or a block could lack an entry the shortlist needs.
constexpr std::size_t Few = 4;   // weighed by CIEDE2000

// The middle of a key's four 8-bit values, in linear light.
float KeyLinear(float k)
{
    // Key 10 stands for bytes 40 to 43, so the middle is 41.5, and the result lies halfway between
    // the linear values of 41 and 42.
    const float byte = std::clamp(4.0f * k + 1.5f, 0.0f, 255.0f);
    const auto lo = static_cast<std::uint8_t>(byte);
    const auto hi = static_cast<std::uint8_t>(std::min(255, lo + 1));
    return LinearOfByte(lo) + (LinearOfByte(hi) - LinearOfByte(lo)) * (byte - static_cast<float>(lo));
}

// The sRGB curve: a straight line near black, a power above it.
float Linearise(float s) { return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f); }

} // namespace

LinearLightTable::LinearLightTable()
{
    for (unsigned v = 0; v < 256; ++v)
        Values[v] = Linearise(static_cast<float>(v) / 255.0f);
    std::size_t b = 0;
    // Each step gets the highest byte whose linear value does not exceed it. Both sequences rise,
    // so b never has to go back; Values must be complete before this loop.
    for (std::size_t k = 0; k <= Steps; ++k) {
        const float x = static_cast<float>(k) / Steps;
        while (b < 255 && Values[b + 1] <= x)
            ++b;
        Bytes[k] = static_cast<std::uint8_t>(b);
    }
}

const LinearLightTable& LinearLight()
{
    static const LinearLightTable table;
    return table;
}

// Takes linear light, not sRGB bytes. Black gives 0, 0, 0, and white gives a lightness of about 1
// with both colour axes near 0.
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
    Exact = std::make_unique<std::uint8_t[]>(std::size_t{Levels} * Levels * Levels);
    std::fill_n(Exact.get(), std::size_t{Levels} * Levels * Levels, Unknown);
    for (std::size_t j = 0; j < Entries.size(); ++j) {
        const float r = LinearOfByte(rgb[3 * j]), g = LinearOfByte(rgb[3 * j + 1]), b = LinearOfByte(rgb[3 * j + 2]);
        Entries[j] = OkLabOfLinear(r, g, b);
        LabEntries[j] = CieLabOfLinear(r, g, b);
        // 8-bit forms of 6-bit values are multiples of 4 (a value above 63 shows as 255, no multiple).
        if (rgb[3 * j] % 4 == 0 && rgb[3 * j + 1] % 4 == 0 && rgb[3 * j + 2] % 4 == 0) {
            // The key holds red in the top six bits, then green, then blue: 4, 8, 12 becomes 1, 2,
            // 3 and the key 4096 + 128 + 3 = 4227. Match and Search use the same packing.
            std::uint8_t& e = Exact[unsigned{rgb[3 * j]} / 4 << 12 | unsigned{rgb[3 * j + 1]} / 4 << 6 | unsigned{rgb[3 * j + 2]} / 4];
            // Of entries with the same colour the lowest index stays, which agrees with how Search
            // breaks ties.
            if (e == Unknown)
                e = static_cast<std::uint8_t>(j);
        }
    }
    // The cells' colours lie in a box of OKLab (found from 27 points of the cell, widened a little
    // for the curve between them); an entry farther from the box than the few nearest can be from
    // any point of it is never looked at for that cell.
    CellStart.reserve(Cells * Cells * Cells + 1);
    for (unsigned cr = 0; cr < Cells; ++cr)
        for (unsigned cg = 0; cg < Cells; ++cg)
            for (unsigned cb = 0; cb < Cells; ++cb) {
                float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
                for (int i = 0; i < 27; ++i) {
                    // The digits of i in base 3 choose start, middle or end of the block on each
                    // axis, at offsets 0, 3.5 and 7. For i = 14 they are 1, 1, 2, giving 3.5, 3.5,
                    // 7.
                    const float at[3] = {float(cr * CellSide) + float(i / 9) * (CellSide - 1) / 2.0f,
                                         float(cg * CellSide) + float(i / 3 % 3) * (CellSide - 1) / 2.0f,
                                         float(cb * CellSide) + float(i % 3) * (CellSide - 1) / 2.0f};
                    const OkLab c = OkLabOfLinear(KeyLinear(at[0]), KeyLinear(at[1]), KeyLinear(at[2]));
                    const float v[3] = {c.L, c.A, c.B};
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], v[k]);
                        hi[k] = std::max(hi[k], v[k]);
                    }
                }
                for (int k = 0; k < 3; ++k) {
                    // The fixed part still widens a box that is almost flat: an extent of 0.05 is
                    // padded by 0.007 on either side.
                    const float pad = 0.1f * (hi[k] - lo[k]) + 0.002f;
                    lo[k] -= pad;
                    hi[k] += pad;
                }
                std::array<float, SeeThroughColour> least{}, most{};
                for (std::size_t j = 0; j < Entries.size(); ++j) {
                    const float v[3] = {Entries[j].L, Entries[j].A, Entries[j].B};
                    float dmin = 0, dmax = 0;
                    for (int k = 0; k < 3; ++k) {
                        // `inside` is the gap to the box, zero within it, and `far` the way to its
                        // more distant face. Their squared sums are the least and greatest squared
                        // distance from the entry to any point of the box.
                        const float inside = v[k] < lo[k] ? lo[k] - v[k] : v[k] > hi[k] ? v[k] - hi[k] : 0.0f;
                        const float far = std::max(std::abs(v[k] - lo[k]), std::abs(v[k] - hi[k]));
                        dmin += inside * inside;
                        dmax += far * far;
                    }
                    least[j] = dmin;
                    most[j] = dmax;
                }
                std::array<float, SeeThroughColour> sorted = most;
                // The fourth smallest of the greatest distances: four entries are at most this far
                // from every point of the box, so one whose least distance is larger cannot be
                // among the nearest four. Those four pass the test themselves, so a block has at
                // least four candidates.
                std::nth_element(sorted.begin(), sorted.begin() + (Few - 1), sorted.end());
                const float bound = sorted[Few - 1];
                CellStart.push_back(static_cast<std::uint32_t>(CellEntries.size()));
                for (std::size_t j = 0; j < Entries.size(); ++j)
                    if (least[j] <= bound)
                        CellEntries.push_back(static_cast<std::uint8_t>(j));
            }
    // A closing offset, so that the last block's end can also be read as CellStart[cell + 1].
    CellStart.push_back(static_cast<std::uint32_t>(CellEntries.size()));
}

std::uint8_t PerceptualMatcher::Search(unsigned key) const
{
    const unsigned kr = key >> 12, kg = (key >> 6) & 63, kb = key & 63;
    const float r = KeyLinear(float(kr)), g = KeyLinear(float(kg)), b = KeyLinear(float(kb));
    const OkLab c = OkLabOfLinear(r, g, b);
    // The nearest few in OKLab, kept in order of distance, then the best of them by CIEDE2000.
    std::array<float, Few> dist;
    std::array<std::uint8_t, Few> which{};
    dist.fill(1e30f);
    // Must follow the constructor's loop order, red outermost. Key parts 10, 20, 63 lie in blocks
    // 1, 2, 7, which gives (1 * 8 + 2) * 8 + 7 = 87.
    const std::size_t cell = (kr / CellSide * Cells + kg / CellSide) * Cells + kb / CellSide;
    for (std::uint32_t n = CellStart[cell]; n < CellStart[cell + 1]; ++n) {
        const std::size_t j = CellEntries[n];
        const float dl = c.L - Entries[j].L, da = c.A - Entries[j].A, db = c.B - Entries[j].B;
        const float d = dl * dl + da * da + db * db;
        // Candidates come in rising index order, so at equal distance the lower index keeps its
        // place. A nearer one is inserted by shifting the farther ones down and dropping the
        // fourth.
        if (d >= dist[Few - 1])
            continue;
        std::size_t at = Few - 1;
        for (; at > 0 && dist[at - 1] > d; --at) {
            dist[at] = dist[at - 1];
            which[at] = which[at - 1];
        }
        dist[at] = d;
        which[at] = static_cast<std::uint8_t>(j);
    }
    const CieLab lab = CieLabOfLinear(r, g, b);
    std::uint8_t result = which[0];
    double best = 1e30;
    for (std::size_t k = 0; k < Few && dist[k] < 1e30f; ++k) {
        const double d = Ciede2000(lab, LabEntries[which[k]]);
        // On equal difference the lower index wins, whatever its OKLab rank.
        if (d < best || (d == best && which[k] < result)) {
            best = d;
            result = which[k];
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
    // Exact entries count only for colours whose channels are all multiples of 4. 40, 80, 120 may
    // be answered here, while 41, 80, 120 has the same key but goes to the search, which judges
    // the middle of the key.
    if (((red | green | blue) & 3) == 0 && Exact[key] != Unknown)
        return Exact[key];
    std::uint8_t& slot = Cache[key];
    // One search serves all 64 colours that share a key; later calls read the slot.
    if (slot == Unknown)
        slot = Search(key);
    return slot;
}

} // namespace zev

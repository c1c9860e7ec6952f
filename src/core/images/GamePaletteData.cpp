/*
 * Derives the 8-bit colour tables from a 6-bit palette and supplies a built-in palette. The tables
 * are filled once at construction; the two matchers are made only when first asked for and then
 * kept.
 */
#include "core/images/GamePaletteData.h"

#include "core/images/ColourMatch.h"
#include "core/images/PerceptualMatcher.h"

#include <algorithm>
#include <array>

namespace zev {

namespace {

std::uint8_t To8Bit(std::uint8_t v)
{
    // A full 6-bit 63 becomes 252; 64 and above would give 256 or more and are held at 255.
    return static_cast<std::uint8_t>(std::min(4 * static_cast<unsigned>(v), 255u));
}

Rgb6Table MakeFallbackPalette()
{
    Rgb6Table p{};
    std::size_t i = 0;
    auto put = [&](unsigned r, unsigned g, unsigned b) {
        p[3 * i] = static_cast<std::uint8_t>(r);
        p[3 * i + 1] = static_cast<std::uint8_t>(g);
        p[3 * i + 2] = static_cast<std::uint8_t>(b);
        ++i;
    };
    // Six evenly spaced levels of the 0 … 63 range per component.
    auto level = [](unsigned k) { return (63 * k + 2) / 5; };
    // The nesting order fixes the indices: level triple (r, g, b) lands at 36r + 6g + b.
    for (unsigned r = 0; r < 6; ++r)
        for (unsigned g = 0; g < 6; ++g)
            for (unsigned b = 0; b < 6; ++b)
                put(level(r), level(g), level(b));
    // 38 greys between black and white, leaving out the cube's own greys so no colour repeats.
    std::array<unsigned, 58> candidates{};
    std::size_t n = 0;
    // The inner levels are 13, 25, 38 and 50, so 62 - 4 = 58 values remain, exactly the array's
    // size.
    for (unsigned v = 1; v < 63; ++v)
        if (v != level(1) && v != level(2) && v != level(3) && v != level(4))
            candidates[n++] = v;
    constexpr std::size_t greys = 254 - 216;
    for (std::size_t k = 0; k < greys; ++k) {
        // Spreads 38 picks over the 58 candidates with rounding: k = 0 takes position 0, k = 1
        // takes (57 + 18) / 37 = 2 and k = 37 takes 57. The step is above 1, so no grey is taken
        // twice.
        const unsigned v = candidates[(k * (n - 1) + (greys - 1) / 2) / (greys - 1)];
        put(v, v, v);
    }
    // These two must come last: 216 + 38 = 254 colours are already placed, so they land on 254 and
    // 255.
    put(40, 20, 63); // see-through: violet
    put(63, 8, 50);  // transparent: pink-magenta
    return p;
}

} // namespace

GamePaletteData::GamePaletteData(std::span<const std::uint8_t, PaletteBytes> palette)
{
    std::copy(palette.begin(), palette.end(), Palette6.begin());
    for (std::size_t i = 0; i < PaletteColours; ++i) {
        const std::uint8_t r = To8Bit(palette[3 * i]);
        const std::uint8_t g = To8Bit(palette[3 * i + 1]);
        const std::uint8_t b = To8Bit(palette[3 * i + 2]);
        Rgb[3 * i] = r;
        Rgb[3 * i + 1] = g;
        Rgb[3 * i + 2] = b;
        Table[4 * i] = b;
        Table[4 * i + 1] = g;
        Table[4 * i + 2] = r;
        Table[4 * i + 3] = 0;
    }
}

const NearestMatcher& GamePaletteData::Matcher() const
{
    // A copy made after this shares the matcher; one made earlier builds its own. The cache is
    // filled without a lock.
    if (!MatcherCache)
        MatcherCache = std::make_shared<const NearestMatcher>(Rgb);
    return *MatcherCache;
}

const PerceptualMatcher& GamePaletteData::Perceptual() const
{
    if (!PerceptualCache)
        PerceptualCache = std::make_shared<const PerceptualMatcher>(*this);
    return *PerceptualCache;
}

const Rgb6Table& FallbackPalette()
{
    static const Rgb6Table fallback = MakeFallbackPalette();
    return fallback;
}

} // namespace zev

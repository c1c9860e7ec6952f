/*
 * Turns true-colour pixels into game palette indices by the chosen match and dither rules. A whole
 * picture takes one of three paths: each pixel matched alone, its error spread to its neighbours,
 * or a position-dependent pick from a small set of candidates. The index comes from the matchers
 * the palette object owns, while the dithering paths measure what was missed in linear light
 * against tables filled at construction. The option words convert both ways, so a written option
 * reads back as the same value.
 */
#include "core/images/ColourMatcher.h"

#include "core/base/TextFunctions.h"
#include "core/images/ColourMatch.h"
#include "core/images/PerceptualMatcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zev {

namespace {

// The classic 8 × 8 threshold matrix, values 0 … 63.
constexpr std::array<std::array<std::uint8_t, 8>, 8> Bayer{{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

} // namespace

std::optional<MatchRule> MatchRuleFromText(std::string_view text)
{
    const std::string t = LowerCase(text);
    if (t == "nearest")
        return MatchRule::Nearest;
    if (t == "perceptual")
        return MatchRule::Perceptual;
    // An unknown word gives no value instead of the default, so the caller can tell a misspelling
    // from a choice.
    return std::nullopt;
}

std::optional<DitherRule> DitherRuleFromText(std::string_view text)
{
    const std::string t = LowerCase(text);
    if (t == "none")
        return DitherRule::None;
    if (t == "floyd-steinberg")
        return DitherRule::FloydSteinberg;
    if (t == "ordered")
        return DitherRule::Ordered;
    return std::nullopt;
}

std::string_view TextOf(MatchRule rule) { return rule == MatchRule::Perceptual ? "perceptual" : "nearest"; }

std::string_view TextOf(DitherRule rule)
{
    switch (rule) {
    case DitherRule::FloydSteinberg: return "floyd-steinberg";
    case DitherRule::Ordered: return "ordered";
    case DitherRule::None: break;
    }
    // None leaves the switch for this line, as would a value outside the enumeration.
    return "none";
}

ColourMatcher::ColourMatcher(const GamePaletteData& game, MatchOptions options) : Game(game), Chosen(options)
{
    const auto& rgb = game.RgbTable();
    // The dithering loops subtract these linear values from their goals for every pixel or
    // candidate, so the conversion from bytes is done once here.
    for (std::size_t j = 0; j < 256; ++j)
        for (std::size_t c = 0; c < 3; ++c)
            LinearEntries[j][c] = LinearOfByte(rgb[3 * j + c]);
    for (std::size_t j = 0; j < 256; ++j)
        Luminance[j] = 0.2126f * LinearEntries[j][0] + 0.7152f * LinearEntries[j][1] + 0.0722f * LinearEntries[j][2];
}

std::uint8_t ColourMatcher::Match(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const
{
    if (Chosen.Match == MatchRule::Perceptual)
        return Game.Perceptual().Match(red, green, blue);
    // Index 0 stands in when no entry is near enough. On an all-black palette, white halves to 128
    // per component, 3 × 128² = 49152 away and past the 32768 limit, so it becomes 0.
    return Game.Matcher().Match(red, green, blue, 0);
}

// `rgb` needs 3 × width × height bytes and `alpha`, unless empty, width × height. `out` must reach
// (height - 1) × outStride + width; bytes between the width and the stride are left as they were.
void ColourMatcher::MatchPixels(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha,
                                unsigned width, unsigned height, std::span<std::uint8_t> out,
                                std::size_t outStride) const
{
    if (Chosen.Dither == DitherRule::FloydSteinberg)
        return Diffuse(rgb, alpha, width, height, out, outStride);
    if (Chosen.Dither == DitherRule::Ordered)
        return Ordered(rgb, alpha, width, height, out, outStride);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t i = y * width + x;
            const std::uint8_t* c = &rgb[3 * i];
            out[y * outStride + x] = !alpha.empty() && alpha[i] == 0 ? TransparentColour : Match(c[0], c[1], c[2]);
        }
}

void ColourMatcher::Ordered(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha, unsigned width,
                            unsigned height, std::span<std::uint8_t> out, std::size_t outStride) const
{
    // Pattern dithering after Knoll: for each colour a set of palette colours whose mean is the
    // colour (each chosen to make up what the ones before missed, in linear light), ordered by
    // brightness; the Bayer threshold picks one. A colour of the palette gives itself every time.
    constexpr std::size_t Candidates = 8;
    using Set = std::array<std::uint8_t, Candidates>;
    // Sets are made for colours at 7 bits a component (the even one of each pair of 8-bit values,
    // so the palette's own colours, all multiples of 4, stay exact) and remembered in a small table,
    // so neighbouring pixels of one colour share the work.
    constexpr std::size_t Slots = 4096;
    // Keys use 21 bits, so 0xFFFFFFFF equals none of them and marks an empty slot.
    std::vector<std::uint32_t> keys(Slots, 0xFFFFFFFF);
    std::vector<Set> sets(Slots);
    const LinearLightTable& light = LinearLight();
    // The perceptual matcher is built on first request, so it is asked for only when the rule
    // needs it; a null pointer then selects the nearest rule below.
    const PerceptualMatcher* perceptual = Chosen.Match == MatchRule::Perceptual ? &Game.Perceptual() : nullptr;
    const NearestMatcher& nearest = Game.Matcher();
    const auto match = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return perceptual ? perceptual->Match(r, g, b) : nearest.Match(r, g, b, 0);
    };
    const auto even = [&](std::uint8_t v) { return light.Values[v & 0xFE]; };
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t i = y * width + x;
            if (!alpha.empty() && alpha[i] == 0) {
                out[y * outStride + x] = TransparentColour;
                continue;
            }
            const std::uint8_t* c = &rgb[3 * i];
            // Seven bits per component: (200, 100, 50) gives 100 << 14 | 50 << 7 | 25 = 1644825,
            // and (201, 101, 51) gives the same key and so the same set.
            const std::uint32_t key = std::uint32_t{c[0]} >> 1 << 14 | std::uint32_t{c[1]} >> 1 << 7 | std::uint32_t{c[2]} >> 1;
            // The product wraps at 32 bits and its top 12 bits pick one of the 4096 slots. Two
            // colours may share a slot; the key comparison then rebuilds the set, which costs time
            // but does not change the result.
            const std::size_t slot = (key * 2654435761u) >> 20 & (Slots - 1);
            Set& set = sets[slot];
            if (keys[slot] != key) {
                keys[slot] = key;
                const float goal[3] = {even(c[0]), even(c[1]), even(c[2])};
                float error[3] = {0, 0, 0};
                // `error` is the sum of goals less the sum of chosen colours. With a goal of 0.5
                // in one channel and 0 chosen first, the error is 0.5 and the next request is 0.5
                // + 0.5 × 0.5 = 0.75; if that picks 1, the error is back at 0.
                for (std::size_t k = 0; k < Candidates; ++k) {
                    std::uint8_t b[3];
                    for (std::size_t ch = 0; ch < 3; ++ch)
                        b[ch] = ByteOfLinear(light, goal[ch] + error[ch] * OrderedSpread);
                    set[k] = match(b[0], b[1], b[2]);
                    for (std::size_t ch = 0; ch < 3; ++ch)
                        error[ch] += goal[ch] - LinearEntries[set[k]][ch];
                }
                // Sorting makes a higher threshold pick a brighter candidate. Equal luminance
                // falls back to the index, so the order is fully determined.
                std::sort(set.begin(), set.end(), [&](std::uint8_t p, std::uint8_t q) {
                    return Luminance[p] < Luminance[q] || (Luminance[p] == Luminance[q] && p < q);
                });
            }
            // Thresholds 0 … 63 map to positions 0 … 7, eight thresholds each: at x = 1, y = 0 the
            // value 32 gives 32 × 8 / 64 = 4. A full 8 × 8 tile of one colour thus uses each
            // position equally often.
            out[y * outStride + x] = set[Bayer[y % 8][x % 8] * Candidates / 64];
        }
}

// Floyd–Steinberg dithering with two rows of pending errors. Each pixel adds the error waiting for
// it, is matched, and hands on what the match missed; odd rows run right to left.
void ColourMatcher::Diffuse(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha, unsigned width,
                            unsigned height, std::span<std::uint8_t> out, std::size_t outStride) const
{
    const LinearLightTable& light = LinearLight();
    const PerceptualMatcher* perceptual = Chosen.Match == MatchRule::Perceptual ? &Game.Perceptual() : nullptr;
    const NearestMatcher& nearest = Game.Matcher();
    // Errors of this row and the next, one pixel of margin each side.
    const std::size_t w = width;
    // Pixel x lives at slot x + 1, so writes to either neighbour stay inside the buffers at both
    // picture edges without a test.
    std::vector<float> here(3 * (w + 2)), next(3 * (w + 2));
    for (std::size_t y = 0; y < height; ++y) {
        // After the swap below, this buffer still holds the errors of an earlier row and must be
        // cleared before it collects new ones.
        std::fill(next.begin(), next.end(), 0.0f);
        const bool leftward = y % 2 == 1;
        for (std::size_t n = 0; n < w; ++n) {
            const std::size_t x = leftward ? w - 1 - n : n;
            const std::size_t i = y * w + x;
            std::uint8_t& target = out[y * outStride + x];
            // Error that had reached a transparent pixel is dropped here, so it does not cross a
            // hole in the picture.
            if (!alpha.empty() && alpha[i] == 0) {
                target = TransparentColour;
                continue;
            }
            float v[3];
            std::uint8_t bytes[3];
            for (std::size_t c = 0; c < 3; ++c) {
                // The clamped value is also the one the new error is measured from, so any excess
                // outside 0 … 1 is discarded and cannot build up along a row.
                v[c] = std::clamp(light.Values[rgb[3 * i + c]] + here[3 * (x + 1) + c], 0.0f, 1.0f);
                bytes[c] = ByteOfLinear(light, v[c]);
            }
            const std::uint8_t index = perceptual ? perceptual->Match(bytes[0], bytes[1], bytes[2])
                                                  : nearest.Match(bytes[0], bytes[1], bytes[2], 0);
            target = index;
            // Both are slots, not pixels. Running right from x = 5, `ahead` is slot 7 (pixel 6)
            // and `behind` is slot 5 (pixel 4); running left they change places.
            const std::size_t ahead = leftward ? x : x + 2, behind = leftward ? x + 2 : x;
            for (std::size_t c = 0; c < 3; ++c) {
                // The four shares add up to 16/16. An error of 0.16 sends 0.07 ahead in this row
                // and 0.03, 0.05 and 0.01 behind, below and ahead in the next.
                const float e = v[c] - LinearEntries[index][c];
                here[3 * ahead + c] += e * (7.0f / 16.0f);
                next[3 * behind + c] += e * (3.0f / 16.0f);
                next[3 * (x + 1) + c] += e * (5.0f / 16.0f);
                next[3 * ahead + c] += e * (1.0f / 16.0f);
            }
        }
        std::swap(here, next);
    }
}

} // namespace zev

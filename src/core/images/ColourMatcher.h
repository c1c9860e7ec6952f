#pragma once
// Brings true-colour pictures onto the game palette by a chosen rule, with or without dithering:
// the one matcher every import goes through. The default (nearest, no dithering) is the plain rule
// of NearestGameColour, pixel for pixel.
#include "core/images/GamePaletteData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zev {

enum class MatchRule { Nearest, Perceptual };
// Floyd–Steinberg runs serpentine and spreads the error in linear light; ordered picks by an 8 × 8
// Bayer pattern, which depends on the position only, so the frames of an animation do not crawl.
enum class DitherRule { None, FloydSteinberg, Ordered };

struct MatchOptions {
    MatchRule Match = MatchRule::Nearest;
    DitherRule Dither = DitherRule::None;
    bool operator==(const MatchOptions&) const = default;
};

// "nearest", "perceptual"; "none", "floyd-steinberg", "ordered" (any case).
std::optional<MatchRule> MatchRuleFromText(std::string_view text);
std::optional<DitherRule> DitherRuleFromText(std::string_view text);
std::string_view TextOf(MatchRule rule);
std::string_view TextOf(DitherRule rule);

class ColourMatcher {
public:
    // Keeps a reference: the palette must outlive the matcher.
    ColourMatcher(const GamePaletteData& game, MatchOptions options = {});
    const MatchOptions& Options() const { return Chosen; }
    const GamePaletteData& Palette() const { return Game; }

    // One colour by the rule, without dithering; never 254 or 255.
    std::uint8_t Match(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

    // Width × height pixels, red, green, blue, rows from the top, into `out` (rows `outStride`
    // apart). A pixel whose alpha is 0 becomes 255 and takes no part in the dithering; other alpha
    // values count as opaque. `alpha` may be empty.
    void MatchPixels(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha, unsigned width,
                     unsigned height, std::span<std::uint8_t> out, std::size_t outStride) const;

private:
    const GamePaletteData& Game;
    MatchOptions Chosen;
    std::array<std::array<float, 3>, 256> LinearEntries{};
    std::array<float, 256> Luminance{};
    float OrderedSpread = 0.5f; // how much of the error so far each next candidate makes up for

    void Diffuse(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha, unsigned width,
                 unsigned height, std::span<std::uint8_t> out, std::size_t outStride) const;
    void Ordered(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha, unsigned width,
                 unsigned height, std::span<std::uint8_t> out, std::size_t outStride) const;
};

} // namespace zev

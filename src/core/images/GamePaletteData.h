#pragma once
// The game palette, as everything that shows, writes or matches game bitmaps is given it. Game
// files store it as 256 × (red, green, blue) in 6-bit steps; screens and picture files want 8 bits,
// so a value holds it in three forms, made together from the 768 bytes. The main files own the one
// in use (zev2.dat's until the main PIG brings the game's own).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace zev {

inline constexpr std::size_t PaletteColours = 256;
inline constexpr std::size_t PaletteBytes = 3 * PaletteColours;
// The game draws colour 255 as transparent and colour 254 as see-through.
inline constexpr std::uint8_t TransparentColour = 255;
inline constexpr std::uint8_t SeeThroughColour = 254;

using Rgb6Table = std::array<std::uint8_t, PaletteBytes>;          // 6-bit red, green, blue
using Rgb8Table = std::array<std::uint8_t, PaletteBytes>;          // 8-bit red, green, blue
using DibColourTable = std::array<std::uint8_t, 4 * PaletteColours>;  // blue, green, red, 0

class NearestMatcher;
class PerceptualMatcher;

class GamePaletteData {
public:
    // All black.
    GamePaletteData() = default;
    // From 768 bytes of 6-bit values. A value above 63 is no 6-bit value; it is shown as full
    // intensity rather than wrapping round to a dark colour.
    explicit GamePaletteData(std::span<const std::uint8_t, PaletteBytes> palette);

    // The 768 bytes as given.
    const Rgb6Table& Colours() const { return Palette6; }
    // Entry i at [3i], [3i+1], [3i+2] = red, green, blue, each the 6-bit value × 4.
    const Rgb8Table& RgbTable() const { return Rgb; }
    // Entry i at [4i] … [4i+3] = blue, green, red, 0 (the colour table of an indexed DIB).
    const DibColourTable& ColorTable() const { return Table; }
    // Brings foreign colours onto this palette; made on first use and shared by copies.
    const NearestMatcher& Matcher() const;
    // The same by eye (OKLab); made on first use and shared by copies.
    const PerceptualMatcher& Perceptual() const;

    bool operator==(const GamePaletteData& other) const { return Palette6 == other.Palette6; }

private:
    Rgb6Table Palette6{};
    Rgb8Table Rgb{};
    DibColourTable Table{};
    mutable std::shared_ptr<const NearestMatcher> MatcherCache;
    mutable std::shared_ptr<const PerceptualMatcher> PerceptualCache;
};

// Our own 256-colour palette, used until the game's is loaded: a 6 × 6 × 6 colour cube (0 … 215),
// a grey ramp (216 … 253), then the see-through (254) and transparent (255) colours, each a colour
// that appears nowhere else so such pixels stand out.
const Rgb6Table& FallbackPalette();

} // namespace zev

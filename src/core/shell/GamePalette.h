#pragma once
// The game palette, shared by everything that shows or writes game bitmaps. Game files store it as
// 256 × (red, green, blue) in 6-bit steps; screens and picture files want 8 bits, so it is kept in
// three forms, all replaced together by SetGamePalette. The last call wins: start-up sets the
// fallback from zev2.dat, the main PIG loader then the game's own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zev {

inline constexpr std::size_t PaletteColours = 256;
inline constexpr std::size_t PaletteBytes = 3 * PaletteColours;
// The game draws colour 255 as transparent and colour 254 as see-through.
inline constexpr std::uint8_t TransparentColour = 255;
inline constexpr std::uint8_t SeeThroughColour = 254;

using TPalette6 = std::array<std::uint8_t, PaletteBytes>;          // 6-bit red, green, blue
using TRGBTable = std::array<std::uint8_t, PaletteBytes>;          // 8-bit red, green, blue
using TColorTable = std::array<std::uint8_t, 4 * PaletteColours>;  // blue, green, red, 0

// Read-only views of the current palette (black until the first SetGamePalette).
// GamePalette: the 768 bytes last given to SetGamePalette, as given.
extern const TPalette6& GamePalette;
// GameRGBTable: entry i at [3i], [3i+1], [3i+2] = red, green, blue, each the 6-bit value × 4.
extern const TRGBTable& GameRGBTable;
// GameColorTable: entry i at [4i] … [4i+3] = blue, green, red, 0 (the colour table of an indexed DIB).
extern const TColorTable& GameColorTable;

// Replaces all three forms from 768 bytes of 6-bit values. A value above 63 is no 6-bit value; it is
// shown as full intensity rather than wrapping round to a dark colour.
void SetGamePalette(std::span<const std::uint8_t, PaletteBytes> palette);

// Counts the calls of SetGamePalette, so a view can tell that its cached colours are stale.
std::uint32_t GamePaletteGeneration();

// Our own 256-colour palette, used until the game's is loaded: a 6 × 6 × 6 colour cube (0 … 215),
// a grey ramp (216 … 253), then the see-through (254) and transparent (255) colours, each a colour
// that appears nowhere else so such pixels stand out.
const TPalette6& FallbackPalette();

} // namespace zev

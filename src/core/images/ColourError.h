#pragma once
// How far a picture on the palette is from the true-colour picture it was made from, in CIEDE2000
// units (about 1 is the smallest difference one sees side by side). A dithered picture is meant to
// be seen from a little away, so both pictures are first blurred a little (in linear light) as the
// eye does; without that, the measure would punish the very pattern that makes a dither work.
#include "core/base/ImageKitPicture.h"
#include "core/images/GamePaletteData.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zev {

double Ciede2000(const std::uint8_t a[3], const std::uint8_t b[3]);

// CIELAB (D65) of linear sRGB components 0 … 1, and the difference of two such colours.
struct CieLab {
    double L = 0, A = 0, B = 0;
};
CieLab CieLabOfLinear(double red, double green, double blue);
double Ciede2000(const CieLab& a, const CieLab& b);

struct ColourErrorResult {
    double Seen = 0;  // mean after the blur
    double Plain = 0; // mean pixel by pixel
};

// `rgb`: width × height × (red, green, blue) from the top; `indices`: the same pixels on `game`
// (rows `stride` apart). Pixels whose alpha is 0 (when `alpha` is given) or whose index is 255 in
// the result are left out.
ColourErrorResult MeanColourError(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha,
                                  unsigned width, unsigned height, std::span<const std::uint8_t> indices,
                                  std::size_t stride, const GamePaletteData& game);

// The same for a matched picture given as colours (width × height × red, green, blue).
ColourErrorResult MeanColourError(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha,
                                  unsigned width, unsigned height, std::span<const std::uint8_t> matchedRgb);

// A picture's own colours pixel by pixel (width × height × red, green, blue), as a matcher sees them:
// a paletted picture through its palette.
std::vector<std::uint8_t> PictureColours(const KitPicture& picture);

} // namespace zev

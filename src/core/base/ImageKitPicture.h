#pragma once
// A picture as the image kit, the GIF reader and the import hand it around: rows from the top,
// no row padding, and for 8-bit pictures the colour table that the indices point into.
#include "core/base/Limits.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zev {

// Pictures bigger than MaxPictureSide or MaxPicturePixels (Limits.h) are refused before anything is
// allocated for them, by every reader (the image kit, GIF).

struct KitPicture {
    int Width = 0;
    int Height = 0;
    // 8: Pixels are indices into Palette; 24: red, green, blue per pixel.
    int BitsPerPixel = 8;
    std::vector<std::uint8_t> Pixels;
    // One opacity per pixel (0 fully transparent, 255 opaque); empty when the picture has none.
    std::vector<std::uint8_t> Alpha;
    // 256 × red, green, blue (8-bit pictures); entries past PaletteSize are black.
    std::array<std::uint8_t, 768> Palette{};
    int PaletteSize = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::size_t BytesPerPixel() const { return static_cast<std::size_t>(BitsPerPixel / 8); }
    std::size_t RowBytes() const { return static_cast<std::size_t>(Width) * BytesPerPixel(); }
};

} // namespace zev

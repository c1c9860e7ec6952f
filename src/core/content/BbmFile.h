#pragma once
// Deluxe Paint pictures (.bbm, .lbm): an IFF "FORM" of type "PBM " (one byte a pixel) or "ILBM"
// (bit planes), with a "BMHD" header, an optional "CMAP" palette and the "BODY", stored as is or
// packed with ByteRun1. Big-endian, chunks padded to even sizes.
#include "core/base/Limits.h"
#include "core/base/ImageKitPicture.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zev {

// Pictures larger than MaxBbmSide (Limits.h) on either side are refused before anything is allocated.

struct BbmPicture {
    KitPicture Picture;           // 8-bit; PaletteSize 0 when the file has no CMAP
    int TransparentColour = -1;   // the BMHD's colour when its masking says so, else -1
    bool Interleaved = false;     // ILBM (else PBM)
    bool Compressed = false;      // ByteRun1
};

// FormatError naming `name` and the offset for anything the picture cannot be read from.
BbmPicture ReadBbm(std::span<const std::uint8_t> bytes, std::string_view name);

} // namespace zev

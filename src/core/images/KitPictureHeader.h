#pragma once
// What the image kit is handed is looked at first: the size a picture's header declares, and the
// chunks of a PNG, so that a picture no bitmap can use, or a chunk that claims gigabytes the file does
// not hold, is refused naming the file before the kit allocates anything for it.
#include "core/base/Limits.h"
#include <cstdint>
#include <span>
#include <string_view>

namespace zev {

// Pictures read through the kit are bitmaps to be: no side larger than MaxKitPictureSide (Limits.h).

// FormatError naming `name` for a declared size past MaxKitPictureSide, or a PNG chunk longer than
// the bytes after it. `coder` is the kit's format ("PNG", "PCX", "TGA"), or empty to go by the bytes.
void CheckKitPictureHeader(std::span<const std::uint8_t> bytes, std::string_view coder, std::string_view name);

} // namespace zev

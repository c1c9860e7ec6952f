#pragma once
// Animated PNG: the frames of an APNG file as a viewer shows them. Each frame's data is put back
// into a PNG of its own (the file's header at the frame's size, its palette and transparency) for
// the image kit to read, then laid on the canvas by the frame's blend and dispose rules.
#include "core/base/ImageKitPicture.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zev {

// True when the bytes are a PNG with an animation control chunk.
bool IsApng(std::span<const std::uint8_t> bytes);

// The frames, all of the canvas's size. While the frames are paletted (one palette for all) they are
// 8-bit pictures on it, the fully transparent pixels given alpha 0; otherwise 24-bit with alpha.
// FormatError for a broken file.
std::vector<KitPicture> DecodeApngFrames(std::span<const std::uint8_t> bytes, std::string_view name);

} // namespace zev

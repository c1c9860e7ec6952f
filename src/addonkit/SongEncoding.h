#pragma once
// The encoders behind EncodeSong (SongEncoder.h). KitFailure when an encoder refuses.
#include "addons/SongEncoder.h"

#include <cstdint>
#include <span>

namespace zev::addons {

Bytes EncodeSongNow(std::span<const std::int16_t> interleavedStereo, int rate, SongFormat format);

} // namespace zev::addons

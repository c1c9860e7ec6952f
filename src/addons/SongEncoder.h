#pragma once
// Rendered songs encoded for the source ports' music packs: Ogg Vorbis (libvorbisenc) or FLAC (libFLAC).
#include "core/base/FileIo.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zev::addons {

enum class SongFormat { Ogg, Flac };

// ".ogg" or ".flac".
std::string_view SongFormatExtension(SongFormat format);

// Encodes interleaved 16-bit stereo frames at `rate` samples per second. Vorbis at quality 0.5
// (about 160 kbit/s for music), FLAC at compression level 5.
Bytes EncodeSong(std::span<const std::int16_t> interleavedStereo, int rate, SongFormat format);

} // namespace zev::addons

/*
 * Gives each song format its file extension and passes encoding to the add-on kit module, turning
 * a failure text into a FormatError.
 */
#include "addons/SongEncoder.h"

#include "addons/AddonKit.h"
#include "core/base/Error.h"

namespace zev::addons {

std::string_view SongFormatExtension(SongFormat format) { return format == SongFormat::Ogg ? ".ogg" : ".flac"; }

Bytes EncodeSong(std::span<const std::int16_t> interleavedStereo, int rate, SongFormat format)
{
    Bytes out;
    if (const std::string failure = AddonKit().Encode(interleavedStereo, rate, format, out); !failure.empty())
        throw FormatError(failure);
    return out;
}

} // namespace zev::addons

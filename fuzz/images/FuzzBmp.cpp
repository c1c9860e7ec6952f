// Any bytes as a BMP file: read onto the game palette, then encoded as a game bitmap.
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/BitmapCodec.h"
#include "core/images/BmpFile.h"
#include "core/images/GamePaletteData.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zev::RecordingMessages quiet;
    static zev::ScopedMessages guard(quiet);
    static const zev::GamePaletteData palette(zev::FallbackPalette());
    quiet.Clear();
    try {
        auto dib = zev::DescDibFromBytes(std::span<const std::uint8_t>(data, size), "fuzz.bmp", palette);
        if (dib)
            zev::EncodeBitmap(*dib);
    } catch (const zev::FormatError&) {
    }
    return 0;
}

// The Deluxe Paint reader over arbitrary bytes: a picture it accepts has every pixel it claims.
#include "core/base/Error.h"
#include "core/content/BbmFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const zev::BbmPicture bbm = zev::ReadBbm({data, size}, "fuzz.bbm");
        const auto& p = bbm.Picture;
        if (p.Width <= 0 || p.Height <= 0 || p.Width > zev::MaxBbmSide || p.Height > zev::MaxBbmSide ||
            p.Pixels.size() != static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height) ||
            p.PaletteSize < 0 || p.PaletteSize > 256 || bbm.TransparentColour > 255)
            __builtin_trap();
    } catch (const zev::Error&) {
    }
    return 0;
}

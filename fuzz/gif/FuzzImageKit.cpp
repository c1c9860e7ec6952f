// The image kit's readers through our adapter. The first byte picks the format, the rest is the file.
#include "core/base/Error.h"
#include "core/images/ImageKit.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char* const Formats[] = {".PCX", ".TGA", ".PNG"};
    const char* ext = Formats[data[0] % 3];
    try {
        const zev::KitPicture p = zev::ReadGraphicBytes(std::span<const std::uint8_t>(data + 1, size - 1), ext, "fuzz");
        const std::size_t count = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
        if (p.Pixels.size() != count * p.BytesPerPixel() || (!p.Alpha.empty() && p.Alpha.size() != count))
            __builtin_trap();
    } catch (const zev::Error&) {
    }
    return 0;
}

// The GIF reader on anything: it decodes or throws EGifException, never reads past the data.
#include "core/gif/GifReader.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const zev::GifDecoded d = zev::DecodeGif(std::span<const std::uint8_t>(data, size), "fuzz.gif");
        if (d.Picture.Pixels.size() != static_cast<std::size_t>(d.Picture.Width) * static_cast<std::size_t>(d.Picture.Height))
            __builtin_trap();
        (void)zev::GifPictureToBmp(d.Picture);
    } catch (const zev::EGifException&) {
    }
    return 0;
}

// Whatever pixels we write as GIF read back the same: the first byte sets the width, the rest are
// the pixels (rows beyond the last whole one are dropped).
#include "core/gif/GifReader.h"
#include "core/gif/GifWriter.h"

#include <cstdint>
#include <algorithm>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto width = static_cast<std::uint16_t>(data[0] + 1);
    const std::span<const std::uint8_t> pixels(data + 1, size - 1);
    const auto height = static_cast<std::uint16_t>(pixels.size() / width);
    if (height == 0)
        return 0;
    zev::GifPalette palette{};
    const auto gif = zev::EncodeGif(pixels, palette, width, height, 1, 255, 0, zev::GifLoop::Once);
    const zev::GifDecoded d = zev::DecodeGif(gif);
    const std::size_t n = std::size_t{width} * height;
    if (d.Picture.Pixels.size() != n || !std::equal(d.Picture.Pixels.begin(), d.Picture.Pixels.end(), pixels.begin()))
        __builtin_trap();
    return 0;
}

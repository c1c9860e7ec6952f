// A picture file all the way to an encoded game bitmap: load by extension (the first byte picks it),
// stretch to 64 x 64 and cut out at an offset, bring onto the game palette, encode.
#include "core/base/Error.h"
#include "core/images/BitmapCodec.h"
#include "core/images/ImageImport.h"
#include "core/images/GamePaletteData.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const zev::GamePaletteData palette(zev::FallbackPalette());
    static const char* const Formats[] = {".BMP", ".GIF", ".PCX", ".TGA", ".PNG"};
    const char* ext = Formats[data[0] % 5];
    try {
        const zev::ImportPicture picture =
            zev::LoadImportPictureBytes(std::span<const std::uint8_t>(data + 1, size - 1), ext, "fuzz", palette);
        zev::ImportSettings s;
        s.Width = 64;
        s.Height = 64;
        (void)zev::EncodeBitmap(zev::MakeImportDib(picture, s, palette));
        s.Stretch = false;
        s.XOffset = -7;
        s.YOffset = 5;
        s.Width = 300;
        s.Height = 3;
        (void)zev::EncodeBitmap(zev::MakeImportDib(picture, s, palette));
    } catch (const zev::Error&) {
    }
    return 0;
}

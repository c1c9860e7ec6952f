// bench_images_match IN.bmp PALETTE OUT.bmp: brings a picture onto a palette (768 bytes of 6-bit
// values) with NearestGameColour and writes it as an 8-bit BMP: the work `gm convert +dither -map` does.
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/images/BitmapCodec.h"
#include "core/images/BmpFile.h"
#include "core/images/GamePaletteData.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: bench_images_match IN.bmp PALETTE OUT.bmp\n";
        return 2;
    }
    try {
        zev::Bytes pal = zev::ReadWholeFile(argv[2]);
        if (pal.size() < zev::PaletteBytes)
            throw zev::Error("palette too short");
        const zev::GamePaletteData palette(std::span<const std::uint8_t, zev::PaletteBytes>(pal.data(), zev::PaletteBytes));
        auto dib = zev::DescDibFromFile(argv[1], palette);
        if (!dib)
            return 1;
        zev::WriteWholeFile(argv[3], zev::DibToBmpBytes(*dib));
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}

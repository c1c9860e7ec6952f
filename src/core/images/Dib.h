#pragma once
// The device-independent bitmap as the codec hands it around: the 40-byte information header, the
// colour table (blue, green, red, 0 per entry) and the pixel rows from the bottom row up, each row
// padded to four bytes. The editor turns one into a QImage; the BMP writer stores it as it is.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zev {

struct BitmapInfoHeader {
    std::uint32_t Size = 40;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t Planes = 1;
    std::uint16_t BitCount = 8;
    std::uint32_t Compression = 0;
    std::uint32_t SizeImage = 0;
    std::int32_t XPelsPerMeter = 0;
    std::int32_t YPelsPerMeter = 0;
    std::uint32_t ClrUsed = 0;
    std::uint32_t ClrImportant = 0;
};

inline constexpr std::size_t BitmapInfoHeaderSize = 40;
inline constexpr std::size_t BitmapFileHeaderSize = 14;

struct Dib {
    BitmapInfoHeader Header;
    std::vector<std::uint8_t> ColourTable; // DibPaletteBytes(Header) bytes
    std::vector<std::uint8_t> Pixels;      // Header.SizeImage bytes, bottom row first

    unsigned Width() const { return static_cast<unsigned>(Header.Width); }
    unsigned Height() const { return static_cast<unsigned>(Header.Height); }
    std::size_t RowBytes() const;
    // Row y counted from the top of the picture.
    std::span<const std::uint8_t> TopRow(unsigned y) const;
    std::span<std::uint8_t> TopRow(unsigned y);
};

// (bits + 31) div 32 x 4.
std::size_t DibRowBytes(std::uint64_t bits);
// 4 x the number of colours: ClrUsed when set, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
std::size_t DibPaletteBytes(const BitmapInfoHeader& header);
// Bit count 1, 4, 8 or 24 (the smallest that holds `bits`); SizeImage = height x row bytes.
BitmapInfoHeader InitDibHeader(unsigned width, unsigned height, unsigned bits);

// An 8-bit DIB of the given size on the colour table, every pixel 255.
Dib MakeDib8(unsigned width, unsigned height, std::span<const std::uint8_t> colourTable);

void AppendInfoHeader(std::vector<std::uint8_t>& out, const BitmapInfoHeader& header);

} // namespace zev

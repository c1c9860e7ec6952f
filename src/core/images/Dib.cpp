/*
 * Computes the sizes of device-independent bitmaps, creates them and writes their header. The row
 * size, padded to four bytes, underlies both the buffer size and the row lookup, so the two agree
 * as long as the header is not changed after the pixels are allocated.
 */
#include "core/images/Dib.h"

#include "core/base/ByteWriter.h"

#include <algorithm>
#include <cassert>

namespace zev {

// Five 8-bit pixels are 40 bits: (40 + 31) / 32 = 2 words, so 8 bytes.
std::size_t DibRowBytes(std::uint64_t bits) { return static_cast<std::size_t>((bits + 31) / 32 * 4); }

std::size_t DibPaletteBytes(const BitmapInfoHeader& header)
{
    if (header.ClrUsed != 0)
        return 4 * static_cast<std::size_t>(header.ClrUsed);
    switch (header.BitCount) {
    case 1: return 4 * 2;
    case 4: return 4 * 16;
    case 8: return 4 * 256;
    default: return 0;
    }
}

BitmapInfoHeader InitDibHeader(unsigned width, unsigned height, unsigned bits)
{
    BitmapInfoHeader h;
    h.Width = static_cast<std::int32_t>(width);
    h.Height = static_cast<std::int32_t>(height);
    // Depths between the steps round up, 3 to 4 for example, and anything above 8 becomes 24.
    h.BitCount = static_cast<std::uint16_t>(bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24);
    h.SizeImage = static_cast<std::uint32_t>(height * DibRowBytes(std::uint64_t{width} * h.BitCount));
    return h;
}

std::size_t Dib::RowBytes() const { return DibRowBytes(std::uint64_t{Width()} * Header.BitCount); }

std::span<const std::uint8_t> Dib::TopRow(unsigned y) const
{
    assert(y < Height());
    std::size_t rb = RowBytes();
    // Rows are stored bottom first: in a picture 10 high, row 0 from the top is stored row 9.
    return std::span<const std::uint8_t>(Pixels).subspan((Height() - 1 - y) * rb, rb);
}

std::span<std::uint8_t> Dib::TopRow(unsigned y)
{
    assert(y < Height());
    std::size_t rb = RowBytes();
    return std::span<std::uint8_t>(Pixels).subspan((Height() - 1 - y) * rb, rb);
}

Dib MakeDib8(unsigned width, unsigned height, std::span<const std::uint8_t> colourTable)
{
    Dib d;
    d.Header = InitDibHeader(width, height, 8);
    d.ColourTable.assign(colourTable.begin(), colourTable.end());
    // A short table is filled up with black and a longer one cut, giving 256 entries of four
    // bytes.
    d.ColourTable.resize(1024, 0);
    d.Pixels.assign(d.Header.SizeImage, 255);
    return d;
}

void AppendInfoHeader(std::vector<std::uint8_t>& out, const BitmapInfoHeader& h)
{
    // Written field by field in the header's file order, 40 bytes in all.
    ByteWriter w;
    w.U32(h.Size);
    w.S32(h.Width);
    w.S32(h.Height);
    w.U16(h.Planes);
    w.U16(h.BitCount);
    w.U32(h.Compression);
    w.U32(h.SizeImage);
    w.S32(h.XPelsPerMeter);
    w.S32(h.YPelsPerMeter);
    w.U32(h.ClrUsed);
    w.U32(h.ClrImportant);
    out.insert(out.end(), w.Buffer.begin(), w.Buffer.end());
}

} // namespace zev

#include "core/images/BmpFile.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/images/BitmapCodec.h"
#include "core/images/ColourMatch.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zev {

Bytes DibToBmpBytes(const Dib& dib)
{
    ByteWriter w;
    const auto pixelOffset = static_cast<std::uint32_t>(BitmapFileHeaderSize + BitmapInfoHeaderSize + dib.ColourTable.size());
    w.U16(0x4D42); // "BM"
    w.U32(static_cast<std::uint32_t>(pixelOffset + dib.Pixels.size()));
    w.U16(0);
    w.U16(0);
    w.U32(pixelOffset);
    AppendInfoHeader(w.Buffer, dib.Header);
    w.Bytes(dib.ColourTable);
    w.Bytes(dib.Pixels);
    return std::move(w.Buffer);
}

void TextureToBmpFile(const BitmapSource& source, const std::string& fileName, const TTexture& texture,
                      const GamePaletteData& game)
{
    WriteExportFile(fileName, DibToBmpBytes(TextureToDib(source, texture, game)));
}

std::optional<Dib> DescDIBFromBytes(std::span<const std::uint8_t> bytes, const std::string& name,
                                    const GamePaletteData& game)
{
    ByteReader r(bytes, name);
    r.Require(BitmapFileHeaderSize + BitmapInfoHeaderSize, "BMP headers");
    if (r.U16() != 0x4D42)
        ThrowFormat(name, "not a BMP file (no \"BM\" at its start)");
    r.U32(); // file size
    r.U32(); // reserved
    const std::uint32_t pixelOffset = r.U32();
    BitmapInfoHeader src;
    src.Size = r.U32();
    src.Width = r.S32();
    src.Height = r.S32();
    src.Planes = r.U16();
    src.BitCount = r.U16();
    src.Compression = r.U32();
    src.SizeImage = r.U32();
    src.XPelsPerMeter = r.S32();
    src.YPelsPerMeter = r.S32();
    src.ClrUsed = r.U32();
    src.ClrImportant = r.U32();
    if (src.Size != BitmapInfoHeaderSize)
        ThrowFormat(name, "information header of " + std::to_string(src.Size) + " bytes is not supported", 14);
    if (src.Compression != 0)
        ThrowFormat(name, "Compressed images not supported", 30);
    const bool topDown = src.Height < 0;
    const std::int64_t absHeight = std::abs(static_cast<std::int64_t>(src.Height));
    if (src.Width <= 0 || src.Width > static_cast<std::int32_t>(MaxBitmapSide) || absHeight == 0 ||
        absHeight > MaxBitmapSide)
        ThrowFormat(name, "picture size " + std::to_string(src.Width) + " x " + std::to_string(src.Height) +
                              " is outside 1 ... " + std::to_string(MaxBitmapSide),
                    18);
    const unsigned bits = src.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        ReportMessage(MsgKind::Warning, "Strange bitmap format (DescDIBFromFile)");
        return std::nullopt;
    }
    const auto width = static_cast<unsigned>(src.Width);
    const auto height = static_cast<unsigned>(absHeight);

    // Colour map. A table shorter than the bit count allows (colours-used field) is read as it
    // stands, so the pixels behind it are not taken for colours.
    std::array<std::uint8_t, 256> map{};
    map.fill(255);
    std::size_t entries = bits == 24 ? 0 : std::size_t{1} << bits;
    if (entries != 0 && src.ClrUsed != 0 && src.ClrUsed < entries)
        entries = src.ClrUsed;
    r.Require(4 * entries, "BMP colour table");
    const ColourMatcher& match = game.Matcher();
    for (std::size_t k = 0; k < entries; ++k) {
        auto e = r.Bytes(4);
        map[k] = match.Match(e[2], e[1], e[0], 255);
    }
    // The pixels start where the file header says, when that lies behind the colour table.
    if (pixelOffset >= r.Position() && pixelOffset <= bytes.size())
        r.Seek(pixelOffset);
    const std::size_t srcRow = DIBRowBytes(std::uint64_t{width} * bits);
    if (r.Remaining() / srcRow < height)
        ThrowFormat(name, "pixel rows run past the end of the file", r.FileOffset());

    Dib out = MakeDib8(width, height, game.ColorTable());
    const std::size_t outRow = out.RowBytes();
    for (unsigned i = 0; i < height; ++i) {
        auto in = r.Bytes(srcRow);
        // File order is bottom-up unless the height is negative.
        std::uint8_t* o = out.Pixels.data() + static_cast<std::size_t>(topDown ? height - 1 - i : i) * outRow;
        switch (bits) {
        case 1:
            for (unsigned x = 0; x < width; ++x)
                o[x] = map[(in[x / 8] >> (7 - x % 8)) & 1];
            break;
        case 4:
            for (unsigned x = 0; x < width; ++x)
                o[x] = map[(x % 2 == 0) ? in[x / 2] >> 4 : in[x / 2] & 15];
            break;
        case 8:
            for (unsigned x = 0; x < width; ++x)
                o[x] = map[in[x]];
            break;
        default:
            for (unsigned x = 0; x < width; ++x)
                o[x] = match.Match(in[3 * x + 2], in[3 * x + 1], in[3 * x], 0);
            break;
        }
    }
    return out;
}

std::optional<Dib> DescDIBFromFile(const std::string& path, const GamePaletteData& game)
{
    Bytes bytes = ReadWholeFile(path);
    return DescDIBFromBytes(bytes, FileNamePart(path), game);
}

} // namespace zev

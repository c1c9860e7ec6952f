#pragma once
// Small bitmap files built in code for the image tests.
#include "core/base/ByteWriter.h"
#include "core/images/BitmapCodec.h"
#include "core/images/Texture.h"

#include <array>
#include <string>
#include <vector>

namespace zev::test {

struct FixtureBitmap {
    std::string Name;
    std::uint8_t Frame = 0;
    unsigned Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels; // raw, rows from the top
    bool Compress = false;
};

// Headers and blocks as a PIG (signature, version) or the body of a POG would hold them.
inline std::vector<std::uint8_t> MakeBitmapFile(const char* signature, std::int32_t version,
                                                const std::vector<FixtureBitmap>& bitmaps,
                                                const std::vector<std::uint16_t>& numbers = {},
                                                std::uint32_t gap = 0)
{
    ByteWriter head, data;
    head.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(signature), 4));
    head.S32(version);
    head.S32(static_cast<std::int32_t>(bitmaps.size()));
    for (auto n : numbers)
        head.U16(n);
    for (const auto& b : bitmaps) {
        Texture t;
        t.SetName(b.Name);
        t.frame = b.Frame;
        t.SetSize(b.Width, b.Height);
        std::vector<std::uint8_t> block = b.Pixels;
        if (b.Compress) {
            EncodedBitmap e = EncodePixels(b.Pixels, b.Width, b.Height);
            t.type1 = e.ApplyFlags(0);
            block = e.Block;
        }
        data.Fill(0xAB, gap);
        t.Offset = static_cast<std::int32_t>(data.Size());
        t.WriteHeader(head.Buffer);
        data.Bytes(block);
    }
    head.Bytes(data.Buffer);
    return head.Buffer;
}

// A BMP file as the tests need it, right or deliberately wrong.
struct BmpSpec {
    std::uint32_t HeaderSize = 40; // the size field; larger headers are padded out to it
    std::uint16_t Bits = 8;
    std::uint32_t Compression = 0;
    std::int32_t Width = 2;
    std::int32_t Height = 2; // negative: rows from the top
    std::vector<std::uint32_t> Masks; // red, green, blue[, alpha]
    std::vector<std::uint8_t> Table;  // blue, green, red, 0 entries
    std::uint32_t ClrUsed = 0;
    std::uint32_t Gap = 0; // bytes between colour table and pixels (the pixel offset says so)
    std::vector<std::uint8_t> Rows; // padded rows in file order
};

inline std::vector<std::uint8_t> MakeBmp(const BmpSpec& s)
{
    ByteWriter info;
    info.U32(s.HeaderSize);
    info.S32(s.Width);
    info.S32(s.Height);
    info.U16(1);
    info.U16(s.Bits);
    info.U32(s.Compression);
    info.U32(static_cast<std::uint32_t>(s.Rows.size()));
    info.U32(2835);
    info.U32(2835);
    info.U32(s.ClrUsed);
    info.U32(0);
    if (s.HeaderSize > 40) {
        for (std::size_t i = 0; i < 4; ++i)
            info.U32(i < s.Masks.size() ? s.Masks[i] : 0);
        info.Fill(0, s.HeaderSize - 56);
    } else {
        for (auto m : s.Masks)
            info.U32(m);
    }
    ByteWriter w;
    const auto offset = static_cast<std::uint32_t>(14 + info.Size() + s.Table.size() + s.Gap);
    w.U16(0x4D42);
    w.U32(offset + static_cast<std::uint32_t>(s.Rows.size()));
    w.U32(0);
    w.U32(offset);
    w.Bytes(info.Buffer);
    w.Bytes(s.Table);
    w.Fill(0x77, s.Gap);
    w.Bytes(s.Rows);
    return w.Buffer;
}

// A BMP colour table from red, green, blue triples.
inline std::vector<std::uint8_t> BmpColourTable(const std::vector<std::array<std::uint8_t, 3>>& colours)
{
    std::vector<std::uint8_t> t;
    for (const auto& c : colours)
        t.insert(t.end(), {c[2], c[1], c[0], 0});
    return t;
}

inline std::vector<std::uint8_t> Pattern(unsigned w, unsigned h, unsigned seed)
{
    std::vector<std::uint8_t> p(std::size_t{w} * h);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint8_t>((i / 5 + seed * 31) % 256);
    return p;
}

} // namespace zev::test

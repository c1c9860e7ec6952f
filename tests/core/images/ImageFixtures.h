#pragma once
// Small bitmap files built in code for the image tests.
#include "core/base/ByteWriter.h"
#include "core/images/BitmapCodec.h"
#include "core/images/Texture.h"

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
        TTexture t;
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

inline std::vector<std::uint8_t> Pattern(unsigned w, unsigned h, unsigned seed)
{
    std::vector<std::uint8_t> p(std::size_t{w} * h);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint8_t>((i / 5 + seed * 31) % 256);
    return p;
}

} // namespace zev::test

#include "core/images/BitmapCodec.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/ColourMatch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace zev {

namespace {

void ReportCorruptRow(unsigned x, unsigned y)
{
    ReportMessage(MsgKind::Information,
                  "Error reading compressed bitmap! x = " + std::to_string(x) + ", y = " + std::to_string(y));
}

// Runs of up to 31 equal pixels; colours 224 and up always as a run, since their bare byte is a code.
// Returns the bytes written to `out`, which holds at least 2 x width + 1 bytes.
std::size_t EncodeRow(const std::uint8_t* row, unsigned width, std::uint8_t* out, bool& transparent,
                      bool& seeThrough)
{
    std::uint8_t* o = out;
    unsigned x = 0;
    while (x < width) {
        std::uint8_t v = row[x];
        transparent |= v == TransparentColour;
        seeThrough |= v == SeeThroughColour;
        unsigned n = 1;
        while (n < 31 && x + n < width && row[x + n] == v)
            ++n;
        if (n > 1 || (v & 0xE0) == 0xE0) {
            *o++ = static_cast<std::uint8_t>(0xE0 + n);
            *o++ = v;
        } else {
            *o++ = v;
        }
        x += n;
    }
    *o++ = 0xE0;
    return static_cast<std::size_t>(o - out);
}

template <typename RowAt>
EncodedBitmap EncodeRows(RowAt rowAt, unsigned width, unsigned height)
{
    EncodedBitmap r;
    std::vector<std::uint32_t> sizes(height);
    Bytes rows;
    rows.reserve(static_cast<std::size_t>(width) * height / 2 + height);
    std::vector<std::uint8_t> one(2 * static_cast<std::size_t>(width) + 1);
    bool wide = width >= 256;
    for (unsigned j = 0; j < height; ++j) {
        std::size_t n = EncodeRow(rowAt(j), width, one.data(), r.Transparent, r.SeeThrough);
        sizes[j] = static_cast<std::uint32_t>(n);
        // A narrow row of many colours 224 and up can pass 255 bytes: such a row needs the 16-bit table.
        wide |= n > 255;
        rows.insert(rows.end(), one.begin(), one.begin() + static_cast<std::ptrdiff_t>(n));
    }
    std::size_t entry = wide ? 2 : 1;
    std::uint64_t total = 4 + std::uint64_t{height} * entry + rows.size();
    if (total < std::uint64_t{width} * height) {
        r.Compressed = true;
        r.WideTable = wide;
        r.Block.reserve(static_cast<std::size_t>(total));
        auto t = static_cast<std::uint32_t>(total);
        for (int i = 0; i < 4; ++i)
            r.Block.push_back(static_cast<std::uint8_t>(t >> (8 * i)));
        for (auto s : sizes) {
            r.Block.push_back(static_cast<std::uint8_t>(s & 255));
            if (wide)
                r.Block.push_back(static_cast<std::uint8_t>(s >> 8));
        }
        r.Block.insert(r.Block.end(), rows.begin(), rows.end());
    } else {
        r.Block.resize(static_cast<std::size_t>(width) * height);
        for (unsigned j = 0; width != 0 && j < height; ++j)
            std::memcpy(r.Block.data() + static_cast<std::size_t>(j) * width, rowAt(j), width);
    }
    return r;
}

enum class RowEnd { Complete, Truncated, Overflow };
struct RowResult {
    RowEnd End;
    unsigned Pixels; // valid pixels in the line
    std::size_t Next;
};

// One compressed row into `line` (width + 32 bytes: every code stores 32 bytes, so that the loop has
// no branch on the kind of code; the data decide only how far x and p move).
RowResult DecodeRow(const std::uint8_t* src, std::size_t p, std::size_t end, unsigned width, std::uint8_t* line)
{
    unsigned x = 0;
    while (x < width) {
        if (end - p < 2) {
            if (p >= end)
                return {RowEnd::Truncated, x, p};
            if (src[p] >= 0xE0)
                return {RowEnd::Truncated, x, p + 1}; // a run without its colour
            line[x++] = src[p++];
            continue;
        }
        const std::uint8_t b = src[p];
        const unsigned run = b >= 0xE0 ? 1u : 0u;
        const std::uint8_t v = src[p + run];
        const unsigned n = run ? (b & 0x1Fu) : 1u; // 0xE0 inside a row: a run of nothing
        std::memset(line + x, v, 32);
        x += n;
        p += 1 + run;
    }
    if (x > width)
        return {RowEnd::Overflow, width, p};
    return {RowEnd::Complete, width, p};
}

} // namespace

bool DecodeBlock(std::span<const std::uint8_t> block, std::span<std::uint8_t> destination, bool screenForm,
                 const TTexture& texture)
{
    const unsigned width = texture.Width;
    const unsigned height = texture.Height;
    const std::size_t rowBytes = screenForm ? DIBRowBytes(std::uint64_t{width} * 8) : width;
    if (destination.size() < rowBytes * height)
        throw Error("bitmap " + texture.Name + ": the picture buffer is too small for " + std::to_string(width) +
                    " x " + std::to_string(height));
    auto rowOf = [&](unsigned j) {
        return destination.data() + (screenForm ? (height - 1 - j) : j) * rowBytes;
    };
    bool ok = true;
    if (!texture.IsCompressed()) {
        if (block.size() < std::size_t{width} * height)
            ThrowFormat(texture.Name, "bitmap data block is shorter than " + std::to_string(width) + " x " +
                                          std::to_string(height) + " bytes");
        for (unsigned j = 0; width != 0 && j < height; ++j)
            std::memcpy(rowOf(j), block.data() + static_cast<std::size_t>(j) * width, width);
    } else {
        if (block.size() < 4)
            ThrowFormat(texture.Name, "compressed data block shorter than its size field");
        std::size_t end = std::min<std::size_t>(GetU32LE(block.data()), block.size());
        // A row table that runs past the block leaves no rows to read.
        std::size_t p = std::min(end, 4 + std::size_t{height} * (texture.HasWideTable() ? 2 : 1));
        const std::uint8_t* src = block.data();
        std::vector<std::uint8_t> line(std::size_t{width} + 32);
        for (unsigned j = 0; j < height && ok; ++j) {
            const unsigned y = screenForm ? j : height - 1 - j;
            RowResult r = DecodeRow(src, p, end, width, line.data());
            std::memcpy(rowOf(j), line.data(), r.Pixels);
            p = r.Next;
            if (r.End != RowEnd::Complete) {
                // Too many pixels: the row is full and the rest of the picture stays as it was.
                ReportCorruptRow(r.End == RowEnd::Overflow ? width - 1 : r.Pixels, y);
                ok = false;
            } else if (j + 1 < height && p < end) {
                ++p; // the row's end byte
            }
        }
    }
    if (texture.Palette) {
        auto remap = BuildPaletteRemap(*texture.Palette);
        for (unsigned j = 0; j < height; ++j) {
            std::uint8_t* row = rowOf(j);
            for (unsigned x = 0; x < width; ++x)
                row[x] = remap[row[x]];
        }
    }
    return ok;
}

bool DecodeBitmap(const BitmapSource& source, std::span<std::uint8_t> destination, bool screenForm,
                  const TTexture& texture)
{
    Bytes scratch;
    auto block = source.Block(texture, scratch);
    return DecodeBlock(block, destination, screenForm, texture);
}

Bytes DecodeToRaw(const BitmapSource& source, const TTexture& texture)
{
    Bytes raw(static_cast<std::size_t>(texture.Width) * texture.Height, 255);
    DecodeBitmap(source, raw, false, texture);
    return raw;
}

Dib TextureToDib(const BitmapSource& source, const TTexture& texture)
{
    Dib d = MakeDib8(texture.Width, texture.Height, GameColorTable);
    DecodeBitmap(source, d.Pixels, true, texture);
    return d;
}

std::uint8_t EncodedBitmap::ApplyFlags(std::uint8_t type1) const
{
    auto t = static_cast<unsigned>(type1) & ~unsigned{TypeCompressed | TypeWideTable | TypeTransparent | TypeSeeThrough};
    if (Compressed)
        t |= TypeCompressed;
    if (Compressed && WideTable)
        t |= TypeWideTable;
    if (Transparent)
        t |= TypeTransparent;
    if (SeeThrough)
        t |= TypeSeeThrough;
    return static_cast<std::uint8_t>(t);
}

EncodedBitmap EncodeBitmap(const Dib& dib)
{
    const unsigned width = dib.Width();
    const unsigned height = dib.Height();
    if (dib.Header.BitCount != 8)
        throw Error("only 8-bit pictures can be encoded as game bitmaps");
    // The DIB's own row size, as its image size gives it.
    std::size_t rowBytes = height ? dib.Pixels.size() / height : 0;
    if (rowBytes < width)
        throw Error("picture rows are shorter than its width");
    return EncodeRows([&](unsigned j) { return dib.Pixels.data() + (height - 1 - j) * rowBytes; }, width, height);
}

EncodedBitmap EncodePixels(std::span<const std::uint8_t> raw, unsigned width, unsigned height)
{
    if (raw.size() < std::size_t{width} * height)
        throw Error("picture has fewer pixels than its size");
    return EncodeRows([&](unsigned j) { return raw.data() + std::size_t{j} * width; }, width, height);
}

void CopyBlock(std::span<const std::uint8_t> from, std::size_t fromOffset, std::span<std::uint8_t> to,
               std::size_t toOffset, std::size_t count)
{
    if (fromOffset > from.size() || count > from.size() - fromOffset || toOffset > to.size() ||
        count > to.size() - toOffset)
        throw Error("block copy outside its blocks");
    std::memmove(to.data() + toOffset, from.data() + fromOffset, count);
}

void FillBlock(std::span<std::uint8_t> block, std::uint8_t value) { std::fill(block.begin(), block.end(), value); }

} // namespace zev

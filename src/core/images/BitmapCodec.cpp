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
    // Kept in locals: stores through `out` could otherwise alias the flags.
    bool anyTransparent = false, anySeeThrough = false;
    while (x < width) {
        const std::uint8_t v = row[x];
        anyTransparent |= v == TransparentColour;
        anySeeThrough |= v == SeeThroughColour;
        // Equal pixels counted eight at a time: the first differing byte ends the run.
        unsigned n = 1;
        const std::uint64_t pattern = 0x0101010101010101ull * v;
        while (n < 31 && x + n < width) {
            if (width - (x + n) >= 8) {
                std::uint64_t w;
                std::memcpy(&w, row + x + n, 8);
                const std::uint64_t diff = w ^ pattern;
                if (diff == 0) {
                    n += 8;
                    continue;
                }
                n += static_cast<unsigned>(std::countr_zero(diff)) / 8;
                break;
            }
            if (row[x + n] != v)
                break;
            ++n;
        }
        n = std::min(n, 31u);
        const bool run = n > 1 || (v & 0xE0) == 0xE0;
        o[0] = run ? static_cast<std::uint8_t>(0xE0 + n) : v;
        o[1] = v;
        o += run ? 2 : 1;
        x += n;
    }
    *o++ = 0xE0;
    transparent |= anyTransparent;
    seeThrough |= anySeeThrough;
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
RowResult DecodeRow(const std::uint8_t* src, std::size_t p, std::size_t end, unsigned width, std::uint8_t* line,
                    unsigned x = 0)
{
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

constexpr unsigned Lanes = 4;

// Every row decoded from where the row-size table says it starts, four rows at a time: the rows'
// chains of "where does the next code begin" then run side by side instead of one after another.
// Row r goes to line r of `lines` (stride bytes each); results[r] says how it ended. Nothing here
// is trusted: the caller keeps a row only if the rows before it ended where the table says.
void DecodeByTable(const std::uint8_t* src, std::size_t end, unsigned width, unsigned height,
                   const std::vector<std::size_t>& starts, std::uint8_t* lines, std::size_t stride,
                   std::vector<RowResult>& results)
{
    struct Lane {
        unsigned Row;
        std::size_t P;
        unsigned X;
        std::uint8_t* Line;
    };
    unsigned nextRow = 0;
    auto start = [&](Lane& l) {
        l.Row = nextRow++;
        l.P = starts[l.Row];
        l.X = 0;
        l.Line = lines + std::size_t{l.Row} * stride;
    };
    auto finish = [&](const Lane& l) {
        results[l.Row] = l.X > width ? RowResult{RowEnd::Overflow, width, std::min(l.P, end)}
                                     : DecodeRow(src, std::min(l.P, end), end, width, l.Line, l.X);
    };
    if (height >= Lanes && end >= 2) {
        const std::size_t limit = end - 2; // every step may read two bytes
        Lane a, b, c, d;
        start(a);
        start(b);
        start(c);
        start(d);
        auto step = [src](Lane& l) {
            const std::uint8_t code = src[l.P];
            const unsigned run = code >= 0xE0 ? 1u : 0u;
            std::memset(l.Line + l.X, src[l.P + run], 32);
            l.X += run ? (code & 0x1Fu) : 1u;
            l.P += 1 + run;
        };
        for (;;) {
            while ((a.X < width) & (b.X < width) & (c.X < width) & (d.X < width) & (a.P <= limit) & (b.P <= limit) &
                   (c.P <= limit) & (d.P <= limit)) {
                step(a);
                step(b);
                step(c);
                step(d);
            }
            // A lane that is done (or near the end of the block) is finished carefully and takes the
            // next row; once the rows run out, the others are finished too.
            auto service = [&](Lane& l) {
                if (l.X < width && l.P <= limit)
                    return true;
                finish(l);
                if (nextRow >= height)
                    return false;
                start(l);
                return true;
            };
            const bool moreA = service(a), moreB = service(b), moreC = service(c), moreD = service(d);
            if (!(moreA && moreB && moreC && moreD)) {
                auto drain = [&](Lane& l) {
                    if (l.X < width && l.P <= limit)
                        finish(l);
                };
                drain(a);
                drain(b);
                drain(c);
                drain(d);
                break;
            }
        }
    }
    for (; nextRow < height; ++nextRow) {
        Lane l{};
        l.Row = nextRow;
        l.P = std::min(starts[nextRow], end);
        l.Line = lines + std::size_t{nextRow} * stride;
        finish(l);
    }
}

} // namespace

bool DecodeBlock(std::span<const std::uint8_t> block, std::span<std::uint8_t> destination, bool screenForm,
                 const TTexture& texture, const GamePaletteData& game)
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
        const std::size_t entry = texture.HasWideTable() ? 2 : 1;
        const std::size_t stride = std::size_t{width} + 32;
        unsigned j = 0;
        // Rows are read one after another, the row-size table never trusted. Where the table agrees
        // with that reading, though, the rows can be decoded side by side: every row ending exactly
        // where the table says the next one starts is kept, and reading goes on one row at a time from
        // the first that did not, as if nothing had been tried.
        // Scratch kept between calls: previews and the rebuilds decode one bitmap after another.
        thread_local std::vector<std::size_t> starts, sizes;
        thread_local std::vector<std::uint8_t> lines;
        thread_local std::vector<RowResult> results;
        if (height >= Lanes && width > 0 && 4 + std::size_t{height} * entry <= end) {
            starts.resize(height);
            sizes.resize(height);
            std::size_t at = p;
            for (unsigned r = 0; r < height; ++r) {
                const std::uint8_t* e = src + 4 + std::size_t{r} * entry;
                sizes[r] = entry == 2 ? GetU16LE(e) : e[0];
                starts[r] = at;
                at += sizes[r];
            }
            if (lines.size() < std::size_t{height} * stride)
                lines.resize(std::size_t{height} * stride);
            results.assign(height, RowResult{RowEnd::Truncated, 0, 0});
            DecodeByTable(src, end, width, height, starts, lines.data(), stride, results);
            for (; j < height; ++j) {
                const RowResult& r = results[j];
                const bool last = j + 1 == height;
                if (starts[j] != p || r.End != RowEnd::Complete ||
                    (!last && (sizes[j] == 0 || r.Next != starts[j] + sizes[j] - 1 || r.Next >= end)))
                    break;
                std::memcpy(rowOf(j), lines.data() + std::size_t{j} * stride, width);
                p = last ? r.Next : r.Next + 1;
            }
        }
        if (lines.size() < stride)
            lines.resize(stride);
        std::uint8_t* line = lines.data();
        for (; j < height && ok; ++j) {
            const unsigned y = screenForm ? j : height - 1 - j;
            RowResult r = DecodeRow(src, p, end, width, line);
            if (r.Pixels != 0) // a picture without width has no rows to copy into
                std::memcpy(rowOf(j), line, r.Pixels);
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
        auto remap = BuildPaletteRemap(*texture.Palette, game);
        for (unsigned j = 0; j < height; ++j) {
            std::uint8_t* row = rowOf(j);
            for (unsigned x = 0; x < width; ++x)
                row[x] = remap[row[x]];
        }
    }
    return ok;
}

bool DecodeBitmap(const BitmapSource& source, std::span<std::uint8_t> destination, bool screenForm,
                  const TTexture& texture, const GamePaletteData& game)
{
    Bytes scratch;
    auto block = source.Block(texture, scratch);
    return DecodeBlock(block, destination, screenForm, texture, game);
}

Bytes DecodeToRaw(const BitmapSource& source, const TTexture& texture, const GamePaletteData& game)
{
    Bytes raw(static_cast<std::size_t>(texture.Width) * texture.Height, 255);
    DecodeBitmap(source, raw, false, texture, game);
    return raw;
}

Dib TextureToDib(const BitmapSource& source, const TTexture& texture, const GamePaletteData& game)
{
    Dib d = MakeDib8(texture.Width, texture.Height, game.ColorTable());
    DecodeBitmap(source, d.Pixels, true, texture, game);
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

#include "core/images/BitmapCodec.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/ColourMatch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZEV_CODEC_SSE2 1
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#else
#define ZEV_CODEC_SSE2 0
#endif

namespace zev {

namespace {

void ReportCorruptRow(unsigned x, unsigned y)
{
    ReportMessage(MsgKind::Information,
                  "Error reading compressed bitmap! x = " + std::to_string(x) + ", y = " + std::to_string(y));
}

constexpr std::uint64_t EvenBits = 0x5555555555555555ull;

// Masks of 64 bytes, bit i for byte i. The scalar forms are what the vector forms compute.
#if ZEV_CODEC_SSE2
__m128i Load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
std::uint64_t Bits16(__m128i m, int k)
{
    return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(m))} << (16 * k);
}
#endif

// Bytes of 0xE0 and up: a code's first byte, or a colour of 224 and up after one.
std::uint64_t HighBytes(const std::uint8_t* p)
{
    std::uint64_t m = 0;
#if ZEV_CODEC_SSE2
    const __m128i floor = _mm_set1_epi8(static_cast<char>(0xE0));
    for (int k = 0; k < 4; ++k) {
        const __m128i v = Load16(p + 16 * k);
        m |= Bits16(_mm_cmpeq_epi8(_mm_max_epu8(v, floor), v), k);
    }
#else
    for (unsigned i = 0; i < 64; ++i)
        m |= std::uint64_t{p[i] >= 0xE0} << i;
#endif
    return m;
}

struct PixelMasks {
    std::uint64_t Equal; // p[i] == p[i + 1]; 65 bytes are read
    std::uint64_t High;  // p[i] >= 0xE0
};

PixelMasks PixelMasksOf(const std::uint8_t* p)
{
    PixelMasks m{0, 0};
#if ZEV_CODEC_SSE2
    const __m128i floor = _mm_set1_epi8(static_cast<char>(0xE0));
    for (int k = 0; k < 4; ++k) {
        const __m128i v = Load16(p + 16 * k);
        m.Equal |= Bits16(_mm_cmpeq_epi8(v, Load16(p + 16 * k + 1)), k);
        m.High |= Bits16(_mm_cmpeq_epi8(_mm_max_epu8(v, floor), v), k);
    }
#else
    for (unsigned i = 0; i < 64; ++i) {
        m.Equal |= std::uint64_t{p[i] == p[i + 1]} << i;
        m.High |= std::uint64_t{p[i] >= 0xE0} << i;
    }
#endif
    return m;
}

// Copies `count` bytes 16 at a time: up to 15 bytes past the end are read and written.
void CopyStretch(std::uint8_t* to, const std::uint8_t* from, std::ptrdiff_t count)
{
    std::ptrdiff_t i = 0;
    do {
        std::memcpy(to + i, from + i, 16);
        i += 16;
    } while (i < count);
}

// 16 bytes of each colour: a run's fill is then one load.
alignas(16) constexpr auto Splats = [] {
    std::array<std::array<std::uint8_t, 16>, 256> t{};
    for (unsigned v = 0; v < 256; ++v)
        t[v].fill(static_cast<std::uint8_t>(v));
    return t;
}();

// 32 bytes of colour `v` (a run is at most 31 pixels).
void FillRun(std::uint8_t* to, std::uint8_t v)
{
    std::memcpy(to, Splats[v].data(), 16);
    std::memcpy(to + 16, Splats[v].data(), 16);
}

// Bit 1 for the transparent colour, bit 0 for the see-through one (both are 224 and up, so every
// pixel of them starts or lies in a run).
constexpr unsigned TransparentFlag = 2, SeeThroughFlag = 1;
constexpr auto FlagsOfColour = [] {
    std::array<std::uint8_t, 256> t{};
    t[TransparentColour] = TransparentFlag;
    t[SeeThroughColour] = SeeThroughFlag;
    return t;
}();
static_assert(TransparentColour >= 0xE0 && SeeThroughColour >= 0xE0);

// Equal pixels from `from` on, up to the row's end.
std::size_t StretchLength(const std::uint8_t* row, std::size_t from, std::size_t width)
{
    const std::uint8_t v = row[from];
    const std::uint64_t pattern = 0x0101010101010101ull * v;
    std::size_t x = from + 1;
    for (; width - x >= 8; x += 8) {
        std::uint64_t w;
        std::memcpy(&w, row + x, 8);
        if (const std::uint64_t diff = w ^ pattern; diff != 0)
            return x + static_cast<std::size_t>(std::countr_zero(diff)) / 8 - from;
    }
    while (x < width && row[x] == v)
        ++x;
    return x - from;
}

// Runs of up to 31 equal pixels; colours 224 and up always as a run, since their bare byte is a code.
// The row's stretches of equal pixels are found 64 pixels at a time; only runs cost a step, the bare
// pixels between them are copied in bulk. `row` is readable for RowReadable(width) bytes; `out` holds
// 2 x width + 17 bytes. Returns the bytes the row takes.
// (The whole-row form reads 65 bytes from any pixel of the row.)
std::size_t RowReadable(std::size_t width) { return (width + 63) / 64 * 64 + 80; }

// `head` is PixelMasksOf(row), found by the caller before the row before was written, so that it is
// ready once the branch that ends that row's runs has gone its way.
std::size_t EncodeRow(const std::uint8_t* row, std::size_t width, PixelMasks head, std::uint8_t* out,
                      unsigned& flags)
{
    std::uint8_t* o = out;
    std::size_t bare = 0; // first pixel not yet written
    std::uint64_t equalBefore = 0;
    for (std::size_t at = 0; at < width; at += 64) {
        auto [equal, high] = at == 0 ? head : PixelMasksOf(row + at);
        const std::size_t left = width - at;
        const std::uint64_t inside = left >= 64 ? ~0ull : (std::uint64_t{1} << left) - 1;
        if (left <= 64)
            equal &= inside >> 1; // the row's last pixel has no next
        // Where a stretch of equal pixels begins; every bit past the row's end does, and in the
        // row's last 64 pixels `stop` stands for the one after them.
        const std::uint64_t begins = ~((equal << 1) | equalBefore);
        const std::uint64_t stop = left <= 64 ? std::uint64_t{1} << 63 : 0;
        equalBefore = equal >> 63;
        std::uint64_t runs = begins & (equal | high) & inside;
        unsigned seen = 0;
        while (runs != 0) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(runs));
            runs &= runs - 1;
            std::size_t s = at + bit;
            const auto literals = static_cast<std::ptrdiff_t>(s - bare);
            CopyStretch(o, row + bare, literals);
            o += literals;
            const std::uint64_t rest = ((begins >> bit) >> 1) | (stop >> bit);
            std::size_t n = rest != 0 ? static_cast<std::size_t>(std::countr_zero(rest)) + 1
                                      : StretchLength(row, s, width);
            const std::uint8_t v = row[s];
            seen |= FlagsOfColour[v];
            if (n > 31) [[unlikely]] {
                do {
                    o[0] = 0xFF;
                    o[1] = v;
                    o += 2;
                    s += 31;
                    n -= 31;
                } while (n > 31);
                if (n == 1 && v < 0xE0) {
                    bare = s; // one pixel left: a bare byte
                    continue;
                }
            }
            o[0] = static_cast<std::uint8_t>(0xE0 + n);
            o[1] = v;
            o += 2;
            bare = s + n;
        }
        flags |= seen;
    }
    if (bare < width) {
        const auto literals = static_cast<std::ptrdiff_t>(width - bare);
        CopyStretch(o, row + bare, literals);
        o += literals;
    }
    *o++ = 0xE0;
    return static_cast<std::size_t>(o - out);
}

// Rows of a picture in memory.
struct PictureRows {
    const std::uint8_t* Top; // row 0
    std::ptrdiff_t Stride;   // from row j to row j + 1
    const std::uint8_t* End; // one past the picture's last byte
    const std::uint8_t* Row(unsigned j) const { return Top + static_cast<std::ptrdiff_t>(j) * Stride; }
};

// `row` copied into `copy`, which has room to read past it.
[[gnu::noinline]] const std::uint8_t* PaddedRow(const std::uint8_t* row, std::size_t width, std::size_t readable,
                                                Bytes& copy)
{
    if (copy.size() < readable)
        copy.resize(readable);
    std::memcpy(copy.data(), row, width);
    return copy.data();
}

#if ZEV_CODEC_SSE2 && defined(__GNUC__) && defined(__x86_64__)
#define ZEV_CODEC_VBMI2 1

#define ZEV_VBMI2 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

bool ProcessorHasVbmi2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("bmi2");
}

alignas(64) constexpr auto LaneIndex = [] {
    std::array<std::uint8_t, 64> t{};
    for (unsigned i = 0; i < 64; ++i)
        t[i] = static_cast<std::uint8_t>(i);
    return t;
}();
// Lane i takes lane i + 1 (lane 63 takes lane 0, never used as such).
alignas(64) constexpr auto NextLane = [] {
    std::array<std::uint8_t, 64> t{};
    for (unsigned i = 0; i < 64; ++i)
        t[i] = static_cast<std::uint8_t>((i + 1) & 63);
    return t;
}();
// Code k and colour k side by side: stretches 0..31, then 32..63.
alignas(64) constexpr auto Interleave = [] {
    std::array<std::array<std::uint8_t, 64>, 2> t{};
    for (unsigned half = 0; half < 2; ++half)
        for (unsigned k = 0; k < 32; ++k) {
            t[half][2 * k] = static_cast<std::uint8_t>(32 * half + k);
            t[half][2 * k + 1] = static_cast<std::uint8_t>(64 + 32 * half + k);
        }
    return t;
}();

// Where stretches of equal pixels are cut into runs: at 31 and 62 pixels from a stretch's first
// pixel (a run holds at most 31), for stretches beginning at `begins`, the first at bit 0.
std::uint64_t RunCuts(std::uint64_t begins)
{
    // Bit i of `two`, `four`...: pixel i is at least 2, 4... pixels from its stretch's first.
    const std::uint64_t within = ~begins;
    const std::uint64_t two = within & (within << 1);
    const std::uint64_t four = two & (two << 2);
    const std::uint64_t eight = four & (four << 4);
    const std::uint64_t sixteen = eight & (eight << 8);
    const std::uint64_t thirtyOne = sixteen & (sixteen << 15);
    const std::uint64_t sixtyTwo = thirtyOne & (thirtyOne << 31);
    return (thirtyOne & ~(thirtyOne << 1)) | (sixtyTwo & ~(sixtyTwo << 1));
}

// The same bytes as EncodeRow, up to 64 pixels at a time, always from the first pixel of a run:
// the runs that end inside the 64 have their first pixels and colours packed side by side, each
// one's length is the distance to the next one, and the codes and colours the row keeps are packed
// into the output. `row` is readable for RowReadable(width) bytes, `out` holds 2 x width + 129
// (whole 64-byte stores).
// Lane by lane the least colour minus the transparent (see-through) colour: 0 once it is seen.
struct ColoursSeen {
    __m512i Transparent, SeeThrough;
};

// `Short`: the row has 64 pixels at most, so it is done in one step.
template <bool Short>
[[gnu::always_inline]] ZEV_VBMI2 inline std::size_t EncodeRowVbmi2(const std::uint8_t* row, std::size_t width,
                                                                std::uint8_t* out, ColoursSeen& seen)
{
    const __m512i lane = _mm512_load_si512(LaneIndex.data());
    const __m512i nextLane = _mm512_load_si512(NextLane.data());
    const __m512i firstHalf = _mm512_load_si512(Interleave[0].data());
    const __m512i secondHalf = _mm512_load_si512(Interleave[1].data());
    const __m512i codeBase = _mm512_set1_epi8(static_cast<char>(0xE0));
    const __m512i transparent = _mm512_set1_epi8(static_cast<char>(TransparentColour));
    const __m512i seeThrough = _mm512_set1_epi8(static_cast<char>(SeeThroughColour));
    std::uint8_t* o = out;
    for (std::size_t at = 0; at < width;) {
        const std::size_t left = width - at;
        const auto end = static_cast<unsigned>(Short ? width : std::min<std::size_t>(left, 64));
        const __m512i p = _mm512_loadu_si512(row + at);
        // The row's last pixel has no next one.
        const std::uint64_t compared = !Short && left > 64 ? ~0ull : _bzhi_u64(~0ull, end - 1);
        const std::uint64_t equal = _mm512_cmpeq_epi8_mask(p, _mm512_loadu_si512(row + at + 1)) & compared;
        const std::uint64_t inside = _bzhi_u64(~0ull, end);
        std::uint64_t begins = ~(equal << 1) & inside;
        begins |= RunCuts(begins) & inside;
        const auto found = static_cast<unsigned>(_mm_popcnt_u64(begins));
        // The last run may go on past the 64: it is done from its start the next time round.
        const auto goesOn = Short ? 0u : static_cast<unsigned>(equal >> 63);
        const std::uint64_t valid = _bzhi_u64(~0ull, found - goesOn);
        at += goesOn ? static_cast<std::size_t>(63 - std::countl_zero(begins)) : end;
        const __m512i starts = _mm512_maskz_compress_epi8(begins, lane);
        const __m512i colours = _mm512_maskz_compress_epi8(begins, p);
        const __m512i after = _mm512_mask_permutexvar_epi8(_mm512_set1_epi8(static_cast<char>(end)),
                                                           _bzhi_u64(~0ull, found - 1), nextLane, starts);
        const __m512i lengths = _mm512_sub_epi8(after, starts);
        // Runs of one pixel below 224 are bare bytes; the rest take a code before the colour.
        const std::uint64_t coded = _mm512_mask_cmpgt_epu8_mask(valid, lengths, _mm512_set1_epi8(1)) |
                                    _mm512_mask_cmpge_epu8_mask(valid, colours, codeBase);
        const __m512i codes = _mm512_add_epi8(lengths, codeBase);
        // Packed in registers, then stored whole (the output has room): the packing store is slow on
        // some processors.
        const std::uint64_t keepFirst = _pdep_u64(coded, EvenBits) | _pdep_u64(valid, ~EvenBits);
        _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keepFirst, _mm512_permutex2var_epi8(codes, firstHalf, colours)));
        o += _mm_popcnt_u64(keepFirst);
        if (valid >> 32 != 0) [[unlikely]] {
            const std::uint64_t keepSecond = _pdep_u64(coded >> 32, EvenBits) | _pdep_u64(valid >> 32, ~EvenBits);
            _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keepSecond, _mm512_permutex2var_epi8(codes, secondHalf, colours)));
            o += _mm_popcnt_u64(keepSecond);
        }
        // The lanes past the runs are 0, the last run may be seen twice: neither changes what is seen.
        seen.Transparent = _mm512_min_epu8(seen.Transparent, _mm512_sub_epi8(colours, transparent));
        seen.SeeThrough = _mm512_min_epu8(seen.SeeThrough, _mm512_sub_epi8(colours, seeThrough));
    }
    *o++ = 0xE0;
    return static_cast<std::size_t>(o - out);
}

// Rows one after another while they take fewer bytes than the pixels; returns the rows done.
template <bool Short>
ZEV_VBMI2 unsigned EncodeRowsVbmi2(PictureRows picture, unsigned width, unsigned height, std::size_t pixels,
                                   std::uint8_t* out, std::uint32_t* sizes, std::size_t& used, unsigned& flags,
                                   Bytes& padded)
{
    const std::size_t readable = RowReadable(width);
    std::size_t at = 0;
    unsigned j = 0;
    ColoursSeen seen{_mm512_set1_epi8(-1), _mm512_set1_epi8(-1)};
    for (; j < height && at < pixels; ++j) {
        const std::uint8_t* row = picture.Row(j);
        if (static_cast<std::size_t>(picture.End - row) < readable) [[unlikely]]
            row = PaddedRow(row, width, readable, padded);
        const std::size_t n = EncodeRowVbmi2<Short>(row, width, out + at, seen);
        sizes[j] = static_cast<std::uint32_t>(n);
        at += n;
    }
    used = at;
    const __m512i none = _mm512_setzero_si512();
    if (_mm512_cmpeq_epi8_mask(seen.Transparent, none) != 0)
        flags |= TransparentFlag;
    if (_mm512_cmpeq_epi8_mask(seen.SeeThrough, none) != 0)
        flags |= SeeThroughFlag;
    return j;
}
#else
#define ZEV_CODEC_VBMI2 0
#endif

// `rowAt(j)` gives row j (from the top) and how many bytes can be read from it.
EncodedBitmap EncodeRows(PictureRows picture, unsigned width, unsigned height, EncoderRows way)
{
    auto rowAt = [&](unsigned j) {
        const std::uint8_t* row = picture.Row(j);
        return std::pair{row, static_cast<std::size_t>(picture.End - row)};
    };
    EncodedBitmap r;
    const std::size_t pixels = std::size_t{width} * height;
    // Scratch kept between calls: the rebuilds encode one bitmap after another.
    thread_local Bytes rows, padded[2];
    thread_local std::vector<std::uint32_t> sizes;
    // Rows stop once they fill as many bytes as the pixels: the plain form is then the smaller.
    const std::size_t room = pixels + 2 * std::size_t{width} + 128;
    if (rows.size() < room)
        rows.resize(room);
    if (sizes.size() < height)
        sizes.resize(height);
    const std::size_t readable = RowReadable(width);
    std::size_t used = 0;
    unsigned flags = 0;
    bool wide = width >= 256;
    // Row j, copied where fewer bytes than the encoder reads follow it (two rows are in hand at once).
    auto readableRow = [&](unsigned j) {
        auto [row, canRead] = rowAt(j);
        if (canRead >= readable)
            return row;
        Bytes& copy = padded[j & 1];
        if (copy.size() < readable)
            copy.resize(readable);
        std::memcpy(copy.data(), row, width);
        return static_cast<const std::uint8_t*>(copy.data());
    };
    unsigned j = 0;
#if ZEV_CODEC_VBMI2
    static const bool hasVbmi2 = ProcessorHasVbmi2();
    if (way == EncoderRows::Best && hasVbmi2) {
        const auto byRows = width <= 64 ? EncodeRowsVbmi2<true> : EncodeRowsVbmi2<false>;
        j = byRows(picture, width, height, pixels, rows.data(), sizes.data(), used, flags, padded[0]);
        // A narrow row of many colours 224 and up can pass 255 bytes: such a row needs the 16-bit table.
        wide |= std::any_of(sizes.begin(), sizes.begin() + j, [](std::uint32_t n) { return n > 255; });
    }
#else
    (void)way;
#endif
    const std::uint8_t* next = j == 0 && height != 0 && width != 0 ? readableRow(0) : nullptr;
    PixelMasks nextHead = next ? PixelMasksOf(next) : PixelMasks{0, 0};
    for (; next != nullptr && j < height && used < pixels; ++j) {
        const std::uint8_t* row = next;
        const PixelMasks head = nextHead;
        if (j + 1 < height) {
            next = readableRow(j + 1);
            nextHead = PixelMasksOf(next);
        }
        const std::size_t n = EncodeRow(row, width, head, rows.data() + used, flags);
        sizes[j] = static_cast<std::uint32_t>(n);
        // A narrow row of many colours 224 and up can pass 255 bytes: such a row needs the 16-bit table.
        wide |= n > 255;
        used += n;
    }
    const std::size_t entry = wide ? 2 : 1;
    const std::uint64_t total = 4 + std::uint64_t{height} * entry + used;
    if (j == height && total < pixels) {
        r.Compressed = true;
        r.WideTable = wide;
        r.Block.reserve(static_cast<std::size_t>(total));
        r.Block.resize(4 + std::size_t{height} * entry);
        std::uint8_t* b = r.Block.data();
        const auto t = static_cast<std::uint32_t>(total);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<std::uint8_t>(t >> (8 * i));
        for (unsigned i = 0; i < height; ++i) {
            b[4 + i * entry] = static_cast<std::uint8_t>(sizes[i] & 255);
            if (wide)
                b[5 + i * entry] = static_cast<std::uint8_t>(sizes[i] >> 8);
        }
        r.Block.insert(r.Block.end(), rows.data(), rows.data() + used);
    } else {
        for (; width != 0 && j < height; ++j) {
            const std::uint8_t* row = rowAt(j).first;
            if (std::memchr(row, TransparentColour, width))
                flags |= TransparentFlag;
            if (std::memchr(row, SeeThroughColour, width))
                flags |= SeeThroughFlag;
        }
        r.Block.resize(pixels);
        for (j = 0; width != 0 && j < height; ++j)
            std::memcpy(r.Block.data() + static_cast<std::size_t>(j) * width, rowAt(j).first, width);
    }
    r.Transparent = (flags & TransparentFlag) != 0;
    r.SeeThrough = (flags & SeeThroughFlag) != 0;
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

// Codes of 64 bytes of a row (bit i for byte i) from the bytes of 0xE0 and up among them: in a
// stretch of such bytes the first is a code, the next its colour, and so on.
std::uint64_t CodesOf(std::uint64_t high)
{
    const std::uint64_t evenStarts = high & ~(high << 1) & EvenBits;
    const std::uint64_t fromEven = high & ~(high + evenStarts); // the stretches starting on an even byte
    return (fromEven & EvenBits) | (high & ~fromEven & ~EvenBits);
}

// Rows [first, last) as the row-size table places them: row r's codes up to its end byte ends[r]
// (positions in the block), each row starting right after the one before. `data` holds the block's
// bytes from position `base` (the start of row `first`) on, and 64 bytes past ends[last - 1]. Row r
// goes to `lines` + r x width; up to 32 bytes past a row are written too, which the next row then
// overwrites, so that the rows kept lie there as in the raw form.
// Only runs cost a step: their codes are found 64 bytes at a time and the bare pixels between two
// runs are copied in bulk. Returns how many rows from `first` on come out exactly as one-by-one
// reading gives them, complete and ending at their end byte; the first row that does not is left to
// that reading.
// A row of up to 255 bytes (a 1-byte table) writes at most 127 runs of 31 pixels and 32 bytes past
// them: with that much room behind the lines, a row that runs past its end is found at its end.
constexpr std::size_t RoomForShortRows = 127 * 31 + 32;

template <bool LongRows>
unsigned DecodeRowsByTable(const std::uint8_t* data, std::size_t base, unsigned first, unsigned last, unsigned width,
                           const std::size_t* ends, std::uint8_t* lines)
{
    // The codes of a row of at most 64 bytes before its end byte (the end byte is no code, whatever
    // its value). Each row's are found before the runs of the row before it are written, so that
    // they are ready once the branch that ends that row's runs has gone its way.
    auto shortRowCodes = [data](std::ptrdiff_t start, std::ptrdiff_t end) {
        const std::ptrdiff_t length = std::clamp<std::ptrdiff_t>(end - start, 1, 64);
        return CodesOf(HighBytes(data + start) & ((std::uint64_t{2} << (length - 1)) - 1));
    };
    if (first >= last)
        return 0;
    std::ptrdiff_t start = 0;
    std::uint64_t nextCodes = shortRowCodes(0, static_cast<std::ptrdiff_t>(ends[first] - base));
    for (unsigned r = first; r < last; ++r) {
        const auto end = static_cast<std::ptrdiff_t>(ends[r] - base);
        const std::uint64_t shortCodes = nextCodes;
        if (r + 1 < last)
            nextCodes = shortRowCodes(end + 1, static_cast<std::ptrdiff_t>(ends[r + 1] - base));
        std::uint8_t* o = lines + std::size_t{r} * width; // the next pixel
        std::uint8_t* const lineEnd = o + width;
        const std::uint8_t* bare = data + start; // the first byte not yet read
        // The runs among 64 bytes from `at`; false once the row has too many pixels.
        auto runs = [&](const std::uint8_t* at, std::uint64_t codes) {
            while (codes != 0) {
                const std::uint8_t* code = at + std::countr_zero(codes);
                codes &= codes - 1;
                const std::ptrdiff_t literals = code - bare;
                if (LongRows && literals > lineEnd - o)
                    return false;
                CopyStretch(o, bare, literals);
                o += literals;
                FillRun(o, code[1]);
                o += code[0] & 0x1F; // 0xE0 inside a row: a run of nothing
                bare = code + 2;
            }
            return true;
        };
        if (static_cast<std::size_t>(end - start - 1) < 64) {
            if (!runs(data + start, shortCodes))
                return r - first;
        } else {
            std::uint64_t colourFirst = 0; // the 64 bytes before ended in a code
            for (std::ptrdiff_t at = start; at < end; at += 64) {
                std::uint64_t high = HighBytes(data + at) & ~colourFirst;
                if (end - at < 64)
                    high &= (std::uint64_t{1} << (end - at)) - 1;
                const std::uint64_t codes = CodesOf(high);
                colourFirst = codes >> 63;
                if (!runs(data + at, codes))
                    return r - first;
            }
        }
        // A colour on the end byte, a row of another width, or one whose pixels were all there
        // before its last code (an empty run): one-by-one reading would not end it where the table says.
        const std::ptrdiff_t literals = data + end - bare;
        if (literals < 0 || literals != lineEnd - o || (literals == 0 && data[end - 2] == 0xE0))
            return r - first;
        CopyStretch(o, bare, literals);
        start = end + 1;
    }
    return last - first;
}

} // namespace

bool DecodeBlock(std::span<const std::uint8_t> block, std::span<std::uint8_t> destination, PixelLayout layout,
                 const Texture& texture, const GamePaletteData& game)
{
    const bool screenForm = layout == PixelLayout::Dib;
    const unsigned width = texture.Width;
    const unsigned height = texture.Height;
    const std::size_t rowBytes = screenForm ? DibRowBytes(std::uint64_t{width} * 8) : width;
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
        // with that reading, though, rows can be decoded from where it says they start: every row
        // ending exactly where the table says the next one starts is kept, and reading goes on one row
        // at a time from the first that did not, as if nothing had been tried (the last row, which need
        // not end where the table says, is kept here only if it does).
        // Scratch kept between calls: previews and the rebuilds decode one bitmap after another.
        thread_local std::vector<std::size_t> ends;
        thread_local std::vector<std::uint8_t> lines, tail;
        if (width > 0 && 4 + std::size_t{height} * entry <= end) {
            ends.resize(height);
            std::size_t at = p;
            unsigned listed = 0;  // rows with an end byte inside the data
            unsigned inPlace = 0; // those with 64 bytes of the block after it: read in place, the rest from a padded copy
            for (; listed < height; ++listed) {
                const std::uint8_t* e = src + 4 + std::size_t{listed} * entry;
                const std::size_t size = entry == 2 ? GetU16LE(e) : e[0];
                if (size == 0 || at + size > end)
                    break;
                at += size;
                ends[listed] = at - 1;
                inPlace += block.size() - ends[listed] > 64 ? 1u : 0u;
            }
            const bool longRows = entry == 2;
            const std::size_t room = std::size_t{height} * width + (longRows ? 32 : RoomForShortRows);
            if (lines.size() < room)
                lines.resize(room);
            const auto byTable = longRows ? DecodeRowsByTable<true> : DecodeRowsByTable<false>;
            unsigned kept = byTable(src + p, p, 0, inPlace, width, ends.data(), lines.data());
            if (kept == inPlace && inPlace < listed) {
                const std::size_t from = inPlace ? ends[inPlace - 1] + 1 : p;
                tail.assign(src + from, src + ends[listed - 1] + 1);
                tail.resize(tail.size() + 64, 0);
                kept += byTable(tail.data(), from, inPlace, listed, width, ends.data(), lines.data());
            }
            if (!screenForm && kept != 0)
                std::memcpy(rowOf(0), lines.data(), std::size_t{kept} * width);
            for (; j < kept; ++j)
                if (screenForm)
                    std::memcpy(rowOf(j), lines.data() + std::size_t{j} * width, width);
            if (kept != 0)
                p = ends[kept - 1] + 1;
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

bool DecodeBitmap(const BitmapSource& source, std::span<std::uint8_t> destination, PixelLayout layout,
                  const Texture& texture, const GamePaletteData& game)
{
    Bytes scratch;
    auto block = source.Block(texture, scratch);
    return DecodeBlock(block, destination, layout, texture, game);
}

Bytes DecodeToRaw(const BitmapSource& source, const Texture& texture, const GamePaletteData& game)
{
    Bytes raw(static_cast<std::size_t>(texture.Width) * texture.Height, 255);
    DecodeBitmap(source, raw, PixelLayout::Raw, texture, game);
    return raw;
}

Dib TextureToDib(const BitmapSource& source, const Texture& texture, const GamePaletteData& game)
{
    Dib d = MakeDib8(texture.Width, texture.Height, game.ColorTable());
    DecodeBitmap(source, d.Pixels, PixelLayout::Dib, texture, game);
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
    const std::uint8_t* bottom = dib.Pixels.data();
    const PictureRows rows{bottom + (height ? (height - 1) * rowBytes : 0), -static_cast<std::ptrdiff_t>(rowBytes),
                           bottom + dib.Pixels.size()};
    return EncodeRows(rows, width, height, EncoderRows::Best);
}

EncodedBitmap EncodePixels(std::span<const std::uint8_t> raw, unsigned width, unsigned height, EncoderRows way)
{
    if (raw.size() < std::size_t{width} * height)
        throw Error("picture has fewer pixels than its size");
    return EncodeRows(PictureRows{raw.data(), static_cast<std::ptrdiff_t>(width), raw.data() + raw.size()}, width,
                      height, way);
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

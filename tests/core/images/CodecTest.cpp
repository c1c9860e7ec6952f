#include "core/images/BitmapCodec.h"
#include "core/images/ColourMatch.h"
#include "core/images/PigFile.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/GamePaletteData.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>

namespace zev {
namespace {

// The palette the pictures of these tests are on.
const GamePaletteData Pal{FallbackPalette()};

class CodecTest : public ::testing::Test {};


Texture MakeTexture(unsigned w, unsigned h, std::uint8_t type1, Bytes data)
{
    Texture t;
    t.SetName("t");
    t.SetSize(w, h);
    t.type1 = type1;
    t.Data = std::move(data);
    return t;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `count` pixels counting up from `from`: no two neighbours equal, all below 224 for count <= 224.
Bytes Ramp(unsigned count, unsigned from)
{
    Bytes r(count);
    // The values are bytes, so a ramp that passes 255 would start again at 0.
    std::iota(r.begin(), r.end(), static_cast<std::uint8_t>(from));
    return r;
}

// One row encoded as the game stores it (without the 4-byte size and the table).
Bytes RowCodes(const Bytes& row)
{
    // The row on top of 39 flat rows, so that the picture is stored compressed.
    Bytes pic = row;
    pic.resize(row.size() * 40, 0);
    EncodedBitmap e = EncodePixels(pic, static_cast<unsigned>(row.size()), 40);
    EXPECT_TRUE(e.Compressed);
    // Byte 4 is the size of the first row. The rows begin at 44 = 4 size bytes + 40 table entries
    // of one byte, so this helper is good only for rows that keep the table narrow.
    std::size_t len = e.Block[4];
    return Bytes(e.Block.begin() + 44, e.Block.begin() + 44 + static_cast<std::ptrdiff_t>(len));
}

// A byte from 0xE0 up carries a run length in its low five bits, followed by the colour; 0xE0
// itself ends the row. Forty pixels of 7 become FF 07 (31 pixels), E9 07 (9 pixels) and E0.
// Colours from 224 up look like run codes, so even a single 230 must be written as E1 E6, whereas
// 223 can stand bare.
TEST_F(CodecTest, RowEncodings)
{
    struct Case {
        const char* What;
        Bytes Row;
        Bytes Codes;
    } cases[] = {
        {"40 pixels of colour 7", Bytes(40, 7), {0xFF, 0x07, 0xE9, 0x07, 0xE0}},
        {"colour 230 alone is a run of one", {1, 230, 1, 1, 1, 1}, {0x01, 0xE1, 0xE6, 0xE4, 0x01, 0xE0}},
        {"colour 223 is a bare byte", {223, 1, 1, 1, 1, 1}, {0xDF, 0xE5, 0x01, 0xE0}},
        {"31 then 1", Bytes(32, 9), {0xFF, 0x09, 0x09, 0xE0}},
        {"colour 224 and up left over is a run of one", Bytes(32, 240), {0xFF, 0xF0, 0xE1, 0xF0, 0xE0}},
        {"a row of 64 ending in a stretch", Concat(Bytes(60, 3), Bytes(4, 5)), {0xFF, 0x03, 0xFD, 0x03, 0xE4, 0x05, 0xE0}},
        {"a stretch across the 64th pixel", Concat(Bytes(62, 1), Bytes(8, 2)),
         {0xFF, 0x01, 0xFF, 0x01, 0xE8, 0x02, 0xE0}},
        {"the bare pixel a long stretch leaves, then bare pixels across the 64th", Concat(Bytes(63, 7), Bytes{8, 9}),
         {0xFF, 0x07, 0xFF, 0x07, 0x07, 0x08, 0x09, 0xE0}},
        {"a stretch of 100 from the first 64 pixels into the second", Concat(Concat(Bytes{4}, Bytes(100, 6)), Bytes{4}),
         {0x04, 0xFF, 0x06, 0xFF, 0x06, 0xFF, 0x06, 0xE7, 0x06, 0x04, 0xE0}},
        {"bare pixels only, past 64", Ramp(70, 0), Concat(Ramp(70, 0), Bytes{0xE0})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowCodes(c.Row), c.Codes) << c.What;
}

TEST_F(CodecTest, CompressedOnlyWhenSmaller)
{
    // 64 x 64, all different colours below 224: 4 + 64 + 64 x 65 = 4228 > 4096, so stored raw.
    Bytes pic(64 * 64);
    // Odd and even columns follow different patterns, which can still meet in the same colour.
    for (std::size_t i = 0; i < pic.size(); ++i)
        pic[i] = static_cast<std::uint8_t>(i % 2 ? (i / 64) % 224 : (i / 2) % 224 + 0);
    // Changes the second of two equal neighbours to the next colour below 224. Going left to right
    // matters: each pixel is final before it is compared with the one after it.
    for (std::size_t i = 0; i + 1 < pic.size(); ++i)
        if (pic[i] == pic[i + 1])
            pic[i + 1] = static_cast<std::uint8_t>((pic[i] + 1) % 224);
    EncodedBitmap e = EncodePixels(pic, 64, 64);
    EXPECT_FALSE(e.Compressed);
    EXPECT_EQ(e.Block, pic);
    // The encoder owns the bits 8, 32, 1 and 2: it clears them when they do not apply, even if
    // they were set before, and leaves the others alone.
    EXPECT_EQ(e.ApplyFlags(0xFF), 0xFF & ~(8 | 32 | 1 | 2));

    EncodedBitmap flat = EncodePixels(Bytes(64 * 64, 255), 64, 64);
    EXPECT_TRUE(flat.Compressed);
    EXPECT_TRUE(flat.Transparent);
    EXPECT_FALSE(flat.SeeThrough);
    // A flat picture of 255 is compressed and transparent, so bits 8 and 1 join the 0x40 that was
    // already there.
    EXPECT_EQ(flat.ApplyFlags(0x40), 0x40 | 8 | 1);
}

TEST_F(CodecTest, FlagsOfAPictureStoredPlain)
{
    // No two neighbours equal: too big compressed. Colours 255 and 254 in late rows still count.
    const unsigned w = 64, h = 64;
    Bytes pic(w * h);
    // After 199 comes 0, so the wrap does not make two neighbours equal either.
    for (std::size_t i = 0; i < pic.size(); ++i)
        pic[i] = static_cast<std::uint8_t>(i % 200);
    pic[w * h - 2] = TransparentColour;
    pic[w * 40 + 7] = SeeThroughColour;
    EncodedBitmap e = EncodePixels(pic, w, h);
    EXPECT_FALSE(e.Compressed);
    EXPECT_EQ(e.Block, pic);
    // The two special colours sit in the last row and in row 40. An encoder that stopped looking
    // once compression no longer paid would miss them and give the stored picture the wrong flags.
    EXPECT_TRUE(e.Transparent);
    EXPECT_TRUE(e.SeeThrough);
}

// A compressed block of `rows` (each with its end byte) behind a row-size table (2 bytes an entry
// where `wide`): the rows' own sizes, or `table` where given.
Bytes BlockOfRows(const std::vector<Bytes>& rows, const std::vector<std::uint8_t>& table, bool wide)
{
    // Keeps room for the total size, which is known only after the table and the rows have been
    // added.
    Bytes block(4);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // One byte per size, with a zero high byte in the wide form, so rows passed here must not
        // exceed 255 bytes.
        block.push_back(table.empty() ? static_cast<std::uint8_t>(rows[r].size()) : table[r]);
        if (wide)
            block.push_back(0);
    }
    for (const auto& r : rows)
        block.insert(block.end(), r.begin(), r.end());
    // The total counts its own four bytes and is stored low byte first: three rows of 5 bytes give
    // 4 + 3 + 15 = 22.
    auto total = static_cast<std::uint32_t>(block.size());
    for (int i = 0; i < 4; ++i)
        block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(total >> (8 * i));
    return block;
}

// A 4-pixel row of 20 runs of 31.
Bytes FarTooLong()
{
    // Together the runs ask for 620 pixels, far more than a decoder can excuse as a small
    // overshoot in a row of 4.
    Bytes r;
    for (int i = 0; i < 20; ++i)
        r.insert(r.end(), {0xFF, 3});
    r.push_back(0xE0);
    return r;
}

TEST_F(CodecTest, RowsTheTableFindsComeOutAsReadOneByOne)
{
    const Bytes bare100 = Concat(Ramp(100, 0), Bytes{0xE0});
    // 63 bare pixels, a run whose colour is byte 64 of the row, 30 bare pixels.
    const Bytes straddle = Concat(Concat(Ramp(63, 0), Bytes{0xE5, 0xF0}), Concat(Ramp(30, 100), Bytes{0xE0}));
    const Bytes four = {1, 2, 3, 4, 0xE0};
    // 64 pixels in 64 bytes; and in 128 (colours 224 and up, each a run of one): too long for one vector.
    const Bytes bare64 = Concat(Ramp(64, 0), Bytes{0xE0});
    Bytes high64;
    for (unsigned i = 0; i < 64; ++i)
        high64.insert(high64.end(), {0xE1, static_cast<std::uint8_t>(224 + i % 32)});
    high64.push_back(0xE0);
    // 255 pixels: runs of 31 and a bare pixel (the most the vector form takes), and 256 (it takes none).
    Bytes runs255, runs256;
    for (unsigned i = 0; i < 8; ++i)
        runs255.insert(runs255.end(), {0xFF, static_cast<std::uint8_t>(i)});
    runs256 = runs255;
    runs255.insert(runs255.end(), {77, 0xE0});
    runs256.insert(runs256.end(), {77, 78, 0xE0});
    // 128 bytes before the end byte, the last a colour of 224 and up after a code.
    const Bytes bare126 = Concat(Concat(Ramp(126, 0), Bytes{0xE1, 0xF3}), Bytes{0xE0});
    struct Case {
        const char* What;
        unsigned Width;
        std::vector<Bytes> Rows;
        std::vector<std::uint8_t> Table;
        bool WideTable = false;
    } cases[] = {
        {"bare pixels past 64 bytes", 100, {bare100, bare100, bare100}, {}},
        {"a run whose colour is the 65th byte", 98, {straddle, straddle, straddle, straddle}, {}},
        {"colour 224 and up right before the end byte", 4, {{1, 2, 0xE2, 0xF0, 0xE0}, four, four}, {}},
        {"a run whose colour is the end byte", 4, {{1, 2, 0xE2, 0xE0}, four, four}, {}},
        {"the same, one pixel past the row's end", 4, {{1, 2, 0xE3, 0xE0}, four, four}, {}},
        {"an empty run after the row's last pixel", 4, {{1, 2, 3, 4, 0xE0, 7, 0xE0}, four, four}, {}},
        {"an empty run inside a row", 4, {{1, 0xE0, 7, 2, 3, 4, 0xE0}, four, four}, {}},
        {"a row one pixel short", 4, {four, {1, 2, 3, 0xE0}, four, four}, {}},
        {"a run past the row's end", 4, {four, {0xE9, 3, 0xE0}, four, four}, {}},
        {"runs far past the row's end (nothing may be written there)", 4, {four, FarTooLong(), four}, {}},
        {"the same with a 2-byte table", 4, {four, FarTooLong(), four}, {}, true},
        {"rows behind a 2-byte table", 4, {four, {1, 0xE3, 2, 0xE0}, four}, {}, true},
        {"a table one byte off", 4, {four, four, four, four}, {6, 4, 5, 5}},
        {"a table that runs past the data", 4, {four, four, four}, {5, 5, 200}},
        {"an empty row size", 4, {four, four, four}, {5, 0, 5}},
        {"rows of 64 pixels in 64 bytes", 64, {bare64, bare64}, {}},
        {"rows of 64 pixels in 129 bytes", 64, {bare64, high64, bare64}, {}},
        {"a row of 64 one pixel short", 65, {bare64, bare64}, {}},
        {"rows of 255 pixels", 255, {runs255, runs255, runs255}, {}},
        {"a row of 255 among rows of 256", 256, {runs256, runs255, runs256}, {}},
        {"rows of 128 bytes", 127, {bare126, bare126}, {}},
        {"a row of 128 bytes one pixel long", 126, {bare126, Concat(Ramp(126, 0), Bytes{0xE0})}, {}},
    };
    for (const auto& c : cases) {
        const auto height = static_cast<unsigned>(c.Rows.size());
        Texture t = MakeTexture(c.Width, height, TypeCompressed | (c.WideTable ? TypeWideTable : 0),
                             BlockOfRows(c.Rows, c.Table, c.WideTable));
        Texture blind = t;
        // A zero table is never used.
        std::fill(blind.Data->begin() + 4, blind.Data->begin() + 4 + height * (c.WideTable ? 2 : 1), 0);
        for (const PixelLayout layout : {PixelLayout::Raw, PixelLayout::Dib}) {
            const bool screen = layout == PixelLayout::Dib;
            const std::string what = std::string(c.What) + (screen ? ", DIB" : ", raw");
            RecordingMessages a, b;
            const std::size_t rowBytes = screen ? DibRowBytes(std::uint64_t{c.Width} * 8) : c.Width;
            // Not the 255 callers fill in, so that a row half written or written past shows.
            Bytes outA(rowBytes * height, 0x5A), outB = outA;
            bool okA = false, okB = false;
            // In a thread of its own, so that the decoder's scratch is no bigger than this picture
            // needs: an address sanitizer then sees any write past it.
            std::thread([&] {
                ScopedMessages guard(a);
                okA = DecodeBlock(*t.Data, outA, layout, t, Pal);
            }).join();
            {
                ScopedMessages guard(b);
                okB = DecodeBlock(*blind.Data, outB, layout, blind, Pal);
            }
            EXPECT_EQ(okA, okB) << what;
            EXPECT_EQ(outA, outB) << what;
            EXPECT_EQ(a.Texts(), b.Texts()) << what;
        }
    }
}

TEST_F(CodecTest, RowTableWidth)
{
    // The table changes from one to two bytes an entry between widths 255 and 256, even though the
    // rows here encode to far fewer bytes than that.
    struct Case {
        unsigned Width;
        bool Wide;
        std::size_t TableBytes;
    } cases[] = {{255, false, 1}, {256, true, 2}};
    for (const auto& c : cases) {
        EncodedBitmap e = EncodePixels(Bytes(c.Width * 3, 254), c.Width, 3);
        ASSERT_TRUE(e.Compressed);
        EXPECT_EQ(e.WideTable, c.Wide) << c.Width;
        EXPECT_TRUE(e.SeeThrough);
        // A flat row takes one 2-byte code per 31 pixels, rounded up, and an end byte. Both widths
        // need 9 runs, so 19 bytes; the blocks are 4 + 3 + 57 = 64 and 4 + 6 + 57 = 67 bytes.
        std::size_t row = (c.Width + 30) / 31 * 2 + 1;
        EXPECT_EQ(e.Block.size(), 4 + 3 * c.TableBytes + 3 * row) << c.Width;
        EXPECT_EQ(GetU32LE(e.Block.data()), e.Block.size());
        EXPECT_EQ(e.ApplyFlags(0) & TypeWideTable, c.Wide ? TypeWideTable : 0);
    }
}

TEST_F(CodecTest, NarrowRowLongerThan255BytesUsesTheWideTable)
{
    // 200 pixels alternating 230/231 (two bytes each) make a row of 401 bytes; the rest is flat, so
    // the block is still smaller than the picture.
    const unsigned w = 200, h = 40;
    Bytes pic(w * h, 5);
    for (unsigned x = 0; x < w; ++x)
        pic[x] = static_cast<std::uint8_t>(230 + x % 2);
    EncodedBitmap e = EncodePixels(pic, w, h);
    ASSERT_TRUE(e.Compressed);
    EXPECT_TRUE(e.WideTable);
    EXPECT_EQ(e.Block[4] | (e.Block[5] << 8), 401);
    Texture t = MakeTexture(w, h, e.ApplyFlags(0), e.Block);
    Bytes out(w * h, 255);
    EXPECT_TRUE(DecodeBlock(*t.Data, out, PixelLayout::Raw, t, Pal));
    EXPECT_EQ(out, pic);
}

TEST_F(CodecTest, RoundTripBothForms)
{
    const unsigned w = 37, h = 5;
    Bytes pic(w * h);
    for (std::size_t i = 0; i < pic.size(); ++i)
        pic[i] = static_cast<std::uint8_t>((i / 7) * 13 + (i % 3 == 0 ? 224 : 0));
    EncodedBitmap e = EncodePixels(pic, w, h);
    Texture t = MakeTexture(w, h, e.ApplyFlags(0), e.Block);
    Bytes raw(w * h, 255);
    ASSERT_TRUE(DecodeBlock(*t.Data, raw, PixelLayout::Raw, t, Pal));
    EXPECT_EQ(raw, pic);
    Dib d = TextureToDib(BitmapSource(), t, Pal);
    ASSERT_EQ(d.RowBytes(), 40u);
    for (unsigned y = 0; y < h; ++y) {
        auto row = d.TopRow(y);
        EXPECT_TRUE(std::equal(row.begin(), row.begin() + w, pic.begin() + y * w)) << y;
        EXPECT_EQ(row[w], 255); // padding
    }
    EncodedBitmap again = EncodeBitmap(d);
    EXPECT_EQ(again.Block, e.Block);
}

// Stretches of 1 to 40 equal pixels, colours 224 and up among them, at widths around the sizes where
// a row's bytes fill one or two 64-byte steps of the decoder, or need the 2-byte table.
TEST_F(CodecTest, RoundTripAtEveryRowSize)
{
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (const unsigned w : {1u, 2u, 31u, 32u, 63u, 64u, 65u, 100u, 127u, 128u, 129u, 200u, 255u, 256u, 300u}) {
        const unsigned h = 6;
        Bytes pic;
        while (pic.size() < std::size_t{w} * h) {
            const auto colour = static_cast<std::uint8_t>(next(4) == 0 ? 224 + next(32) : next(224));
            pic.insert(pic.end(), next(3) == 0 ? 1 + next(40) : 1, colour);
        }
        pic.resize(std::size_t{w} * h);
        EncodedBitmap e = EncodePixels(pic, w, h);
        Texture t = MakeTexture(w, h, e.ApplyFlags(0), e.Block);
        Bytes raw(pic.size(), 255);
        EXPECT_TRUE(DecodeBlock(*t.Data, raw, PixelLayout::Raw, t, Pal)) << w;
        EXPECT_EQ(raw, pic) << w;
        Dib d = TextureToDib(BitmapSource(), t, Pal);
        for (unsigned y = 0; y < h; ++y) {
            auto row = d.TopRow(y);
            EXPECT_TRUE(std::equal(row.begin(), row.begin() + w, pic.begin() + y * w)) << w << ", DIB row " << y;
        }
    }
}

TEST_F(CodecTest, CorruptRowsReportAndStayInside)
{
    struct Case {
        const char* What;
        unsigned Width, Height;
        bool Screen;
        Bytes Rows; // behind a 1-byte table per row
        const char* Message;
        Bytes Expected; // raw form, rows from the top
    } cases[] = {
        {"a row of exactly Width pixels decodes completely", 4, 2, false,
         {0xE4, 3, 0xE0, 1, 2, 0xE2, 9, 0xE0}, nullptr, {3, 3, 3, 3, 1, 2, 9, 9}},
        {"one pixel too many, raw form: top row is y = Height - 1", 4, 2, false,
         {0xE5, 3, 0xE0, 1, 2, 3, 4, 0xE0}, "Error reading compressed bitmap! x = 3, y = 1",
         {3, 3, 3, 3, 255, 255, 255, 255}},
        {"one pixel too many, DIB form: top row is y = 0", 4, 2, true,
         {0xE5, 3, 0xE0, 1, 2, 3, 4, 0xE0}, "Error reading compressed bitmap! x = 3, y = 0",
         {3, 3, 3, 3, 255, 255, 255, 255}},
        {"second row too long", 4, 2, false, {1, 2, 3, 4, 0xE0, 7, 0xFF, 8}, "Error reading compressed bitmap! x = 3, y = 0",
         {1, 2, 3, 4, 7, 8, 8, 8}},
        {"0xE0 inside a row is a run of nothing", 2, 1, false, {0xE0, 99, 5, 6, 0xE0}, nullptr, {5, 6}},
        {"block ends inside a row", 4, 2, false, {1, 2}, "Error reading compressed bitmap! x = 2, y = 1",
         {1, 2, 255, 255, 255, 255, 255, 255}},
        {"block ends inside a run", 4, 1, false, {1, 0xE3}, "Error reading compressed bitmap! x = 1, y = 0",
         {1, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        Bytes block(4 + c.Height, 0);
        block.insert(block.end(), c.Rows.begin(), c.Rows.end());
        auto total = static_cast<std::uint32_t>(block.size());
        for (int i = 0; i < 4; ++i)
            block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(total >> (8 * i));
        Texture t = MakeTexture(c.Width, c.Height, TypeCompressed, block);
        RecordingMessages rec;
        ScopedMessages guard(rec);
        Bytes raw;
        if (c.Screen) {
            Dib d = TextureToDib(BitmapSource(), t, Pal);
            for (unsigned y = 0; y < c.Height; ++y) {
                auto row = d.TopRow(y);
                raw.insert(raw.end(), row.begin(), row.begin() + c.Width);
            }
        } else {
            raw = DecodeToRaw(BitmapSource(), t, Pal);
        }
        EXPECT_EQ(raw, c.Expected) << c.What;
        if (c.Message)
            EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.Message}) << c.What;
        else
            EXPECT_TRUE(rec.Texts().empty()) << c.What;
    }
}

TEST_F(CodecTest, PicturesWithoutPixels)
{
    // Found by fuzzing: a width of 0 with rows (or rows of nothing) must neither copy from nor to nowhere.
    struct Case {
        unsigned Width, Height;
        std::uint8_t Type1;
        Bytes Block;
    } cases[] = {
        {0, 3, 0, {}},
        {0, 3, TypeCompressed, {7, 0, 0, 0, 1, 1, 1, 0xE0, 0xE0, 0xE0}},
        {3, 0, 0, {}},
        {0, 3, 0, {}},
    };
    cases[3].Type1 = TypeTransparent;
    for (const auto& c : cases) {
        Texture t = MakeTexture(c.Width, c.Height, c.Type1, c.Block);
        if (c.Type1 == TypeTransparent)
            t.Palette = std::make_shared<const RgbPalette>();
        EXPECT_TRUE(DecodeToRaw(BitmapSource(), t, Pal).empty());
        Dib d = TextureToDib(BitmapSource(), t, Pal);
        EXPECT_TRUE(d.Pixels.empty());
        EncodedBitmap e = EncodePixels({}, c.Width, c.Height);
        EXPECT_FALSE(e.Compressed);
        EXPECT_TRUE(e.Block.empty());
    }
}

TEST_F(CodecTest, HoardPaletteKeepsTransparentColour)
{
    RgbPalette own{};
    // Own colour 1 is the game's colour 17; own colour 255 looks like game colour 3.
    for (int k = 0; k < 3; ++k) {
        own[3 + static_cast<std::size_t>(k)] = Pal.RgbTable()[3 * 17 + static_cast<std::size_t>(k)];
        own[3 * 255 + static_cast<std::size_t>(k)] = Pal.RgbTable()[3 * 3 + static_cast<std::size_t>(k)];
    }
    Texture t = MakeTexture(2, 1, TypeTransparent, {1, 255});
    t.Palette = std::make_shared<const RgbPalette>(own);
    EXPECT_EQ(DecodeToRaw(BitmapSource(), t, Pal), (Bytes{17, 255}));
}

TEST_F(CodecTest, NearestGameColourRules)
{
    EXPECT_EQ(NearestGameColour(Pal, Pal.RgbTable()[30], Pal.RgbTable()[31], Pal.RgbTable()[32], 7), 10);
    // Odd components halve upwards: 253 and 254 look alike.
    EXPECT_EQ(NearestGameColour(Pal, 253, 253, 253, 0), NearestGameColour(Pal, 254, 254, 254, 0));
    // A colour present twice gives the lower index.
    Rgb6Table p{};
    p[3 * 5] = 63;
    p[3 * 9] = 63;
    const GamePaletteData twice(p);
    EXPECT_EQ(NearestGameColour(twice, 252, 0, 0, 7), 5);
    EXPECT_EQ(NearestGameColour(twice, 0, 0, 0, 7), 0);
    // Everything at distance 32768 or more keeps the default: a palette of black only, a white colour.
    const GamePaletteData black;
    EXPECT_EQ(NearestGameColour(black, 255, 255, 255, 77), 77);
    EXPECT_EQ(NearestGameColour(black, 200, 0, 0, 77), 0);
    auto remap = BuildPaletteRemap(RgbPalette{}, black);
    EXPECT_EQ(remap[0], 0);
    EXPECT_EQ(remap[255], 255);
}

// Decoding never trusts the row-size table: a table that lies gives the same picture and messages as
// one that is right.
TEST_F(CodecTest, RowTableNeverChangesTheResult)
{
    const unsigned w = 9, h = 11;
    Bytes pic(w * h);
    for (std::size_t i = 0; i < pic.size(); ++i)
        pic[i] = static_cast<std::uint8_t>(i % 23 == 0 ? 240 : (i / 5) % 3);
    Bytes good = EncodePixels(pic, w, h).Block;
    ASSERT_EQ(good.size() < w * h, true);
    std::vector<std::pair<const char*, Bytes>> blocks;
    Bytes zero = good, shifted = good, longRow = good, cut = good;
    std::fill(zero.begin() + 4, zero.begin() + 4 + h, 0);
    std::swap(shifted[4 + 2], shifted[4 + 3]);
    longRow[4 + h] = 0xFF; // row 0 now starts with a run of 31, past its end
    cut.resize(cut.size() - 5);
    cut[0] = static_cast<std::uint8_t>(cut.size());
    for (const Bytes* b : {&good, &zero, &shifted, &longRow, &cut}) {
        Texture t = MakeTexture(w, h, TypeCompressed, *b);
        Bytes table = *b;
        std::fill(table.begin() + 4, table.begin() + 4 + h, 0); // a zero table is never used
        Texture u = MakeTexture(w, h, TypeCompressed, table);
        for (const PixelLayout layout : {PixelLayout::Raw, PixelLayout::Dib}) {
            const bool screen = layout == PixelLayout::Dib;
            RecordingMessages a, c;
            Bytes outA(screen ? 12 * h : w * h, 255), outC = outA;
            {
                ScopedMessages guard(a);
                DecodeBlock(*t.Data, outA, layout, t, Pal);
            }
            {
                ScopedMessages guard(c);
                DecodeBlock(*u.Data, outC, layout, u, Pal);
            }
            EXPECT_EQ(outA, outC);
            EXPECT_EQ(a.Texts(), c.Texts());
            EXPECT_EQ(a.Texts().empty(), b != &longRow && b != &cut);
        }
    }
}

// The rows taken whole with vectors against the plain rows, byte for byte: stretches of 1 to 70
// equal pixels (a run holds 31; the vector rows take 64 pixels at a time) at every offset, colours
// 224 and up (which are always runs), the transparent and see-through colours for the flags, and rows
// whose codes fill exactly 255 and 256 bytes. On a processor without the vectors both are the plain rows.
TEST_F(CodecTest, WholeRowsGiveThePlainRowsBytes)
{
    std::uint32_t seed = 777;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto colour = [&](unsigned kind) {
        switch (kind) {
        case 0: return static_cast<std::uint8_t>(next(224));
        case 1: return static_cast<std::uint8_t>(224 + next(32));
        case 2: return TransparentColour;
        default: return SeeThroughColour;
        }
    };
    auto same = [](const Bytes& pic, unsigned w, unsigned h, const std::string& what) {
        const EncodedBitmap best = EncodePixels(pic, w, h);
        const EncodedBitmap plain = EncodePixels(pic, w, h, EncoderRows::Plain);
        EXPECT_EQ(best.Block, plain.Block) << what;
        EXPECT_EQ(best.ApplyFlags(0), plain.ApplyFlags(0)) << what;
        return best.Compressed;
    };
    for (unsigned w = 1; w <= 320; ++w) {
        // Test rows on top of flat ones, so that the picture is stored compressed.
        const unsigned rows = 4, h = 36;
        Bytes pic;
        // Stretch lengths counting up from a different start in each row, then random ones.
        for (unsigned r = 0; r < rows; ++r) {
            const std::size_t rowEnd = std::size_t{w} * (r + 1);
            for (unsigned n = 1 + r * 17 % 70; pic.size() < rowEnd; n = n % 70 + 1) {
                const unsigned kind = r < 2 ? n % 4 : next(4);
                pic.insert(pic.end(), std::min<std::size_t>(r < 2 ? n : 1 + next(70), rowEnd - pic.size()),
                           colour(kind));
            }
        }
        pic.resize(std::size_t{w} * h, 7);
        const bool compressed = same(pic, w, h, "width " + std::to_string(w));
        if (w >= 8) {
            EXPECT_TRUE(compressed) << w;
        }
        // The whole picture one colour, below 224 and above.
        for (const std::uint8_t c : {std::uint8_t{9}, std::uint8_t{230}, TransparentColour})
            same(Bytes(std::size_t{w} * h, c), w, h, "flat width " + std::to_string(w));
    }
    // 127 colours 224 and up one by one take 254 bytes and the end byte 255; one bare pixel more makes 256.
    for (const unsigned w : {127u, 128u}) {
        const unsigned h = 40;
        Bytes pic(std::size_t{w} * h, 5);
        for (unsigned x = 0; x < 127; ++x)
            pic[x] = static_cast<std::uint8_t>(230 + x % 2);
        const EncodedBitmap e = EncodePixels(pic, w, h);
        ASSERT_TRUE(e.Compressed);
        EXPECT_EQ(e.Block[4], w == 127 ? 255 : 0) << w;
        EXPECT_EQ(e.WideTable, w == 128) << w;
        same(pic, w, h, w == 127 ? "row of 255 bytes" : "row of 256 bytes");
    }
}

TEST(CodecRealData, EveryDemoBitmapDecodesAndRoundTrips)
{
    ZEV_REQUIRE_REALDATA();
    std::string path = test::RealDataFile("D2DEMO.PIG");
    auto file = std::make_shared<Bytes>(ReadWholeFile(path));
    PigContents pig = ParsePigHeaders(*file, "D2DEMO.PIG");
    ASSERT_EQ(pig.Bitmaps.size(), 1710u);
    BitmapSource src = BitmapSource::InMemory(file, pig.DataStart, "D2DEMO.PIG");
    RecordingMessages rec;
    ScopedMessages guard(rec);
    std::size_t compressed = 0;
    for (const auto& t : pig.Bitmaps) {
        Bytes raw(std::size_t{t->Width} * t->Height, 255);
        ASSERT_TRUE(DecodeBitmap(src, raw, PixelLayout::Raw, *t, Pal)) << t->Name;
        if (t->IsCompressed()) {
            // The same without the row-size table's help.
            Bytes scratch;
            auto block = src.Block(*t, scratch);
            Texture blind = *t;
            blind.Data = Bytes(block.begin(), block.end());
            std::fill(blind.Data->begin() + 4, blind.Data->begin() + 4 + t->Height * (t->HasWideTable() ? 2 : 1), 0);
            Bytes plain(raw.size(), 255);
            ASSERT_TRUE(DecodeBlock(*blind.Data, plain, PixelLayout::Raw, blind, Pal)) << t->Name;
            ASSERT_EQ(plain, raw) << t->Name;
        }
        EncodedBitmap e = EncodePixels(raw, t->Width, t->Height);
        Texture back = *t;
        back.type1 = e.ApplyFlags(t->type1);
        back.Data = e.Block;
        Bytes again(raw.size(), 255);
        ASSERT_TRUE(DecodeBlock(*back.Data, again, PixelLayout::Raw, back, Pal)) << t->Name;
        ASSERT_EQ(again, raw) << t->Name;
        compressed += t->IsCompressed();
    }
    EXPECT_TRUE(rec.Texts().empty());
    EXPECT_GT(compressed, 0u);
}

// Every demo bitmap encodes to the same bytes both ways, and where the PIG's own encoder chose as
// this one does (all but 18 bitmaps, whose row tables or runs differ), to the bytes the PIG holds.
TEST(CodecRealData, EveryDemoBitmapEncodesAsThePigHoldsIt)
{
    ZEV_REQUIRE_REALDATA();
    std::string path = test::RealDataFile("D2DEMO.PIG");
    auto file = std::make_shared<Bytes>(ReadWholeFile(path));
    PigContents pig = ParsePigHeaders(*file, "D2DEMO.PIG");
    BitmapSource src = BitmapSource::InMemory(file, pig.DataStart, "D2DEMO.PIG");
    std::size_t asHeld = 0;
    for (const auto& t : pig.Bitmaps) {
        const Bytes raw = DecodeToRaw(src, *t, Pal);
        const EncodedBitmap best = EncodePixels(raw, t->Width, t->Height);
        const EncodedBitmap plain = EncodePixels(raw, t->Width, t->Height, EncoderRows::Plain);
        ASSERT_EQ(best.Block, plain.Block) << t->Name;
        ASSERT_EQ(best.ApplyFlags(t->type1), plain.ApplyFlags(t->type1)) << t->Name;
        Bytes scratch;
        auto held = src.Block(*t, scratch);
        asHeld += std::ranges::equal(best.Block, held) && best.ApplyFlags(t->type1) == t->type1;
    }
    EXPECT_EQ(asHeld, pig.Bitmaps.size() - 18);
}

} // namespace
} // namespace zev

#include "core/images/BmpFile.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/ColourMatch.h"
#include "core/images/GamePaletteData.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// The palette the pictures of these tests are on.
const GamePaletteData Pal{FallbackPalette()};

struct BmpLayout {
    unsigned Bits = 8;
    std::int32_t Width = 0, Height = 0;
    std::vector<std::array<std::uint8_t, 3>> Colours; // red, green, blue
    std::uint32_t ClrUsed = 0;
    std::uint32_t Gap = 0; // bytes between colour table and pixels (bfOffBits says so)
    std::vector<Bytes> Rows; // file order, already packed and padded
    std::uint32_t Compression = 0;
    std::uint32_t InfoSize = 40;
};

Bytes MakeBmp(const BmpLayout& s)
{
    ByteWriter w;
    std::uint32_t table = static_cast<std::uint32_t>(4 * s.Colours.size());
    w.U16(0x4D42);
    w.U32(0);
    w.U32(0);
    w.U32(54 + table + s.Gap);
    w.U32(s.InfoSize);
    w.S32(s.Width);
    w.S32(s.Height);
    w.U16(1);
    w.U16(static_cast<std::uint16_t>(s.Bits));
    w.U32(s.Compression);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.U32(s.ClrUsed);
    w.U32(0);
    for (const auto& c : s.Colours) {
        w.U8(c[2]);
        w.U8(c[1]);
        w.U8(c[0]);
        w.U8(0);
    }
    w.Fill(0x77, s.Gap);
    for (const auto& r : s.Rows)
        w.Bytes(r);
    return w.Buffer;
}

std::array<std::uint8_t, 3> Game(std::size_t i)
{
    return {Pal.RGBTable()[3 * i], Pal.RGBTable()[3 * i + 1], Pal.RGBTable()[3 * i + 2]};
}

// The picture rows from the top.
std::vector<Bytes> TopRows(const Dib& d)
{
    std::vector<Bytes> out;
    for (unsigned y = 0; y < d.Height(); ++y) {
        auto r = d.TopRow(y);
        out.emplace_back(r.begin(), r.begin() + d.Width());
    }
    return out;
}

class BmpTest : public ::testing::Test {
protected:
};

TEST_F(BmpTest, ReadsEveryBitCount)
{
    const auto c5 = Game(5), c100 = Game(100), c200 = Game(200);
    struct Case {
        const char* What;
        BmpLayout Layout;
        std::vector<Bytes> Expected; // in file order
    } cases[] = {
        {"1 bit, bit 7 first", {1, 10, 2, {c5, c100}, 0, 0, {{0x80, 0x40, 0, 0}, {0xFF, 0xC0, 0, 0}}},
         {{100, 5, 5, 5, 5, 5, 5, 5, 5, 100}, Bytes(10, 100)}},
        {"4 bits, high nibble first", {4, 3, 1, [&] {
                                           std::vector<std::array<std::uint8_t, 3>> t(16, c5);
                                           t[2] = c200;
                                           return t;
                                       }(), 0, 0, {{0x20, 0x20, 0, 0}}},
         {{200, 5, 200}}},
        {"8 bits with a short colour table and a gap before the pixels", {8, 3, 1, {c5, c100, c200}, 3, 6, {{2, 1, 0, 0}}},
         {{200, 100, 5}}},
        {"24 bits, blue green red", {24, 2, 1, {}, 0, 0, {{c100[2], c100[1], c100[0], c200[2], c200[1], c200[0], 0, 0}}},
         {{100, 200}}},
        {"negative height: rows from the top", {8, 1, -2, std::vector<std::array<std::uint8_t, 3>>(256, c5), 0, 0,
                                                {{0, 0, 0, 0}, {0, 0, 0, 0}}},
         {{5}, {5}}},
    };
    cases[4].Layout.Colours[1] = c100;
    cases[4].Layout.Rows[0][0] = 1;
    cases[4].Expected[0][0] = 100;
    for (const auto& c : cases) {
        auto dib = DescDIBFromBytes(MakeBmp(c.Layout), "t.bmp", Pal);
        ASSERT_TRUE(dib) << c.What;
        EXPECT_EQ(dib->Header.BitCount, 8);
        EXPECT_EQ(dib->ColourTable, Bytes(Pal.ColorTable().begin(), Pal.ColorTable().end()));
        std::vector<Bytes> bottomUpExpected(c.Expected.rbegin(), c.Expected.rend());
        // Rows are stored bottom-up in the file unless the height is negative.
        EXPECT_EQ(TopRows(*dib), c.Layout.Height < 0 ? c.Expected : bottomUpExpected) << c.What;
    }
}

TEST_F(BmpTest, StrangeAndMalformedFiles)
{
    RecordingMessages rec;
    ScopedMessages guard(rec);
    EXPECT_FALSE(DescDIBFromBytes(MakeBmp({16, 1, 1, {}, 0, 0, {{0, 0, 0, 0}}}), "t.bmp", Pal));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Strange bitmap format (DescDIBFromFile)"});

    struct Case {
        const char* What;
        Bytes File;
        const char* Message;
    } cases[] = {
        {"short", test::ToBytes("BM"), "t.bmp: BMP headers runs past the end of the data"},
        {"not BM", Bytes(60, 0), "t.bmp: not a BMP file (no \"BM\" at its start)"},
        {"compressed", MakeBmp({8, 1, 1, {}, 0, 0, {}, 1}), "t.bmp: Compressed images not supported (offset 30)"},
        {"core header", MakeBmp({8, 1, 1, {}, 0, 0, {}, 0, 12}), "t.bmp: information header of 12 bytes is not supported (offset 14)"},
        {"too wide", MakeBmp({8, 5000, 1, {}, 0, 0, {}}), "t.bmp: picture size 5000 x 1 is outside 1 ... 4095 (offset 18)"},
        {"no height", MakeBmp({8, 1, 0, {}, 0, 0, {}}), "t.bmp: picture size 1 x 0 is outside 1 ... 4095 (offset 18)"},
        {"rows missing", MakeBmp({24, 4, 4, {}, 0, 0, {Bytes(12, 0)}}), "t.bmp: pixel rows run past the end of the file (offset 54)"},
        {"table missing", MakeBmp({8, 4, 4, {}, 0, 0, {}}), "t.bmp: BMP colour table runs past the end of the data"},
    };
    for (const auto& c : cases) {
        try {
            DescDIBFromBytes(c.File, "t.bmp", Pal);
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Message).size()), c.Message) << c.What;
        }
    }
}

TEST_F(BmpTest, WrittenBmpReadsBack)
{
    test::TempDir dir;
    TTexture t;
    t.SetName("pic");
    t.SetSize(5, 3);
    t.Data = Bytes{1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 110, 120, 130, 140};
    TextureToBmpFile(BitmapSource(), dir.File("pic.bmp"), t, Pal);
    Bytes file = test::ReadBytes(dir.File("pic.bmp"));
    ASSERT_EQ(file.size(), 1078u + 3 * 8);
    EXPECT_EQ(GetU32LE(file.data() + 2), file.size());
    EXPECT_EQ(GetU32LE(file.data() + 10), 1078u);
    EXPECT_EQ(file[1078 + 16], 1); // the top row is the last in the file
    EXPECT_EQ(file[1078 + 5], 255); // padding
    auto dib = DescDIBFromFile(dir.File("pic.bmp"), Pal);
    ASSERT_TRUE(dib);
    EXPECT_EQ(TopRows(*dib), (std::vector<Bytes>{{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}, {100, 110, 120, 130, 140}}));
}

} // namespace
} // namespace zev

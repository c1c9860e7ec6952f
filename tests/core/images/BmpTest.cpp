/*
 * Exercises BMP reading and writing. Spec and Changed describe a file layout, MakeBmp turns it
 * into bytes, and the tests compare the decoded rows with palette indices, or the failures with
 * their texts. DescDibFromBytes yields an 8-bit picture on the game palette, while ReadImportBmp
 * yields either that or another picture form, depending on the headers. The last test goes the
 * other way: it writes a texture to a temporary folder, checks single bytes of the file and reads
 * it back.
 */
#include "core/images/BmpFile.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/images/ColourMatch.h"
#include "core/images/GamePaletteData.h"
#include "core/images/ImageFixtures.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// The palette the pictures of these tests are on.
const GamePaletteData Pal{FallbackPalette()};

using test::BmpColourTable;
using test::BmpSpec;
using test::MakeBmp;

using Colours = std::vector<std::array<std::uint8_t, 3>>;

// Rows go in exactly as given, so callers spell out the padding that brings each row to a multiple
// of 4 bytes. Leaving out the table or the rows is how the error cases get files that end too
// early.
BmpSpec Spec(std::uint16_t bits, std::int32_t width, std::int32_t height, Bytes table = {}, Bytes rows = {})
{
    BmpSpec s;
    s.Bits = bits;
    s.Width = width;
    s.Height = height;
    s.Table = std::move(table);
    s.Rows = std::move(rows);
    return s;
}

// Works on its own copy and returns it, so a case can adjust rarer header fields inside an
// initializer list.
template <class F>
BmpSpec Changed(BmpSpec s, F change)
{
    change(s);
    return s;
}

// The table holds three bytes a colour: colour 5 is at bytes 15, 16 and 17.
std::array<std::uint8_t, 3> Game(std::size_t i)
{
    return {Pal.RgbTable()[3 * i], Pal.RgbTable()[3 * i + 1], Pal.RgbTable()[3 * i + 2]};
}

// The picture rows from the top.
std::vector<Bytes> TopRows(const Dib& d)
{
    std::vector<Bytes> out;
    for (unsigned y = 0; y < d.Height(); ++y) {
        auto r = d.TopRow(y);
        // Cuts the row at the picture width, so padding bytes never take part in a comparison.
        out.emplace_back(r.begin(), r.begin() + d.Width());
    }
    return out;
}

class BmpTest : public ::testing::Test {
protected:
};

TEST_F(BmpTest, ReadsEveryBitCount)
{
    // Colours taken from the palette itself, so an exact match must lead back to the indices 5,
    // 100 and 200.
    const auto c5 = Game(5), c100 = Game(100), c200 = Game(200);
    // In the 1-bit case, ten pixels take two bytes and two of padding: 0x80, 0x40 sets the first
    // and the last pixel, which gives 100, eight times 5, then 100.
    struct Case {
        const char* What;
        BmpSpec Layout;
        std::vector<Bytes> Expected; // in file order
    } cases[] = {
        {"1 bit, bit 7 first",
         Spec(1, 10, 2, BmpColourTable({c5, c100}), {0x80, 0x40, 0, 0, 0xFF, 0xC0, 0, 0}),
         {{100, 5, 5, 5, 5, 5, 5, 5, 5, 100}, Bytes(10, 100)}},
        {"4 bits, high nibble first", Spec(4, 3, 1, [&] {
             // The bytes 0x20, 0x20 are the nibbles 2, 0, 2, 0. Entry 2 is colour 200 and the
             // others are colour 5; the fourth nibble lies past the width of 3.
             Colours t(16, c5);
             t[2] = c200;
             return BmpColourTable(t);
         }(), {0x20, 0x20, 0, 0}),
         {{200, 5, 200}}},
        {"8 bits with a short colour table and a gap before the pixels",
         Changed(Spec(8, 3, 1, BmpColourTable({c5, c100, c200}), {2, 1, 0, 0}), [](BmpSpec& s) {
             // Three entries instead of 256, then six bytes before the pixels: a reader that
             // assumed a full table, or pixels right behind it, would go wrong.
             s.ClrUsed = 3;
             s.Gap = 6;
         }),
         {{200, 100, 5}}},
        {"24 bits, blue green red",
         Spec(24, 2, 1, {}, {c100[2], c100[1], c100[0], c200[2], c200[1], c200[0], 0, 0}),
         {{100, 200}}},
        {"negative height: rows from the top", Spec(8, 1, -2, [&] {
             // Each one-pixel row fills four bytes, so the first row in the file is 1 (colour 100)
             // and the second 0 (colour 5).
             Colours t(256, c5);
             t[1] = c100;
             return BmpColourTable(t);
         }(), {1, 0, 0, 0, 0, 0, 0, 0}),
         {{100}, {5}}},
    };
    for (const auto& c : cases) {
        auto dib = DescDibFromBytes(MakeBmp(c.Layout), "t.bmp", Pal);
        ASSERT_TRUE(dib) << c.What;
        // Whatever the bit count of the file, the result has 8 bits and carries the game's colour
        // table, not the file's.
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
    // 16 bits is the one case here that does not throw: the result is empty and a single Problem
    // message is reported.
    EXPECT_FALSE(DescDibFromBytes(MakeBmp(Spec(16, 1, 1, {}, {0, 0, 0, 0})), "t.bmp", Pal));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Strange bitmap format (DescDIBFromFile)"});
    EXPECT_EQ(rec.Items.back().first, MsgKind::Problem);

    // These cases throw FormatError. The too wide file also lacks its table and rows, yet the size
    // is what gets reported, so that check has to come before the reads.
    struct Case {
        const char* What;
        Bytes File;
        const char* Message;
    } cases[] = {
        {"short", test::ToBytes("BM"), "t.bmp: BMP headers runs past the end of the data"},
        {"not BM", Bytes(60, 0), "t.bmp: not a BMP file (no \"BM\" at its start)"},
        {"compressed", MakeBmp(Changed(Spec(8, 1, 1), [](BmpSpec& s) { s.Compression = 1; })), "t.bmp: Compressed images not supported (offset 30)"},
        {"core header", MakeBmp(Changed(Spec(8, 1, 1), [](BmpSpec& s) { s.HeaderSize = 12; })), "t.bmp: information header of 12 bytes is not supported (offset 14)"},
        {"too wide", MakeBmp(Spec(8, 5000, 1)), "t.bmp: picture size 5000 x 1 is outside 1 ... 4095 (offset 18)"},
        {"no height", MakeBmp(Spec(8, 1, 0)), "t.bmp: picture size 1 x 0 is outside 1 ... 4095 (offset 18)"},
        {"rows missing", MakeBmp(Spec(24, 4, 4, {}, Bytes(12, 0))), "t.bmp: pixel rows run past the end of the file (offset 54)"},
        {"table missing", MakeBmp(Spec(8, 4, 4)), "t.bmp: BMP colour table runs past the end of the data"},
    };
    for (const auto& c : cases) {
        try {
            DescDibFromBytes(c.File, "t.bmp", Pal);
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            // Only the beginning is compared, so whatever follows the expected text is left open.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Message).size()), c.Message) << c.What;
        }
    }
}

// The import's reader takes one of two pixel paths by the headers, and each path keeps its own limits.
TEST_F(BmpTest, ImportReaderChoosesItsPath)
{
    // Every entry is colour 7, so a pixel byte of 0 must come out as 7; a reader that skipped the
    // colour mapping would leave 0.
    const Bytes table = BmpColourTable(Colours(256, Game(7)));
    struct Case {
        const char* What;
        Bytes File;
        bool OnGamePalette;
    } cases[] = {
        {"classic 8 bits", MakeBmp(Spec(8, 2, 2, table, Bytes(8, 0))), true},
        {"classic 24 bits", MakeBmp(Spec(24, 2, 2, {}, Bytes(16, 0))), true},
        {"108-byte header", MakeBmp(Changed(Spec(8, 2, 2, table, Bytes(8, 0)), [](BmpSpec& s) { s.HeaderSize = 108; })), false},
        {"16 bits", MakeBmp(Spec(16, 2, 2, {}, Bytes(8, 0))), false},
        {"32 bits with bit fields",
         MakeBmp(Changed(Spec(32, 2, 2, {}, Bytes(16, 0)), [](BmpSpec& s) {
             // Compression 3 means bit fields in the BMP format; the masks select red, green and
             // blue, in that order.
             s.Compression = 3;
             s.Masks = {0xFF0000, 0xFF00, 0xFF};
         })), false},
    };
    for (const auto& c : cases) {
        const auto bmp = ReadImportBmp(c.File, "t.bmp", Pal);
        EXPECT_EQ(std::holds_alternative<Dib>(bmp), c.OnGamePalette) << c.What;
        // What is a plain character pointer, so one side is made a std::string to compare the text
        // and not the address.
        if (const Dib* dib = std::get_if<Dib>(&bmp); dib && c.What == std::string("classic 8 bits")) {
            EXPECT_EQ(dib->Pixels[0], 7) << c.What;
        }
    }

    // The two width cases show the separate limits: 5000 at 8 bits breaks the classic limit of
    // 4095, while the 32-bit picture is refused only above 32768.
    struct Bad {
        const char* What;
        Bytes File;
        const char* Message;
    } bad[] = {
        {"not BM", Bytes(60, 0), "t.bmp: not a BMP file (no \"BM\" at its start) (offset 0)"},
        {"classic too wide", MakeBmp(Spec(8, 5000, 1)),
         "t.bmp: picture size 5000 x 1 is outside 1 ... 4095 (offset 18)"},
        {"picture too wide", MakeBmp(Spec(32, 40000, 1)),
         "t.bmp: picture size 40000 x 1 is outside 1 ... 32768 (offset 18)"},
        {"run-length", MakeBmp(Changed(Spec(8, 2, 2), [](BmpSpec& s) { s.Compression = 1; })), "t.bmp: Compressed images not supported (offset 30)"},
        {"2 bits", MakeBmp(Spec(2, 2, 2)), "t.bmp: 2-bit pixels are not supported (offset 28)"},
        {"64-byte header", MakeBmp(Changed(Spec(8, 2, 2), [](BmpSpec& s) { s.HeaderSize = 64; })), "t.bmp: information header of 64 bytes is not supported (offset 14)"},
    };
    for (const auto& c : bad) {
        try {
            ReadImportBmp(c.File, "t.bmp", Pal);
            ADD_FAILURE() << c.What;
        } catch (const FormatError& e) {
            // Here the whole text must match, including the offset at its end.
            EXPECT_EQ(std::string(e.what()), c.Message) << c.What;
        }
    }
}

TEST_F(BmpTest, WrittenBmpReadsBack)
{
    test::TempDir dir;
    Texture t;
    t.SetName("pic");
    t.SetSize(5, 3);
    t.Data = Bytes{1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 110, 120, 130, 140};
    TextureToBmpFile(BitmapSource(), dir.File("pic.bmp"), t, Pal);
    Bytes file = test::ReadBytes(dir.File("pic.bmp"));
    // Headers of 14 and 40 bytes and 256 colours of 4 bytes make 1078; each row of 5 pixels is
    // padded to 8.
    ASSERT_EQ(file.size(), 1078u + 3 * 8);
    // Bytes 2 to 5 of a BMP hold the file size, bytes 10 to 13 the start of the pixels.
    EXPECT_EQ(GetU32LE(file.data() + 2), file.size());
    EXPECT_EQ(GetU32LE(file.data() + 10), 1078u);
    EXPECT_EQ(file[1078 + 16], 1); // the top row is the last in the file
    EXPECT_EQ(file[1078 + 5], 255); // padding
    auto dib = DescDibFromFile(dir.File("pic.bmp"), Pal);
    ASSERT_TRUE(dib);
    EXPECT_EQ(TopRows(*dib), (std::vector<Bytes>{{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}, {100, 110, 120, 130, 140}}));
}

} // namespace
} // namespace zev

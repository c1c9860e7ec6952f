/*
 * Feeds small hand-built pictures to ReadBbm and checks the decoded pixels, palette and flags, or
 * the exact text of the error. The fixture builders assemble each file in memory, so a case names
 * just the header fields and body bytes that matter to it. Two tables drive most of the work:
 * GoodCase rows go through BbmReads and BadCase rows through BbmRefuses, while three plain tests
 * cover the missing colour map, the transparent colour and eight-plane depth. Expected offsets in
 * the messages follow from the builders' layout, so a change to chunk order or size there shifts
 * them.
 */
#include "core/content/BbmFile.h"

#include "ContentFixtures.h"
#include "core/base/Error.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using test::Bbm;
using test::Bytes;
using test::Chunk;
using test::Form;
using test::BmhdFields;

// Matches the default 4 × 2 header. Values stay within 0 to 3 so that the same pixels also fit two
// bit planes and the four-entry colour map.
const Bytes FourByTwo = {0, 1, 2, 3, 3, 2, 1, 0};

struct GoodCase {
    // Becomes the suffix of the generated test name, so it must be unique in its table and hold
    // only letters and digits.
    const char* Name;
    Bytes File;
    std::vector<std::uint8_t> Pixels;
    // Expected true for the ILBM rows, whose planes alternate line by line, and false for PBM,
    // which stores one byte per pixel.
    bool Interleaved;
    bool Compressed;
};

class BbmReads : public ::testing::TestWithParam<GoodCase> {};

TEST_P(BbmReads, PixelsAndPalette)
{
    const GoodCase& c = GetParam();
    const BbmPicture bbm = ReadBbm(c.File, "pic.bbm");
    EXPECT_EQ(bbm.Picture.Width * bbm.Picture.Height, static_cast<int>(c.Pixels.size()));
    EXPECT_EQ(bbm.Picture.Pixels, c.Pixels);
    EXPECT_EQ(bbm.Interleaved, c.Interleaved);
    EXPECT_EQ(bbm.Compressed, c.Compressed);
    EXPECT_EQ(bbm.Picture.BitsPerPixel, 8);
    // An assertion rather than an expectation: the entry checks below mean nothing if the map was
    // not read as four colours.
    ASSERT_EQ(bbm.Picture.PaletteSize, 4);
    // Entry 3 of the fixture's map is (3, 2 * 3, 255 - 3), so this also shows that components are
    // kept at full 8-bit range and in file order.
    EXPECT_EQ(bbm.Picture.Palette[3 * 3 + 0], 3);
    EXPECT_EQ(bbm.Picture.Palette[3 * 3 + 1], 6);
    EXPECT_EQ(bbm.Picture.Palette[3 * 3 + 2], 252);
    EXPECT_EQ(bbm.Picture.Palette[3 * 4], 0) << "entries past the map stay black";
}

// ILBM rows: one 16-bit line per plane; pixel values 0 1 2 3 / 3 2 1 0 with two planes.
const Bytes IlbmPlanes = {0x50, 0, 0x30, 0, 0xA0, 0, 0xC0, 0};

// In the packed rows a control byte n up to 127 copies the next n + 1 bytes, and one above 128
// repeats the next byte 257 - n times: 0xFD, 7 gives four sevens, and 0xFF, 9 gives two nines. In
// the planar rows the first plane is the low bit: 0x50 is 0101 and 0x30 is 0011 in their top four
// bits, which read column by column give 0, 1, 2, 3.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BbmReads,
    ::testing::Values(
        GoodCase{"PbmStored", Bbm("PBM ", {}, FourByTwo), FourByTwo, false, false},
        // A repeat run for row 1 and a literal run for row 2.
        GoodCase{"PbmByteRun1", Bbm("PBM ", {.Compression = 1}, {0xFD, 7, 3, 0, 1, 2, 3}),
                  {7, 7, 7, 7, 0, 1, 2, 3}, false, true},
        // One literal run over both rows, and a no-op byte (-128) between runs.
        GoodCase{"PbmRunsCrossRows", Bbm("PBM ", {.Compression = 1}, {0x80, 5, 0, 1, 2, 3, 3, 2, 0xFF, 9}),
                  {0, 1, 2, 3, 3, 2, 9, 9}, false, true},
        // Odd widths pad each row to an even number of bytes.
        GoodCase{"PbmOddWidth", Bbm("PBM ", {.Width = 3}, {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}), {1, 2, 3, 4, 5, 6},
                  false, false},
        GoodCase{"IlbmStored", Bbm("ILBM", {.Planes = 2}, IlbmPlanes), FourByTwo, true, false},
        GoodCase{"IlbmByteRun1", Bbm("ILBM", {.Planes = 2, .Compression = 1}, {7, 0x50, 0, 0x30, 0, 0xA0, 0, 0xC0, 0}),
                  FourByTwo, true, true},
        // A mask plane follows each row's colour planes and is not a colour bit.
        GoodCase{"IlbmWithMask", Bbm("ILBM", {.Planes = 2, .Masking = 1},
                                      {0x50, 0, 0x30, 0, 0xFF, 0xFF, 0xA0, 0, 0xC0, 0, 0xFF, 0xFF}),
                  FourByTwo, true, false},
        // Chunks of odd size are padded; unknown chunks are passed over.
        GoodCase{"OddChunkSkipped",
                  Form("PBM ", {Chunk("BMHD", test::Bmhd({})), Chunk("ANNO", {'h', 'i', '!'}),
                                Chunk("CMAP", test::Cmap(4)), Chunk("BODY", FourByTwo)}),
                  FourByTwo, false, false}),
    [](const auto& c) { return std::string(c.param.Name); });

// A colour map is optional, unlike the BMHD and BODY chunks, whose absence is an error in the
// table below.
TEST(Bbm, WithoutColourMapHasNoPalette)
{
    const Bytes file = Form("PBM ", {Chunk("BMHD", test::Bmhd({})), Chunk("BODY", FourByTwo)});
    EXPECT_EQ(ReadBbm(file, "pic.bbm").Picture.PaletteSize, 0);
}

// The header always carries a transparent index, here 3 both times; only the masking value decides
// whether it counts. -1 stands for none because no 8-bit pixel can equal it.
TEST(Bbm, TransparentColourOnlyWhenTheMaskingSaysSo)
{
    EXPECT_EQ(ReadBbm(Bbm("PBM ", {.Masking = 2, .Transparent = 3}, FourByTwo), "a").TransparentColour, 3);
    EXPECT_EQ(ReadBbm(Bbm("PBM ", {.Masking = 0, .Transparent = 3}, FourByTwo), "a").TransparentColour, -1);
}

TEST(Bbm, EightPlanesOfIlbmMakeFullIndices)
{
    // A 1 × 1 picture of colour 0xA5: plane k holds bit k.
    Bytes body;
    for (int plane = 0; plane < 8; ++plane) {
        // The leftmost pixel is the top bit of its byte, hence 0x80. For 0xA5 planes 0, 2, 5 and 7
        // are set.
        body.push_back(static_cast<std::uint8_t>((0xA5 >> plane) & 1 ? 0x80 : 0));
        // Each plane's line fills a whole 16-bit word, even for a picture one pixel wide.
        body.push_back(0);
    }
    // The braces make a vector of one element; parentheses would make 165 zeros.
    EXPECT_EQ(ReadBbm(Bbm("ILBM", {.Width = 1, .Height = 1, .Planes = 8}, body), "a").Picture.Pixels,
              std::vector<std::uint8_t>{0xA5});
}

struct BadCase {
    const char* Name;
    Bytes File;
    // Compared whole, so the file name, wording and offset are all part of what is tested.
    std::string Message;
};

class BbmRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(BbmRefuses, WithItsMessage)
{
    const BadCase& c = GetParam();
    try {
        ReadBbm(c.File, "pic.bbm");
        // Without this a malformed file that was read quietly would pass, since the only
        // comparison sits in the handler.
        FAIL() << "read without error";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), c.Message);
    }
}

// Overwrites the big-endian FORM size at bytes 4 to 7 and leaves the chunks alone, so the size no
// longer agrees with them. The file must have at least 8 bytes; it is taken by value, so the
// caller's bytes stay as they were.
Bytes WithFormSize(Bytes file, std::uint32_t size)
{
    file[4] = static_cast<std::uint8_t>(size >> 24);
    file[5] = static_cast<std::uint8_t>(size >> 16);
    file[6] = static_cast<std::uint8_t>(size >> 8);
    file[7] = static_cast<std::uint8_t>(size);
    return file;
}

// In files from Bbm the BMHD data starts at 20, with planes at 28 and compression at 30, and the
// BODY data starts at 68. PackedEndsEarly therefore reports 70, the end of its two bytes.
// ChunkPastForm sets the size to 12, ending the FORM at 8 + 12 = 20, right after the BODY header,
// though the data is still in the file. The run cases overshoot 8 pixels with 9 literals and with
// 257 - 0xF0 = 17 repeats.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BbmRefuses,
    ::testing::Values(
        BadCase{"Short", {'F', 'O', 'R', 'M'},
                 "pic.bbm: IFF header runs past the end of the data (12 bytes wanted, 4 left) (offset 0)"},
        BadCase{"NotForm", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'P', 'B', 'M', ' '},
                 "pic.bbm: not an IFF file (no \"FORM\") (offset 0)"},
        BadCase{"FormPastEnd", WithFormSize(Bbm("PBM ", {}, FourByTwo), 5000),
                 "pic.bbm: FORM size 5000 does not fit the 76-byte file (offset 4)"},
        BadCase{"OtherType", Form("ACBM", {}), "pic.bbm: IFF picture of type \"ACBM\": only PBM and ILBM are read (offset 8)"},
        BadCase{"NoHeader", Form("PBM ", {Chunk("BODY", FourByTwo)}), "pic.bbm: no BMHD chunk (offset 12)"},
        BadCase{"NoBody", Form("PBM ", {Chunk("BMHD", test::Bmhd({}))}), "pic.bbm: no BODY chunk (offset 12)"},
        BadCase{"HeaderCut", Form("PBM ", {Chunk("BMHD", Bytes(10, 0))}),
                 "pic.bbm: BMHD chunk runs past the end of the data (20 bytes wanted, 10 left) (offset 20)"},
        BadCase{"ChunkPastForm", WithFormSize(Form("PBM ", {Chunk("BODY", Bytes(8, 0))}), 12),
                 "pic.bbm: chunk \"BODY\" of 8 bytes passes the end of the FORM (offset 12)"},
        BadCase{"NoPixels", Bbm("PBM ", {.Width = 0}, {}), "pic.bbm: picture of 0 × 2 pixels has no pixels (offset 20)"},
        BadCase{"TooLarge", Bbm("PBM ", {.Width = 9000, .Height = 9000}, {}),
                 "pic.bbm: picture of 9000 × 9000 pixels is larger than 8192 on a side (offset 20)"},
        BadCase{"NinePlanes", Bbm("ILBM", {.Planes = 9}, {}),
                 "pic.bbm: 9 bit planes: only pictures of 1 to 8 planes are read (offset 28)"},
        BadCase{"PbmOfFourPlanes", Bbm("PBM ", {.Planes = 4}, FourByTwo),
                 "pic.bbm: PBM picture of 4 bit planes: PBM pictures have 8 (offset 12)"},
        BadCase{"UnknownCompression", Bbm("PBM ", {.Compression = 2}, FourByTwo),
                 "pic.bbm: unknown compression 2 (offset 30)"},
        BadCase{"BodyShort", Bbm("PBM ", {}, {1, 2, 3}),
                 "pic.bbm: picture data of 3 bytes is shorter than its 8 bytes of rows (offset 68)"},
        BadCase{"PackedEndsEarly", Bbm("PBM ", {.Compression = 1}, {0xFD, 7}),
                 "pic.bbm: compressed picture data ends after 4 of 8 bytes (offset 70)"},
        BadCase{"LiteralPastPicture", Bbm("PBM ", {.Compression = 1}, {8, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
                 "pic.bbm: a literal run passes the end of the picture (offset 68)"},
        BadCase{"RepeatPastPicture", Bbm("PBM ", {.Compression = 1}, {0xF0, 1}),
                 "pic.bbm: a repeat run passes the end of the picture (offset 68)"},
        BadCase{"PackedFarTooSmall", Bbm("PBM ", {.Width = 8000, .Height = 8000, .Compression = 1}, {0x81, 0}),
                 "pic.bbm: compressed picture data of 2 bytes cannot hold 64000000 bytes of rows (offset 68)"}),
    [](const auto& c) { return std::string(c.param.Name); });

} // namespace
} // namespace zev

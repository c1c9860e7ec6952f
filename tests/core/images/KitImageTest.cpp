/*
 * Checks that indexed pictures survive a trip through PCX, TGA and PNG files and through
 * device-independent bitmaps with indices and palette order intact, not just with the same visible
 * colours. PalettedPicture builds the input; most tests write it into a temporary directory with
 * WriteGraphicFile, read it back with ReadGraphicFile and compare. Pictures made directly with
 * Magick++ cover true-colour, alpha and CMYK input. The remaining tests fix which error type each
 * failure raises and how rows and colour bytes are laid out in a Dib.
 */
#include "core/images/ImageKit.h"

#include "common/TestSupport.h"
#include "core/base/Error.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <random>

namespace zev {
namespace {

// A palette with the awkward parts of the game's: repeated colours and black entries.
KitPicture PalettedPicture(int width, int height, unsigned seed, int colours = 256)
{
    // The same seed gives the same pixels on each call, so a failure can be reproduced. Indices
    // run from 0 to colours - 1, while the palette always has its 256 entries filled.
    KitPicture p;
    p.Width = width;
    p.Height = height;
    p.BitsPerPixel = 8;
    p.PaletteSize = 256;
    for (std::size_t k = 0; k < 256; ++k) {
        // The casts keep the low eight bits, so the ramps wrap: entry 60 has red 300 - 256 = 44.
        p.Palette[k * 3] = static_cast<std::uint8_t>(k * 5);
        p.Palette[k * 3 + 1] = static_cast<std::uint8_t>(k * 11);
        p.Palette[k * 3 + 2] = static_cast<std::uint8_t>(255 - k);
    }
    // Equal colours under different indices expose a codec that looks pixels up by colour: index
    // 254 would then come back as 10.
    for (std::size_t k : {20u, 30u, 254u}) // same colour as entry 10
        std::copy_n(p.Palette.begin() + 30, 3, p.Palette.begin() + static_cast<std::ptrdiff_t>(k * 3));
    for (std::size_t k = 100; k < 110; ++k)
        p.Palette[k * 3] = p.Palette[k * 3 + 1] = p.Palette[k * 3 + 2] = 0;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, colours - 1);
    p.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& v : p.Pixels)
        v = static_cast<std::uint8_t>(d(rng));
    return p;
}

class KitRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(KitRoundTrip, IndicesAndColoursComeBackExactly)
{
    const std::string ext = GetParam();
    test::TempDir dir;
    struct Case {
        int W, H, Colours;
    };
    // The sizes cover a single pixel, a square, an odd width where row padding could leak into the
    // pixels, and a full 64000-pixel screen.
    for (const Case c : {Case{1, 1, 256}, Case{64, 64, 256}, Case{37, 5, 256}, Case{320, 200, 256}}) {
        KitPicture p = PalettedPicture(c.W, c.H, static_cast<unsigned>(c.W + c.H));
        // The repeated colours, the black run and both special colours appear.
        if (p.Pixels.size() > 8) {
            // Eight indices are copied over the start of the pixels, so the size check above must
            // hold; the 1 x 1 picture has room for only one.
            const std::uint8_t special[] = {10, 20, 30, 100, 101, 254, 255, 0};
            std::copy(std::begin(special), std::end(special), p.Pixels.begin());
        }
        const std::string path = dir.File("pic" + ext);
        WriteGraphicFile(path, p);
        const KitPicture back = ReadGraphicFile(path);
        ASSERT_EQ(back.BitsPerPixel, 8) << ext;
        EXPECT_EQ(back.Width, c.W);
        EXPECT_EQ(back.Height, c.H);
        EXPECT_EQ(back.PaletteSize, 256) << ext;
        EXPECT_EQ(back.Palette, p.Palette) << ext;
        EXPECT_EQ(back.Pixels, p.Pixels) << ext << " " << c.W << " x " << c.H;
    }
    // Few colours in use still keep all 256 in their places.
    KitPicture sparse = PalettedPicture(9, 7, 3, 2);
    // Random pixels here use only indices 0 and 1. The lone 200 would be renumbered if a writer
    // packed the palette down to the colours in use.
    sparse.Pixels[5] = 200;
    const std::string path = dir.File("sparse" + ext);
    WriteGraphicFile(path, sparse);
    const KitPicture back = ReadGraphicFile(path);
    EXPECT_EQ(back.Pixels, sparse.Pixels) << ext;
    EXPECT_EQ(back.Palette, sparse.Palette) << ext;
}

// The upper-case .PNG checks that the format is chosen without regard to letter case, in both
// writing and reading.
INSTANTIATE_TEST_SUITE_P(Formats, KitRoundTrip, ::testing::Values(".pcx", ".tga", ".png", ".PNG"));

TEST(KitImage, PngMakesColour255TransparentAndKeeps254Opaque)
{
    test::TempDir dir;
    KitPicture p = PalettedPicture(4, 1, 1);
    // 254 is the neighbour of the transparent index and shares its colour with entry 10, so
    // transparency has to follow the index. The expected alpha is 0 for 255 and 255 for the other
    // two pixels.
    p.Pixels = {255, 254, 1, 255};
    const std::string path = dir.File("t.png");
    WriteGraphicFile(path, p);
    const KitPicture back = ReadGraphicFile(path);
    EXPECT_EQ(back.Pixels, p.Pixels);
    EXPECT_EQ(back.Alpha, (std::vector<std::uint8_t>{0, 255, 255, 0}));
    // PCX and TGA carry no transparency.
    for (const char* ext : {".pcx", ".tga"}) {
        WriteGraphicFile(dir.File(std::string("t") + ext), p);
        EXPECT_TRUE(ReadGraphicFile(dir.File(std::string("t") + ext)).Alpha.empty()) << ext;
    }
}

TEST(KitImage, TrueColourFilesReadAs24BitWithAlpha)
{
    Magick::InitializeMagick(nullptr);
    test::TempDir dir;
    // The 600 pixels all differ in their red and green pair, too many for a 256-colour palette, so
    // the PNG cannot be stored as an indexed picture.
    Magick::Image image(Magick::Geometry(300, 2), Magick::Color(0, 0, 0));
    // The image must hold its own pixel data before getPixels hands out a writable pointer, and
    // the edits count only once syncPixels has stored them.
    image.modifyImage();
    image.matte(true);
    Magick::PixelPacket* px = image.getPixels(0, 0, 300, 2);
    for (unsigned i = 0; i < 600; ++i) {
        // Multiplying by 257 repeats the byte in both halves of a 16-bit value: 100 becomes
        // 0x6464, and 255 becomes 65535.
        px[i].red = static_cast<Magick::Quantum>((i % 256) * 257);
        px[i].green = static_cast<Magick::Quantum>((i / 3 % 256) * 257);
        px[i].blue = static_cast<Magick::Quantum>(100 * 257);
        // Magick++ stores opacity, where 0 is solid, while KitPicture.Alpha uses 255 for solid;
        // the reader has to invert it.
        px[i].opacity = static_cast<Magick::Quantum>(i % 2 ? MaxRGB : 0); // odd pixels transparent
    }
    image.syncPixels();
    for (const char* ext : {".png", ".tga"}) {
        const std::string path = dir.File(std::string("rgba") + ext);
        image.write(path);
        const KitPicture back = ReadGraphicFile(path);
        ASSERT_EQ(back.BitsPerPixel, 24) << ext;
        ASSERT_EQ(back.Alpha.size(), 600u) << ext;
        // Pixel 7 starts at byte 21 with red 7, then green 7 / 3 = 2 and blue 100. Being odd it is
        // transparent, while pixel 6 is opaque.
        EXPECT_EQ(back.Pixels[3 * 7], 7);
        EXPECT_EQ(back.Pixels[3 * 7 + 2], 100);
        EXPECT_EQ(back.Alpha[6], 255);
        EXPECT_EQ(back.Alpha[7], 0);
    }
}

TEST(KitImage, CmykPicturesComeBackAsRgb)
{
    Magick::InitializeMagick(nullptr);
    test::TempDir dir;
    Magick::Image image(Magick::Geometry(16, 16), Magick::Color(MaxRGB, 0, 0)); // red
    image.colorSpace(Magick::CMYKColorspace);
    image.magick("TIFF");
    image.write(dir.File("red.tif"));
    const KitPicture back = ReadGraphicFile(dir.File("red.tif"));
    ASSERT_EQ(back.BitsPerPixel, 24);
    // Unconverted CMYK red would have cyan 0 and magenta and yellow at full, so its first byte
    // would fail this check. The margins leave room for rounding in the colour conversion.
    EXPECT_GT(back.Pixels[0], 240);
    EXPECT_LT(back.Pixels[1], 16);
    EXPECT_LT(back.Pixels[2], 16);
}

TEST(KitImage, FailuresAreClearErrors)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("junk.pcx"), test::ToBytes("this is not a picture at all, not even close"));
    test::WriteBytes(dir.File("empty.png"), {});
    EXPECT_THROW(ReadGraphicFile(dir.File("junk.pcx")), FormatError);
    EXPECT_THROW(ReadGraphicFile(dir.File("empty.png")), FormatError);
    // A missing file is an IoError, while a file that exists but cannot be decoded is a
    // FormatError; callers can tell the two apart.
    EXPECT_THROW(ReadGraphicFile(dir.File("none.png")), IoError);
    const KitPicture p = PalettedPicture(2, 2, 1);
    EXPECT_THROW(WriteGraphicFile(dir.File("x.jpg"), p), FormatError);
    EXPECT_THROW(WriteGraphicFile(dir.File("no/such/dir/x.png"), p), IoError);
    KitPicture rgb = p;
    // Only the depth is changed, and the writer must refuse it before creating anything, which the
    // check for x.png confirms.
    rgb.BitsPerPixel = 24;
    EXPECT_THROW(WriteGraphicFile(dir.File("x.png"), rgb), FormatError);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
    try {
        ReadGraphicFile(dir.File("junk.pcx"));
    } catch (const FormatError& e) {
        // rfind with start 0 tests for a prefix: the message opens with the bare file name,
        // without its directory.
        EXPECT_EQ(std::string(e.what()).rfind("junk.pcx: ", 0), 0u) << e.what();
    }
}

TEST(KitImage, DibConversionsKeepRowsAndColours)
{
    const KitPicture p = PalettedPicture(5, 3, 9);
    const Dib dib = DibFromPicture(p);
    EXPECT_EQ(dib.Header.BitCount, 8);
    EXPECT_EQ(dib.TopRow(0)[0], p.Pixels[0]);
    // Row 2, the last of three, starts at pixel 2 * 5 = 10.
    EXPECT_EQ(dib.Pixels[0], p.Pixels[10]); // the bottom row comes first
    // Colour table entries take four bytes in the order blue, green, red, unused, so the red of
    // entry 7 is at byte 30; the picture's palette has it at byte 21.
    EXPECT_EQ(dib.ColourTable[4 * 7 + 2], p.Palette[7 * 3]);
    const KitPicture back = PictureFromDib(dib);
    EXPECT_EQ(back.Pixels, p.Pixels);
    EXPECT_EQ(back.Palette, p.Palette);

    KitPicture rgb;
    rgb.Width = 2;
    rgb.Height = 2;
    rgb.BitsPerPixel = 24;
    rgb.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Dib d24 = DibFromPicture(rgb);
    EXPECT_EQ(d24.Header.BitCount, 24);
    EXPECT_EQ(d24.TopRow(0)[0], 3); // blue first
    // Two 24-bit pixels fill 6 bytes, which a DIB row pads to 8; the padding must be gone again
    // from the 12 bytes compared here.
    EXPECT_EQ(PictureFromDib(d24).Pixels, rgb.Pixels);
}

} // namespace
} // namespace zev

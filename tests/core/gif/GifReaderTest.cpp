/*
 * Checks the GIF decoder against files from three sources: the program's own writer, streams
 * packed code by code by the fixtures, and, outside Windows, GraphicsMagick. The packed streams
 * reach places an encoder seldom goes, such as a full code table or a code that does not exist
 * yet. Refused files are compared by message text. The last tests cover what is built on the
 * decoder: the BMP image, the file check and GifImage, which reloads only when the name changes.
 */
#include "core/gif/GifReader.h"

#include "common/TestSupport.h"
#include "core/base/Messages.h"
#include "core/gif/GifWriter.h"
#include "gif/GifTestSupport.h"

// The Windows build has no GraphicsMagick: the cases that compare with it are POSIX-only.
#ifndef _WIN32
#include <Magick++.h>
#endif
#include <gtest/gtest.h>

namespace zev {
namespace {

using test::gif::Bytes;
using test::gif::MakeGif;
using test::gif::PackCodes;

// Colour i is the grey (i, i, i), so a palette byte shows directly which colour it belongs to.
GifPalette GreyPalette()
{
    GifPalette p{};
    for (std::size_t i = 0; i < 256; ++i)
        p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = static_cast<std::uint8_t>(i);
    return p;
}

// Returns the message without the file name. A file that decodes gives "(decoded)" instead, so a
// refusal that did not come shows up as a plain mismatch in the table of cases.
std::string ThrownText(const Bytes& gif)
{
    try {
        DecodeGif(gif, "x.gif");
    } catch (const EGifException& e) {
        return e.Text();
    }
    return "(decoded)";
}

TEST(GifReader, InterlacedRowsLandInTheirPassOrder)
{
    // Sixteen rows, each holding its stream position; the stream order of an interlaced image is
    // rows 0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15.
    Bytes stream;
    for (int k = 0; k < 16; ++k)
        stream.insert(stream.end(), 3, static_cast<std::uint8_t>(k));
    GifWriter w;
    w.CreateInMemory(3, 16, 8, GreyPalette(), GifLoop::Once);
    // The rows are handed over already in pass order; the writer stores them as they come and only
    // marks the image as interlaced.
    ASSERT_TRUE(w.GifWriteFrame(stream, 3, 16, 8, GifRows::Interlaced, nullptr, 0, 0, 0));
    w.GifClose();
    const GifDecoded d = DecodeGif(w.Output());
    ASSERT_TRUE(d.Interlaced);
    std::vector<int> streamIndexOfRow;
    // The three pixels of a row are equal, so the first one is enough to tell which stream row
    // landed there.
    for (int y = 0; y < 16; ++y)
        streamIndexOfRow.push_back(d.Picture.Pixels[static_cast<std::size_t>(y) * 3]);
    // The passes take rows from 0 in steps of 8, from 4 in steps of 8, from 2 in steps of 4 and
    // from 1 in steps of 2. Stream row 3, for example, must land in row 12.
    const std::vector<int> order{0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(streamIndexOfRow[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])], k);
}

TEST(GifReader, AnimationYieldsItsFirstFrameAndTransparencyIsJustAnIndex)
{
    Bytes frames;
    for (int f = 0; f < 3; ++f) {
        // A different seed for each frame makes the frames differ, so decoding the wrong one would
        // be noticed.
        Bytes frame = test::gif::RandomPixels(20 * 10, static_cast<unsigned>(f + 1));
        // 255 is also the transparent index given to EncodeGif; the decoder must return it as it
        // is.
        frame[0] = 255;
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    const Bytes gif = EncodeGif(frames, GreyPalette(), 20, 10, 1, 255, 10, GifLoop::Forever);
    const GifDecoded d = DecodeGif(gif);
    EXPECT_EQ(d.Version, GifFormatVersion::v89a);
    EXPECT_FALSE(d.Interlaced);
    EXPECT_EQ(d.Picture.Width, 20);
    EXPECT_EQ(d.Picture.Height, 10);
    // A frame has 20 × 10 = 200 pixels, so the first 200 bytes are the first frame.
    EXPECT_EQ(d.Picture.Pixels, Bytes(frames.begin(), frames.begin() + 200));
    EXPECT_EQ(d.Picture.Pixels[0], 255);
    EXPECT_EQ(d.Picture.PaletteSize, 256);
}

// With code size 2 the roots are 0 to 3, clear is 4, end is 5 and the first free code is 6. The
// pixel after the clear adds no string, the next two add 6 and 7, and 8 no longer fits in 3 bits.
TEST(GifReader, SmallCodeSizesAndTheLocalTable)
{
    // Clear 4 and roots at 3 bits; the second added string fills 3 bits, so 0 and the end come at 4.
    const Bytes data = PackCodes(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}});
    const GifDecoded global = DecodeGif(MakeGif(2, 2, data));
    EXPECT_EQ(global.Version, GifFormatVersion::v87a);
    EXPECT_EQ(global.Picture.Pixels, (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(global.Picture.PaletteSize, 4);
    EXPECT_EQ(global.Picture.Palette[3], 10);   // red of colour 1 of the global table
    const GifDecoded local = DecodeGif(MakeGif(2, 2, data, true, true));
    EXPECT_EQ(local.Picture.Pixels, (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(local.Picture.Palette[3], 201);   // the local table wins
    // Byte 12 is the red of colour 4, the first one after a table of four.
    EXPECT_EQ(local.Picture.Palette[12], 0);    // entries past the table are black
}

TEST(GifReader, RefusalsKeepTheirMessages)
{
    const Bytes good = PackCodes(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}});
    const Bytes goodFile = MakeGif(2, 2, good);
    Bytes notGif = MakeGif(2, 2, good);
    notGif[0] = 'B';
    Bytes notImage = MakeGif(2, 2, good);
    // Six bytes of signature and seven of screen descriptor make 13, and four colours of the
    // global table add 12.
    notImage[13 + 12] = 0x3B; // trailer where the descriptor should be
    Bytes codeSize1 = good, codeSize10 = good;
    // The packed data starts with the code size byte, so changing byte 0 leaves the codes
    // themselves alone.
    codeSize1[0] = 1;
    codeSize10[0] = 10;
    // A full table (12 bits) followed by anything but a clear code.
    std::vector<std::pair<int, int>> fill{{256, 9}, {1, 9}};
    // With code size 8, clear is 256 and end is 257, so the first string gets 258. The pixel
    // already in fill follows the clear and adds none.
    int nextFree = 258;
    int width = 9;
    // Each further pixel adds one string. The width grows as soon as the next free code no longer
    // fits, at 512 to 10 bits and so on, but stays at 12 when the table is full at 4096.
    while (nextFree < 4096) {
        fill.push_back({1, width});
        ++nextFree;
        if (nextFree == (1 << width) && width < 12)
            ++width;
    }
    auto fullThenPixel = fill;
    fullThenPixel.push_back({1, 12});
    fullThenPixel.push_back({257, 12});
    auto fullThenEnd = fill;
    fullThenEnd.push_back({257, 12});
    // Each code but the leading clear gives one pixel: 1 + (4096 - 258) = 3839.
    const int fillPixels = static_cast<int>(fill.size()) - 1;

    struct Case {
        const char* Name;
        Bytes File;
        std::string Message;
    };
    // The four pixels of the good stream fill two rows of width 2, so a height of 1 has a row too
    // many and a height of 3 one too few. In "code above next free" the next string would be 6, so
    // 7 cannot exist yet. The side limit and the pixel limit are tested apart: 32769 × 1 breaks
    // only the first, and 8193 × 8193 only the second, as 8192 × 8192 is exactly 67 108 864.
    const std::vector<Case> cases{
        {"no signature", notGif, "Invalid GIF file format"},
        {"two bytes", {'G', 'I'}, "Invalid GIF file format"},
        {"local table only", MakeGif(2, 2, good, false, true), "GIF color table not found"},
        {"no image descriptor", notImage, "Bad GIF image data"},
        {"code size 1", MakeGif(2, 2, codeSize1), "Bad GIF code size"},
        {"code size 10", MakeGif(2, 2, codeSize10), "Bad GIF code size"},
        {"end right after clear", MakeGif(2, 2, PackCodes(2, {{4, 3}, {4, 3}, {5, 3}})), "Bad GIF code"},
        {"code above next free", MakeGif(2, 2, PackCodes(2, {{4, 3}, {1, 3}, {7, 3}, {5, 3}})), "Bad GIF code"},
        {"more rows than the height", MakeGif(2, 1, good), "GIF image data has more rows than the image height"},
        {"fewer rows than the height", MakeGif(2, 3, good), "GIF image data ends after 2 of 3 rows"},
        // A few bytes claiming 4 G pixels: refused before any decoding, as the other readers do.
        {"huge size, tiny data", MakeGif(65535, 65535, good),
         "GIF picture of 65535 x 65535 pixels is too large (at most 32768 pixels a side and 67 108 864 pixels)"},
        {"one side too long", MakeGif(32769, 1, good),
         "GIF picture of 32769 x 1 pixels is too large (at most 32768 pixels a side and 67 108 864 pixels)"},
        {"too many pixels", MakeGif(8193, 8193, good),
         "GIF picture of 8193 x 8193 pixels is too large (at most 32768 pixels a side and 67 108 864 pixels)"},
        {"data cut short", Bytes(goodFile.begin(), goodFile.end() - 4), "GIF data ends early"},
        {"screen descriptor cut short", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, "GIF data ends early"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownText(c.File), c.Message) << c.Name;

    // A full table followed by the end code is how a frame that ends there is written.
    EXPECT_EQ(DecodeGif(MakeGif(fillPixels, 1, PackCodes(8, fullThenEnd))).Picture.Pixels.size(),
              static_cast<std::size_t>(fillPixels));
    // A full table that goes on being used without a clear code (a deferred clear) decodes: codes
    // stay 12 bits wide and add nothing, until a clear code starts again at 9 bits.
    const Bytes afterFull = DecodeGif(MakeGif(fillPixels + 1, 1, PackCodes(8, fullThenPixel))).Picture.Pixels;
    // One pixel more than the fill: the code after the full table must add its pixel and no
    // string.
    ASSERT_EQ(afterFull.size(), static_cast<std::size_t>(fillPixels + 1));
    EXPECT_EQ(afterFull.back(), 1);
    auto deferredClear = fill;
    // 4095 is the last string added, two pixels of colour 1. Codes 2 and 3 give one pixel each,
    // which makes the four extra pixels of the picture's width.
    for (const auto& code : std::vector<std::pair<int, int>>{{4095, 12}, {2, 12}, {256, 12}, {3, 9}, {257, 9}})
        deferredClear.push_back(code);
    const Bytes cleared = DecodeGif(MakeGif(fillPixels + 4, 1, PackCodes(8, deferredClear))).Picture.Pixels;
    ASSERT_EQ(cleared.size(), static_cast<std::size_t>(fillPixels + 4));
    // This pixel is right only if the code was still read at 12 bits after the table filled up.
    EXPECT_EQ(cleared[cleared.size() - 2], 2);
    // And this one only if the clear code brought the width back to 9 bits.
    EXPECT_EQ(cleared.back(), 3);
    // The message names the file.
    try {
        DecodeGif(MakeGif(2, 2, codeSize1), "pic.gif");
        FAIL();
    } catch (const FormatError& e) {
        // rfind from position 0 tests only the beginning, since what() may carry more after the
        // message.
        EXPECT_EQ(std::string(e.what()).rfind("pic.gif: Bad GIF code size", 0), 0u) << e.what();
    }
}

// A cut that loses only bytes after the picture data may still decode, but then the pixels must be
// complete. A wrong picture fails the comparison, and an exception of another type is not caught
// and fails the test.
TEST(GifReader, EveryTruncationIsAnErrorOrTheSamePicture)
{
    const Bytes pixels = test::gif::RandomPixels(50 * 40, 9, 16);
    const Bytes gif = EncodeGif(pixels, GreyPalette(), 50, 40, 0, 0, 0, GifLoop::Once);
    for (std::size_t n = 0; n < gif.size(); ++n) {
        const Bytes cut(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(n));
        try {
            EXPECT_EQ(DecodeGif(cut).Picture.Pixels, pixels) << n;
        } catch (const EGifException&) {
        }
    }
}

// A width of 0 with no picture data at all is accepted and gives an empty picture, not an error.
TEST(GifReader, EmptyImageDecodesToAnEmptyPicture)
{
    const GifDecoded d = DecodeGif(MakeGif(0, 5, {}));
    EXPECT_TRUE(d.Picture.Empty());
}

#ifndef _WIN32
TEST(GifReader, PicturesWrittenByGraphicsMagickDecodeToTheSameColours)
{
    Magick::InitializeMagick(nullptr);
    struct Case {
        unsigned W, H;
        int Colours;
        bool Interlace;
    };
    // The cases vary the number of colours, and with it the code size, with and without
    // interlacing. The last has rows of 2500 pixels.
    for (const Case c : {Case{37, 23, 2, false}, Case{37, 23, 5, true}, Case{100, 61, 40, true},
                         Case{320, 200, 200, true}, Case{2500, 3, 256, false}}) {
        // A DirectClass picture from a few colours; GraphicsMagick picks its own table and code size.
        const Bytes idx = test::gif::RandomPixels(std::size_t{c.W} * c.H, c.W + c.H, c.Colours);
        Magick::Image image(Magick::Geometry(c.W, c.H), Magick::Color(0, 0, 0));
        // The image must be the sole owner of its pixels before they are written through a raw
        // pointer.
        image.modifyImage();
        Magick::PixelPacket* px = image.getPixels(0, 0, c.W, c.H);
        for (std::size_t i = 0; i < idx.size(); ++i) {
            // 257 spreads 8 bits over 16: 255 × 257 = 65535. Dividing by 257 later gives back the
            // exact 8-bit value, so the comparison needs no tolerance.
            const auto v = static_cast<Magick::Quantum>(idx[i] * 257u);
            px[i].red = v;
            // The result is (255 - index) × 257, again an exact multiple.
            px[i].green = static_cast<Magick::Quantum>(65535u - v);
            px[i].blue = static_cast<Magick::Quantum>((idx[i] * 37u % 256u) * 257u);
            // In GraphicsMagick an opacity of 0 is fully opaque.
            px[i].opacity = 0;
        }
        // Writes the changed pixels back to the image; without it they might not reach the
        // encoder.
        image.syncPixels();
        image.interlaceType(c.Interlace ? Magick::LineInterlace : Magick::NoInterlace);
        image.magick("GIF");
        Magick::Blob blob;
        image.write(&blob);
        const auto* data = static_cast<const std::uint8_t*>(blob.data());
        const Bytes gif(data, data + blob.length());

        const GifDecoded d = DecodeGif(gif);
        EXPECT_EQ(d.Interlaced, c.Interlace);
        // GraphicsMagick reads its own file back as the reference. Colours are compared, not
        // indexes, because the order of its colour table is its own choice.
        Magick::Image back;
        back.read(blob);
        const Magick::PixelPacket* ref = back.getConstPixels(0, 0, c.W, c.H);
        // Mismatches are counted so that a bad picture gives one message, not one for each of up
        // to 64000 pixels.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::size_t k = d.Picture.Pixels[i] * 3u;
            if (d.Picture.Palette[k] != ref[i].red / 257 || d.Picture.Palette[k + 1] != ref[i].green / 257 ||
                d.Picture.Palette[k + 2] != ref[i].blue / 257)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << c.W << " x " << c.H << " interlaced " << c.Interlace;
    }
}

// The image descriptors of a GIF: where each starts and where its data ends.
std::vector<std::pair<std::size_t, std::size_t>> ImageBlocks(const Bytes& gif)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    // Signature and screen descriptor take 13 bytes. Bit 7 of byte 10 says that a global table
    // follows, and its low three bits n give the size: 3 × 2^(n + 1) bytes, so n = 7 makes 768.
    std::size_t p = 13;
    if (gif.at(10) & 0x80)
        p += 3u << ((gif.at(10) & 7) + 1);
    // Each sub-block is a length byte and that many bytes, and a zero length ends the chain. A
    // length of 5 moves p on by 6. On data without an end mark, at() throws instead of reading
    // past the end.
    auto skipSubBlocks = [&] {
        while (gif.at(p) != 0)
            p += gif.at(p) + 1u;
        ++p;
    };
    while (gif.at(p) != 0x3B) {
        // An extension is its introducer, a label byte and a chain of sub-blocks. Whatever is
        // neither an extension nor the trailer is taken for an image descriptor.
        if (gif.at(p) == 0x21) {
            p += 2;
            skipSubBlocks();
            continue;
        }
        const std::size_t start = p;
        // The last of the descriptor's ten bytes has the same flag and size bits for a local
        // table.
        const std::uint8_t packed = gif.at(p + 9);
        p += 10;
        if (packed & 0x80)
            p += 3u << ((packed & 7) + 1);
        ++p; // code size
        skipSubBlocks();
        // The end is the position after the closing zero, so the range can be cut out whole.
        out.emplace_back(start, p);
    }
    return out;
}

TEST(GifReader, LocalTableWrittenByGraphicsMagick)
{
    Magick::InitializeMagick(nullptr);
    // Two frames of different colours: the second gets a table of its own.
    std::vector<Magick::Image> frames(2);
    frames[0].read(Magick::Geometry(30, 20), "gradient:red-blue");
    frames[1].read(Magick::Geometry(30, 20), "gradient:green-yellow");
    for (auto& f : frames)
        f.magick("GIF");
    Magick::Blob blob;
    // The last argument puts both frames into one file, which a GIF with two images needs.
    Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    ASSERT_GT(blob.length(), 0u);
    ASSERT_NE(blob.data(), nullptr);
    const auto* data = static_cast<const std::uint8_t*>(blob.data());
    const Bytes gif(data, data + blob.length());
    const auto blocks = ImageBlocks(gif);
    ASSERT_EQ(blocks.size(), 2u);
    // Without this check the test could pass on a file that uses only the global table.
    ASSERT_NE(gif.at(blocks[1].first + 9) & 0x80, 0) << "the second frame has no local table";

    // Without its first image, the file starts with the one that has the local table.
    Bytes second(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(blocks[0].first));
    // Only the first image's own range is left out. The header, the global table and extensions
    // before the image stay, so the result is still a whole GIF file.
    second.insert(second.end(), gif.begin() + static_cast<std::ptrdiff_t>(blocks[0].second), gif.end());
    const GifDecoded d = DecodeGif(second);
    std::vector<Magick::Image> back;
    Magick::readImages(&back, blob);
    ASSERT_EQ(back.size(), 2u);
    // The reference is the second frame, which is now the first image of the shortened file.
    const Magick::PixelPacket* ref = back[1].getConstPixels(0, 0, 30, 20);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < 600; ++i) {
        const std::size_t k = d.Picture.Pixels[i] * 3u;
        if (d.Picture.Palette[k] != ref[i].red / 257 || d.Picture.Palette[k + 1] != ref[i].green / 257 ||
            d.Picture.Palette[k + 2] != ref[i].blue / 257)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
}
#endif

TEST(GifReader, BmpImageOfTheDecodedPicture)
{
    const Bytes pixels{1, 2, 3, 4, 5, 6};
    const GifDecoded d = DecodeGif(EncodeGif(pixels, GreyPalette(), 3, 2, 0, 0, 0, GifLoop::Once));
    const Bytes bmp = GifPictureToBmp(d.Picture);
    // 14 bytes of file header, 40 of picture header and 256 × 4 of palette make 1078. The rows of
    // 3 pixels are padded to 4 bytes.
    ASSERT_EQ(bmp.size(), 1078u + 2 * 4);
    EXPECT_EQ(bmp[0], 'B');
    // The offset is little-endian: 0x0436 is 1078.
    EXPECT_EQ(bmp[10], 0x36); // pixels at 1078
    EXPECT_EQ(bmp[11], 0x04);
    EXPECT_EQ(bmp[14], 40);
    EXPECT_EQ(bmp[28], 8);
    EXPECT_EQ(bmp[38], 143);
    // The palette starts at 54 with four bytes a colour, blue first.
    EXPECT_EQ(bmp[54 + 4 * 7], 7); // blue of colour 7
    // Bottom row first, padded to four bytes.
    EXPECT_EQ(Bytes(bmp.begin() + 1078, bmp.end()), (Bytes{4, 5, 6, 0, 1, 2, 3, 0}));
}

TEST(GifReader, IsGifFileAndTheSameNameLoadsOnce)
{
    test::TempDir dir;
    const Bytes gif = EncodeGif(Bytes{7}, GreyPalette(), 1, 1, 0, 0, 0, GifLoop::Once);
    test::WriteBytes(dir.File("a.GIF"), gif);
    test::WriteBytes(dir.File("short.gif"), test::ToBytes("GIF89"));
    test::WriteBytes(dir.File("x.gif"), test::ToBytes("BM\x36\x04\x00\x00\x00\x00"));
    // A valid GIF under another extension: IsGifFile must refuse it by its name, though the bytes
    // are right.
    test::WriteBytes(dir.File("a.bmp"), gif);

    RecordingMessages rec;
    // Messages go to rec while the guard lives. It is declared after rec, so it is gone before rec
    // is.
    ScopedMessages guard(rec);
    EXPECT_TRUE(IsGifFile(dir.File("a.GIF")));
    EXPECT_TRUE(rec.Items.empty());
    for (const char* name : {"short.gif", "x.gif", "a.bmp", "none.gif"}) {
        // Cleared for each file, so that the count of 1 below means one message for each refusal.
        rec.Clear();
        EXPECT_FALSE(IsGifFile(dir.File(name))) << name;
        ASSERT_EQ(rec.Items.size(), 1u);
        EXPECT_EQ(rec.Items[0].first, MsgKind::Information);
        EXPECT_EQ(rec.Items[0].second, dir.File(name) + " is not a valid GIF file");
    }

    GifImage image;
    int changes = 0;
    image.OnChange = [&] { ++changes; };
    EXPECT_TRUE(image.LoadFromFile(dir.File("a.GIF")));
    // The same name again does nothing: the result is false and OnChange is not called.
    EXPECT_FALSE(image.LoadFromFile(dir.File("a.GIF")));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Picture().Pixels, Bytes{7});
    // Not a .GIF name, or no such file: empty, no error.
    EXPECT_TRUE(image.LoadFromFile(dir.File("a.bmp")));
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.LoadFromFile(dir.File("gone.gif")));
    EXPECT_TRUE(image.Empty());
    // The good load and the two that leave the image empty make three. The last one counts
    // although the image was empty already, because the name is a new one.
    EXPECT_EQ(changes, 3);
}

} // namespace
} // namespace zev

/*
 * Encodes known pixels as GIF and checks the result at three depths: exact bytes at fixed offsets,
 * the stream of LZW codes with their widths, and the picture a decoder gets back. Pixels mostly
 * come from seeded noise, so a failure repeats, and the colours from one shared ramp palette.
 * EncodeGif and WriteGif take frames laid end to end and cut them by width times height. GifWriter
 * is driven by hand as create, write frames, close, and only then is its output compared.
 */
#include "core/gif/GifWriter.h"

#include "common/TestSupport.h"
#include "core/base/Messages.h"
#include "core/gif/GifReader.h"
#include "gif/GifTestSupport.h"

// The Windows build has no GraphicsMagick: the case that compares with it is POSIX-only.
#ifndef _WIN32
#include <Magick++.h>
#endif
#include <gtest/gtest.h>

#include <numeric>

namespace zev {
namespace {

using test::gif::Bytes;

#ifndef _WIN32
// Quantum to 8 bits, for any quantum depth.
int ToByte(Magick::Quantum q) { return static_cast<int>(static_cast<double>(q) * 255.0 / MaxRGBDouble + 0.5); }
#endif

// The red value equals the index, so no two entries share a colour and a decoded colour identifies
// its pixel value. Blue wraps at 256: entry 5 is 5, 250, 35 and entry 37 has blue 259 - 256 = 3.
GifPalette RampPalette()
{
    GifPalette p{};
    for (std::size_t i = 0; i < 256; ++i) {
        p[i * 3] = static_cast<std::uint8_t>(i);
        p[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
        p[i * 3 + 2] = static_cast<std::uint8_t>(i * 7);
    }
    return p;
}

// Joins the parts in the order given, so an expected file can be written as one braced list per
// GIF block.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(GifWriter, OnePixelFrameHasTheExactBytes)
{
    const GifPalette palette = RampPalette();
    const Bytes pixel{5};
    const Bytes gif = EncodeGif(pixel, palette, 1, 1, 0, 255, 0, GifLoop::Once);
    // The image data holds three 9-bit codes, lowest bit first: clear 256, pixel 5, end 257. That
    // is 27 bits, so 4 bytes. The second byte takes the top bit of 256 (0x01) and the low bits of
    // 5 shifted by one (0x0A), giving 0x0B. The 0x08 before them is the minimum code size, the
    // 0x04 the sub-block length.
    const Bytes expected = Concat({
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0},
        Bytes(palette.begin(), palette.end()),
        {0x21, 0xF9, 0x04, 0x08, 0, 0, 0xFF, 0},
        {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x07},
        {0x08, 0x04, 0x00, 0x0B, 0x04, 0x04, 0x00},
        {0x3B},
    });
    EXPECT_EQ(gif, expected);
}

TEST(GifWriter, StreamShorterThanAFrameGivesHeadersAndTrailerOnly)
{
    const GifPalette palette = RampPalette();
    const Bytes partial(63, 1); // one byte short of an 8 × 8 frame
    // Only whole frames are written, and 63 of the 64 pixels make none, so neither a control
    // extension nor an image descriptor may appear. The loop extension still does; its count F8 7F
    // is 0x7FF8, low byte first, or 32760.
    const Bytes looping = EncodeGif(partial, palette, 8, 8, 1, 255, 10, GifLoop::Forever);
    const Bytes loopExt{0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0xF8, 0x7F, 0x00};
    EXPECT_EQ(looping, Concat({{'G', 'I', 'F', '8', '9', 'a', 8, 0, 8, 0, 0x87, 0, 0},
                               Bytes(palette.begin(), palette.end()), loopExt, {0x3B}}));
    // GifLoop::Once leaves the loop extension out: 13 bytes of header, 768 of palette and the
    // trailer make 782.
    EXPECT_EQ(EncodeGif({}, palette, 8, 8, 0, 255, 0, GifLoop::Once).size(), 13u + 768u + 1u);
}

TEST(GifWriter, ControlExtensionCarriesFlagsDisposalAndDelay)
{
    // Packed is the flag byte of the graphic control extension: 0x08 is disposal method 2 in bits
    // 2 to 4, and bit 0, set from Flags, marks a transparent index. The delay 32760 is there
    // because it needs both bytes of its field.
    struct Case {
        std::uint8_t Flags;
        std::uint16_t Delay;
        std::uint8_t Packed;
    };
    for (const Case c : {Case{0, 0, 0x08}, Case{1, 10, 0x09}, Case{1, 32760, 0x09}}) {
        const Bytes frames(2 * 4, 3); // two 2 × 2 frames
        const Bytes gif = EncodeGif(frames, RampPalette(), 2, 2, c.Flags, 255, c.Delay, GifLoop::Forever);
        // The first control extension follows the 13-byte header, the 768-byte palette and the
        // 19-byte loop extension, which is present because these files loop.
        std::size_t gce = 13 + 768 + 19;
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_EQ(gif.at(gce), 0x21);
            ASSERT_EQ(gif.at(gce + 1), 0xF9);
            EXPECT_EQ(gif.at(gce + 3), c.Packed);
            EXPECT_EQ(gif.at(gce + 4) | (gif.at(gce + 5) << 8), c.Delay);
            EXPECT_EQ(gif.at(gce + 6), 255);
            // Skips the 8-byte control extension and the 10-byte image descriptor to reach the
            // code-size byte. The loop below then hops from one sub-block length to the next until
            // the zero terminator, and one step more lands on the next frame's extension or, after
            // the second frame, on the trailer.
            const std::size_t data = gce + 8 + 10;
            gce = data + 1;
            while (gif.at(gce) != 0)
                gce += gif.at(gce) + 1u;
            ++gce;
        }
        EXPECT_EQ(gif.at(gce), 0x3B);
    }
}

TEST(GifWriter, SubBlocksButTheLastHold254Or255Bytes)
{
    const Bytes pixels = test::gif::RandomPixels(320 * 200, 7);
    const Bytes gif = EncodeGif(pixels, RampPalette(), 320, 200, 0, 255, 0, GifLoop::Once);
    const auto sizes = test::gif::SubBlockSizes(gif, test::gif::FirstImageData(gif));
    // Makes sure the loop below has full blocks to look at; noise hardly compresses, so 64000
    // pixels fill many.
    ASSERT_GT(sizes.size(), 10u);
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_TRUE(sizes[i] == 254 || sizes[i] == 255) << "block " << i << " holds " << sizes[i];
    EXPECT_GE(sizes.back(), 1u);
}

TEST(GifWriter, FullTableGivesAClearCodeAt12BitsThenCodesRestartAt9)
{
    // Codes 258 to 4095 leave room for 3838 strings, and in noise of 256 colours a string is
    // seldom longer than one pixel. So the table fills roughly every 4000 pixels, and 16384 pixels
    // fill it several times.
    const Bytes pixels = test::gif::RandomPixels(64 * 256, 11);
    const Bytes gif = EncodeGif(pixels, RampPalette(), 64, 256, 0, 255, 0, GifLoop::Once);
    const auto trace = test::gif::TraceCodes(gif, test::gif::FirstImageData(gif));
    ASSERT_TRUE(trace.EndSeen);
    EXPECT_EQ(trace.Pixels, pixels.size());
    int clearsAt12 = 0;
    // Starts at 1 because the opening clear code is 9 bits wide, not 12, and stops before the last
    // code so that i + 1 stays in range.
    for (std::size_t i = 1; i + 1 < trace.Codes.size(); ++i) {
        if (trace.Codes[i].Code == 256) {
            EXPECT_EQ(trace.Codes[i].Width, 12);
            EXPECT_EQ(trace.Codes[i + 1].Width, 9);
            ++clearsAt12;
        }
    }
    EXPECT_GE(clearsAt12, 2);
    EXPECT_EQ(trace.Codes.front().Code, 256);
    EXPECT_EQ(trace.Codes.front().Width, 9);
}

// The end code must have the width a decoder expects even when the last data code fills the
// current width, and the table may be full right before it.
TEST(GifWriter, EndCodeIsReadableAtEveryFrameLength)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        // Odd seeds use all 256 colours and even ones 200, which moves the points where the width
        // changes.
        const Bytes all = test::gif::RandomPixels(20000, seed, seed % 2 ? 256 : 200);
        // Pixel counts near the points where the code width grows or the table fills up.
        const Bytes whole = EncodeGif(all, RampPalette(), 20000, 1, 0, 255, 0, GifLoop::Once);
        const auto trace = test::gif::TraceCodes(whole, test::gif::FirstImageData(whole));
        // Takes the six lengths from 3 below to 2 above each change: a change after 300 pixels
        // gives 297 to 302. The subtraction cannot wrap below zero, since the first change needs
        // 254 added strings and so comes after at least 255 pixels.
        std::vector<std::size_t> lengths;
        for (std::size_t i = 1; i < trace.Codes.size(); ++i)
            if (trace.Codes[i].Width != trace.Codes[i - 1].Width || trace.Codes[i].Code == 256)
                for (std::size_t d = 0; d < 6; ++d)
                    lengths.push_back(trace.Codes[i].PixelsBefore + d - 3);
        for (std::size_t n = 1; n < 20; ++n)
            lengths.push_back(n);
        ASSERT_GT(lengths.size(), 30u);
        for (const std::size_t n : lengths) {
            const auto w = static_cast<std::uint16_t>(n);
            // A prefix is encoded as a single row, so any length makes one whole frame; 20000
            // still fits the 16-bit width.
            const Bytes gif = EncodeGif(std::span(all).first(n), RampPalette(), w, 1, 0, 255, 0, GifLoop::Once);
            const auto t = test::gif::TraceCodes(gif, test::gif::FirstImageData(gif));
            ASSERT_TRUE(t.EndSeen) << n << " pixels, seed " << seed;
            EXPECT_EQ(t.Pixels, n);
            // The stream must stop in the byte that holds the end code, so at most 7 padding bits
            // may follow it.
            EXPECT_LT(t.BitsLeft, 8u) << n << " pixels";
            EXPECT_TRUE(t.PaddingZero) << n << " pixels";
            EXPECT_EQ(DecodeGif(gif).Picture.Pixels,
                      Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)));
        }
    }
}

// With 253 bytes pending, a wide end code can leave 256 bytes for the last flush: more than one
// sub-block can hold.
TEST(GifWriter, LastFlushNeverOverflowsASubBlock)
{
    const Bytes all = test::gif::RandomPixels(4000, 5);
    // Growing the frame by one pixel at a time moves the end code through many fill levels of the
    // last sub-block. A length of 256 would be stored in its byte as 0, which a decoder takes for
    // the terminator, and the picture would come back short.
    for (std::size_t n = 256; n < all.size(); ++n) {
        const Bytes gif = EncodeGif(std::span(all).first(n), RampPalette(), static_cast<std::uint16_t>(n), 1, 0, 255,
                                    0, GifLoop::Once);
        ASSERT_EQ(DecodeGif(gif).Picture.Pixels.size(), n);
    }
}

#ifndef _WIN32
TEST(GifWriter, RoundTripsThroughOurReaderAndGraphicsMagick)
{
    struct Case {
        std::uint16_t W, H;
        int Colours;
    };
    // Noise, a few colours (long strings), a frame of more than 65 535 pixels, rows wider than 2 049.
    for (const Case c : {Case{1, 1, 256}, Case{64, 64, 256}, Case{37, 23, 3}, Case{320, 240, 256},
                         Case{3000, 5, 256}, Case{640, 480, 2}}) {
        const Bytes pixels = test::gif::RandomPixels(std::size_t{c.W} * c.H, c.W * 31u + c.H, c.Colours);
        const GifPalette palette = RampPalette();
        const Bytes gif = EncodeGif(pixels, palette, c.W, c.H, 1, 255, 0, GifLoop::Once);
        const GifDecoded ours = DecodeGif(gif);
        EXPECT_EQ(ours.Picture.Width, c.W);
        EXPECT_EQ(ours.Picture.Height, c.H);
        EXPECT_EQ(ours.Picture.Pixels, pixels) << c.W << " x " << c.H;
        EXPECT_TRUE(std::equal(palette.begin(), palette.end(), ours.Picture.Palette.begin()));

        // The static makes the initialisation run once, however many cases follow.
        static const bool init = (Magick::InitializeMagick(nullptr), true);
        (void)init;
        Magick::Blob blob(gif.data(), gif.size());
        Magick::Image image;
        image.read(blob);
        ASSERT_EQ(image.columns(), c.W);
        ASSERT_EQ(image.rows(), c.H);
        const Magick::PixelPacket* px = image.getConstPixels(0, 0, c.W, c.H);
        // Counts the mismatches so that a bad picture gives one failure, not one for each of up to
        // 307200 pixels. Only red, green and blue are compared, so it does not matter that index
        // 255 is marked transparent.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::size_t k = pixels[i] * 3u;
            if (ToByte(px[i].red) != palette[k] ||
                ToByte(px[i].green) != palette[k + 1] ||
                ToByte(px[i].blue) != palette[k + 2])
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << c.W << " x " << c.H;
    }
}
#endif

TEST(GifWriter, WriteGifWritesEveryWholeFrameToTheFile)
{
    test::TempDir dir;
    const std::string path = dir.File("anim.gif");
    Bytes frames;
    for (int f = 0; f < 5; ++f) {
        const Bytes frame = test::gif::RandomPixels(16 * 8, static_cast<unsigned>(f));
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    frames.push_back(1); // partial frame, ignored
    const GifPalette palette = RampPalette();
    ASSERT_TRUE(WriteGif(path, frames, palette, 16, 8, 1, 255, 25, GifLoop::Forever));
    const Bytes written = test::ReadBytes(path);
    EXPECT_EQ(written, EncodeGif(frames, palette, 16, 8, 1, 255, 25, GifLoop::Forever));
    // The byte 0x2C can also turn up in the palette or the image data, so the count is only a
    // lower bound.
    EXPECT_EQ(std::count(written.begin(), written.end(), std::uint8_t{0x2C}) >= 5, true);
    // DecodeGif returns the first frame, here 16 × 8 = 128 pixels.
    EXPECT_EQ(DecodeGif(written).Picture.Pixels, Bytes(frames.begin(), frames.begin() + 128));
    EXPECT_EQ(test::ListDir(dir.Path()).size(), 1u); // no scratch file left behind
}

TEST(GifWriter, FileThatCannotBeCreatedReportsAndWritesNothing)
{
    test::TempDir dir;
    RecordingMessages rec;
    ScopedMessages guard(rec);
    // The folder "missing" is not created, so the file cannot be opened for writing.
    const std::string path = dir.File("missing/x.gif");
    const Bytes frame(4, 0);
    EXPECT_FALSE(WriteGif(path, frame, RampPalette(), 2, 2, 0, 255, 0, GifLoop::Once));
    ASSERT_EQ(rec.Items.size(), 1u);
    EXPECT_EQ(rec.Items[0].first, MsgKind::Diagnostic);
    EXPECT_EQ(rec.Items[0].second, "WriteGif Error!");
    EXPECT_FALSE(std::filesystem::exists(path));

    // After a failed GifCreate the writer must refuse frames as well.
    GifWriter w;
    EXPECT_FALSE(w.GifCreate(path, 2, 2, 8, RampPalette(), GifLoop::Once));
    EXPECT_FALSE(w.GifWriteFrame(frame, 2, 2, 8, GifRows::InOrder, nullptr, 0, 255, 0));
}

TEST(GifWriter, SeveralFilesCanBeWrittenAtOnce)
{
    test::TempDir dir;
    const Bytes a = test::gif::RandomPixels(40 * 30, 1);
    const Bytes b = test::gif::RandomPixels(40 * 30, 2, 4);
    GifWriter first;
    GifWriter second;
    ASSERT_TRUE(first.GifCreate(dir.File("a.gif"), 40, 30, 8, RampPalette(), GifLoop::Forever));
    ASSERT_TRUE(second.GifCreate(dir.File("b.gif"), 40, 30, 8, RampPalette(), GifLoop::Forever));
    // The calls alternate and the two pictures differ in their number of colours, so any coding
    // state shared between the writers would show in the files.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(first.GifWriteFrame(a, 40, 30, 8, GifRows::InOrder, nullptr, 0, 255, 7));
        ASSERT_TRUE(second.GifWriteFrame(b, 40, 30, 8, GifRows::InOrder, nullptr, 0, 255, 7));
    }
    // Both files must be closed before they are read back, as only then are they complete.
    first.GifClose();
    second.GifClose();
    Bytes threeA, threeB;
    for (int i = 0; i < 3; ++i) {
        threeA.insert(threeA.end(), a.begin(), a.end());
        threeB.insert(threeB.end(), b.begin(), b.end());
    }
    EXPECT_EQ(test::ReadBytes(dir.File("a.gif")), EncodeGif(threeA, RampPalette(), 40, 30, 0, 255, 7, GifLoop::Forever));
    EXPECT_EQ(test::ReadBytes(dir.File("b.gif")), EncodeGif(threeB, RampPalette(), 40, 30, 0, 255, 7, GifLoop::Forever));
}

TEST(GifWriter, LocalTableAndInterlaceBitAreWrittenWithoutReorderingRows)
{
    GifPalette local{};
    for (std::size_t i = 0; i < 768; ++i)
        local[i] = static_cast<std::uint8_t>(i % 251);
    GifWriter w;
    w.CreateInMemory(4, 2, 8, RampPalette(), GifLoop::Once);
    const Bytes rows{1, 1, 1, 1, 2, 2, 2, 2};
    ASSERT_TRUE(w.GifWriteFrame(rows, 4, 2, 8, GifRows::Interlaced, &local, 0, 255, 0));
    w.GifClose();
    const Bytes& gif = w.Output();
    // No loop extension here because of GifLoop::Once, so only the 8-byte control extension stands
    // between the palette and the image descriptor.
    const std::size_t desc = 13 + 768 + 8;
    EXPECT_EQ(gif.at(desc), 0x2C);
    // Local table present, interlaced, and a table size field of 7, which means 2 to the power 7 +
    // 1 = 256 colours.
    EXPECT_EQ(gif.at(desc + 9), 0x80 | 0x40 | 0x07);
    EXPECT_TRUE(std::equal(local.begin(), local.end(), gif.begin() + desc + 10));
    // Two rows interlaced: stream row 0 is picture row 0, stream row 1 is picture row 1.
    const GifDecoded d = DecodeGif(gif);
    EXPECT_TRUE(d.Interlaced);
    EXPECT_EQ(d.Picture.Pixels, rows);
    // The local table must win over the global ramp palette.
    EXPECT_TRUE(std::equal(local.begin(), local.end(), d.Picture.Palette.begin()));
}

} // namespace
} // namespace zev

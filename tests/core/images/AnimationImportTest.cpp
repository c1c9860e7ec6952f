/*
 * Checks that animations from APNG files, GIF files and folders of numbered pictures are read as
 * whole frames, and that such frames can replace a texture animation. The APNG input is built
 * here: PNGs from the image kit are taken apart into chunks and joined again with animation chunks
 * and new checksums. The pictures share one palette, so pixels can be compared as colour numbers
 * throughout. Folder frames go one step further, through ImportAnimation into texture records and
 * back out through DecodeToRaw.
 */
#include "core/images/AnimationImport.h"

#include "common/TestSupport.h"
#include "core/base/Error.h"
#include "core/gif/GifReader.h"
#include "core/gif/GifWriter.h"
#include "core/images/ApngReader.h"
#include "core/images/BmpFile.h"
#include "core/images/ImageKit.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace zev {
namespace {

const GamePaletteData Pal{FallbackPalette()};

// The pixels must be width * height colour numbers, row by row; the count is not checked here.
KitPicture Paletted(int width, int height, std::vector<std::uint8_t> pixels)
{
    KitPicture p;
    p.Width = width;
    p.Height = height;
    p.BitsPerPixel = 8;
    p.Pixels = std::move(pixels);
    p.Palette = Pal.RgbTable();
    p.PaletteSize = 256;
    return p;
}

// PNG chunks of a file the image kit wrote.
struct Chunk {
    std::string Type;
    std::vector<std::uint8_t> Data;
};
// Expects a complete PNG, as the length fields are taken as they stand.
std::vector<Chunk> ChunksOf(const Bytes& png)
{
    std::vector<Chunk> out;
    // Starts behind the 8-byte signature. A chunk takes 12 bytes besides its data: length, type
    // and checksum, 4 each. An IHDR with 13 bytes of data at 8 is thus followed by a chunk at 33,
    // and an empty IEND at the very end just satisfies the condition.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // PNG numbers have the high byte first. The bytes are widened before the shift, since a
        // byte of 128 or more shifted by 24 would not fit a signed int.
        const std::uint32_t n = std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
                                std::uint32_t{png[at + 2]} << 8 | png[at + 3];
        out.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                       Bytes(png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + n))});
        at += 12 + n;
    }
    return out;
}

// The CRC-32 that PNG asks for, computed bit by bit, low bit first, without a table. It starts
// with all bits set and is inverted at the end, so empty input gives 0.
std::uint32_t Crc(const Bytes& b)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t v : b) {
        c ^= v;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// High byte first, as PNG stores numbers: 0x0102 becomes 0, 0, 1, 2.
void Put32(Bytes& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data alone, while the checksum covers type and data; that is why the two
// are joined in body first.
void PutChunk(Bytes& out, const std::string& type, const Bytes& data)
{
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body));
}

// By default a frame sits in the top left corner, stays on the canvas afterwards (Dispose 0) and
// overwrites what is below it, transparency included (Blend 0). Blend 1 draws it over the canvas
// instead.
struct ApngFrame {
    KitPicture Picture;
    std::uint32_t Left = 0, Top = 0;
    std::uint8_t Dispose = 0, Blend = 0;
};

// An APNG made of PNGs the kit wrote: the first frame's header and palette, the transparency of
// whichever frame has one, each frame's image data.
Bytes MakeApng(std::uint32_t width, std::uint32_t height, const std::vector<ApngFrame>& frames)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // One count runs through the fcTL and fdAT chunks together. With one IDAT per picture, the
    // first frame takes 0, the second 1 and 2, the third 3 and 4.
    std::uint32_t seq = 0;
    Bytes transparency;
    // Collected before anything is written, because tRNS has to stand before the first image data
    // even if a later frame supplies it.
    for (const ApngFrame& f : frames)
        for (const Chunk& c : ChunksOf(EncodeGraphic(f.Picture, ".PNG")))
            if (c.Type == "tRNS" && transparency.empty())
                transparency = c.Data;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const auto chunks = ChunksOf(EncodeGraphic(frames[n].Picture, ".PNG"));
        if (n == 0) {
            // The header's first eight bytes are width and height; they are set to the canvas
            // size. Bit depth and colour type stay those of the first picture, so the other frames
            // must be of the same format.
            Bytes ihdr = chunks[0].Data;
            for (int k = 0; k < 4; ++k) {
                ihdr[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
                ihdr[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
            }
            PutChunk(out, "IHDR", ihdr);
            Bytes actl;
            // The number of frames, then the number of plays, where 0 means without end.
            Put32(actl, static_cast<std::uint32_t>(frames.size()));
            Put32(actl, 0);
            PutChunk(out, "acTL", actl);
            for (const Chunk& c : chunks)
                if (c.Type == "PLTE")
                    PutChunk(out, c.Type, c.Data);
            if (!transparency.empty())
                PutChunk(out, "tRNS", transparency);
        }
        Bytes fctl;
        Put32(fctl, seq++);
        Put32(fctl, static_cast<std::uint32_t>(frames[n].Picture.Width));
        Put32(fctl, static_cast<std::uint32_t>(frames[n].Picture.Height));
        Put32(fctl, frames[n].Left);
        Put32(fctl, frames[n].Top);
        // The first four bytes are two 16-bit numbers, 1 and 10, for a delay of 1/10 second.
        fctl.insert(fctl.end(), {0, 1, 0, 10, frames[n].Dispose, frames[n].Blend});
        PutChunk(out, "fcTL", fctl);
        for (const Chunk& c : chunks) {
            if (c.Type != "IDAT")
                continue;
            // The first frame keeps its data in IDAT, and the fcTL before it makes that image part
            // of the animation. Later frames use fdAT, which is the same data behind a sequence
            // number.
            if (n == 0) {
                PutChunk(out, "IDAT", c.Data);
            } else {
                Bytes fdat;
                Put32(fdat, seq++);
                fdat.insert(fdat.end(), c.Data.begin(), c.Data.end());
                PutChunk(out, "fdAT", fdat);
            }
        }
    }
    PutChunk(out, "IEND", {});
    return out;
}

TEST(AnimationImportTest, ApngFramesAreLaidOnTheCanvas)
{
    // Frame 1 covers the canvas; frame 2, smaller and drawn over it, leaves its colour-255 pixel
    // (transparent in our PNGs) showing frame 1; frame 3 replaces its corner outright.
    const Bytes apng = MakeApng(3, 2,
                                {{Paletted(3, 2, {1, 2, 3, 4, 5, 6}), 0, 0, 0, 0},
                                 {Paletted(2, 1, {255, 9}), 1, 1, 0, 1},
                                 {Paletted(1, 1, {255}), 0, 0, 0, 0}});
    ASSERT_TRUE(IsApng(apng));
    EXPECT_FALSE(IsApng(EncodeGraphic(Paletted(1, 1, {7}), ".PNG")));
    const auto frames = DecodeApngFrames(apng, "t.png");
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& f : frames) {
        EXPECT_EQ(f.Width, 3);
        EXPECT_EQ(f.BitsPerPixel, 8);
    }
    EXPECT_EQ(frames[0].Pixels, (Bytes{1, 2, 3, 4, 5, 6}));
    // Frame 2 lies at column 1 of row 1, so its pixels fall on 1 * 3 + 1 = 4 and on 5. The first
    // is transparent and leaves the 5; the second turns the 6 into 9.
    EXPECT_EQ(frames[1].Pixels, (Bytes{1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(frames[2].Pixels[0], 255);
    ASSERT_FALSE(frames[2].Alpha.empty());
    // Replacing outright carries the transparency over: the corner becomes transparent, while its
    // neighbour, outside the small frame, stays opaque.
    EXPECT_EQ(frames[2].Alpha[0], 0);
    EXPECT_EQ(frames[2].Alpha[1], 255);
    Bytes broken = apng;
    // Half a file must be refused as a whole, not read as the frames that are still complete.
    broken.resize(broken.size() / 2);
    EXPECT_THROW(DecodeApngFrames(broken, "t.png"), FormatError);
}

TEST(AnimationImportTest, GifFramesComeWholeWithTheirTransparency)
{
    GifPalette table{};
    std::copy(Pal.RgbTable().begin(), Pal.RgbTable().end(), table.begin());
    // Three frames of 2 x 2 pixels in one run, so pixel i of frame n is at 4 * n + i. 255 is the
    // transparent colour.
    const Bytes frames = {1, 2, 255, 4, /**/ 5, 255, 7, 8, /**/ 9, 10, 11, 12};
    const Bytes gif = EncodeGif(frames, table, 2, 2, 1, 255, 10, GifLoop::Forever);
    const auto decoded = DecodeGifFrames(gif, "t.gif");
    ASSERT_EQ(decoded.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(decoded[n].BitsPerPixel, 8);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint8_t v = frames[4 * n + i];
            // Where a pixel is transparent only its alpha is checked; which colour number lies
            // beneath does not matter.
            if (v == 255) {
                ASSERT_FALSE(decoded[n].Alpha.empty());
                EXPECT_EQ(decoded[n].Alpha[i], 0);
            } else {
                EXPECT_EQ(decoded[n].Pixels[i], v) << n << " " << i;
            }
        }
    }
    EXPECT_TRUE(decoded[2].Alpha.empty()); // nothing left transparent after the one before is cleared
}

class AnimationFolder : public ::testing::Test {
protected:
    // A picture of a single colour, so its first pixel tells which file a frame came from. The
    // folder must exist already, which SetUp sees to.
    void Put(const std::string& name, std::uint8_t colour)
    {
        Dib dib = MakeDib8(2, 2, Pal.ColorTable());
        std::fill(dib.Pixels.begin(), dib.Pixels.end(), colour);
        test::WriteBytes(Dir.File("frames/" + name), DibToBmpBytes(dib));
    }
    void SetUp() override { std::filesystem::create_directories(Dir.File("frames")); }
    test::TempDir Dir;
};

TEST_F(AnimationFolder, FramesGoByTheNumberTheirNamesEndIn)
{
    // Written out of order, and with a 10 beside the 2: sorting by text would put door#10 before
    // door#2 and give 10, 11, 13, 12.
    Put("door#10.bmp", 13);
    Put("door#2.bmp", 12);
    Put("door#0.bmp", 10);
    Put("door#1.bmp", 11);
    test::WriteBytes(Dir.File("frames/notes.txt"), test::ToBytes("not a frame"));
    Put("cover.bmp", 99); // no number: not a frame
    const auto frames = LoadAnimationFrames(Dir.File("frames"), Pal);
    ASSERT_EQ(frames.size(), 4u);
    const std::uint8_t expected[] = {10, 11, 12, 13};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(frames[i].Picture.Pixels[0], expected[i]);
    // The path is that of a folder, which counts as an animation picture as well.
    EXPECT_TRUE(IsAnimationPicture(Dir.File("frames")));

    // The frames replace an animation whole, or not at all.
    std::vector<std::unique_ptr<Texture>> owned;
    std::vector<Texture*> records;
    for (int i = 0; i < 4; ++i) {
        owned.push_back(std::make_unique<Texture>());
        owned.back()->SetName("door");
        // The records are numbered from FirstFrame, in the same order as the pictures that go into
        // them.
        owned.back()->frame = static_cast<std::uint8_t>(FirstFrame + i);
        owned.back()->SetSize(2, 2);
        records.push_back(owned.back().get());
    }
    ImportSettings s;
    // The size of the pictures, so nothing is scaled and each record must decode to four pixels of
    // exactly its frame's colour.
    s.Width = s.Height = 2;
    const ColourMatcher matcher(Pal);
    ImportAnimation(records, frames, s, matcher, "frames");
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(records[i]->Data);
        EXPECT_EQ(DecodeToRaw(BitmapSource(), *records[i], Pal), Bytes(4, expected[i]));
    }
    const auto three = std::vector<ImportPicture>(frames.begin(), frames.begin() + 3);
    // Emptied first, so that an import that stored even one frame before it noticed the wrong
    // count would show in the last check.
    records[0]->Data.reset();
    try {
        ImportAnimation(records, three, s, matcher, "frames");
        ADD_FAILURE() << "three frames for four";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("has 3 frames, but door has 4"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(records[0]->Data); // untouched

    // The leading zero and the other separator make no difference: this is number 2 again, like
    // door#2.bmp, and a number given twice is refused.
    Put("door_02.bmp", 1); // a second picture numbered 2
    EXPECT_THROW(LoadAnimationFrames(Dir.File("frames"), Pal), FormatError);
}

} // namespace
} // namespace zev

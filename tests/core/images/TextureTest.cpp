/*
 * Checks how a Texture is read from and written to its 18-byte header, how its name and size
 * setters keep the stored bytes in step, and how CreateCopy fetches pixel data. ParsePigHeaders is
 * then run on small files put together from the same headers.
 */
#include "core/images/PigFile.h"
#include "core/images/Texture.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// Builds the header by hand, independently of Texture: eight name bytes filled up with zeros, six
// single bytes and a 4-byte offset, 18 in all.
Bytes Header(std::string_view disk8, std::uint8_t frame, std::uint8_t rx, std::uint8_t ry, std::uint8_t r2,
             std::uint8_t t1, std::uint8_t t2, std::int32_t offset)
{
    ByteWriter w;
    for (std::size_t i = 0; i < 8; ++i)
        w.U8(i < disk8.size() ? static_cast<std::uint8_t>(disk8[i]) : 0);
    w.U8(frame);
    w.U8(rx);
    w.U8(ry);
    w.U8(r2);
    w.U8(t1);
    w.U8(t2);
    w.S32(offset);
    return w.Buffer;
}

// Sides have 12 bits: the low eight in their own byte, the upper four in the shared one, width in
// its low half and height in its high half. With 0x21, width 64 becomes 64 + 256 = 320 and height
// 0 becomes 512; all bits set give 4095.
TEST(TextureTest, HeaderFieldsAndSizeBits)
{
    struct Case {
        const char* Disk;
        std::uint8_t Rx, Ry, R2;
        const char* Name;
        unsigned Width, Height;
    } cases[] = {
        {"door01", 64, 64, 0, "door01", 64, 64},
        {"abcdefgh", 64, 0, 0x21, "abcdefgh", 320, 512}, // 8 characters, no NUL
        {"ab", 0xFF, 0xFF, 0xFF, "ab", 4095, 4095},
        {"wide", 0, 1, 0x01, "wide", 256, 1},
    };
    for (const auto& c : cases) {
        Bytes h = Header(c.Disk, 65, c.Rx, c.Ry, c.R2, 9, 17, 1234);
        ByteReader r(h, "t.pig");
        Texture t = Texture::CreateFromFile(r);
        EXPECT_EQ(r.Position(), 18u);
        EXPECT_EQ(t.Name, c.Name);
        EXPECT_EQ(t.Width, c.Width) << c.Disk;
        EXPECT_EQ(t.Height, c.Height) << c.Disk;
        EXPECT_EQ(t.frame, 65);
        EXPECT_EQ(t.type1, 9);
        EXPECT_EQ(t.type2, 17);
        EXPECT_EQ(t.Offset, 1234);
        // These members have no place in the header and start out empty.
        EXPECT_EQ(t.DataSize, 0u);
        EXPECT_EQ(t.oldIndex, 0);
        EXPECT_FALSE(t.Palette);
        EXPECT_FALSE(t.Data);
        // Writing the header again must give the very bytes that were read.
        auto back = t.HeaderBytes();
        EXPECT_EQ(Bytes(back.begin(), back.end()), h);
    }
}

TEST(TextureTest, SetNameCutsToEightAndSetSizeKeepsBytesInStep)
{
    Texture t;
    t.SetName("verylongname");
    EXPECT_EQ(t.Name, "verylong");
    EXPECT_EQ(std::string(t.DiskName.begin(), t.DiskName.end()), "verylong");
    t.SetName("ab");
    EXPECT_EQ(t.Name, "ab");
    // The shorter name must not leave letters of the longer one behind.
    EXPECT_EQ(t.DiskName[2], 0);
    t.SetSize(300, 10);
    EXPECT_EQ(t.rxsize, 44);
    EXPECT_EQ(t.rysize, 10);
    EXPECT_EQ(t.rsize2, 1);
    EXPECT_EQ(t.Key(), "ab000");
}

// A compressed block begins with its own length, which counts the four length bytes: 4 + 5 = 9. A
// raw block has no length and takes width times height, here 6.
TEST(TextureTest, CreateCopyReadsExactlyTheBlock)
{
    // Data area: a compressed block of total size 9 at offset 0, then a raw 2 x 3 block at offset 9.
    Bytes file = {9, 0, 0, 0, 0xE1, 0xE6, 0xE0, 0xAA, 0xBB, 1, 2, 3, 4, 5, 6, 0xCC};
    auto mem = std::make_shared<Bytes>(file);
    BitmapSource src = BitmapSource::InMemory(mem, 0, "t.pig");
    Texture c;
    c.type1 = TypeCompressed;
    c.SetSize(1, 1);
    c.Offset = 0;
    c.oldIndex = 7;
    // This differs from the block's length on purpose of the check below: 9 bytes are read, and
    // the 3 is merely carried over.
    c.DataSize = 3;
    auto cc = Texture::CreateCopy(c, src);
    ASSERT_TRUE(cc->Data);
    EXPECT_EQ(cc->Data->size(), 9u);
    EXPECT_EQ(cc->oldIndex, 7);
    EXPECT_EQ(cc->DataSize, 3u);
    Texture u;
    u.SetSize(2, 3);
    u.Offset = 9;
    u.Palette = std::make_shared<const RgbPalette>();
    auto uc = Texture::CreateCopy(u, src);
    EXPECT_EQ(*uc->Data, (Bytes{1, 2, 3, 4, 5, 6}));
    // The copy owns its data, so the offset is cleared, and the palette is not taken along.
    EXPECT_EQ(uc->Offset, 0);
    EXPECT_FALSE(uc->Palette);
    // A copy of a copy takes the data from memory, not from the file.
    auto ucc = Texture::CreateCopy(*uc, BitmapSource());
    EXPECT_EQ(*ucc->Data, *uc->Data);
}

TEST(PigFileTest, HeadersAndDataStart)
{
    ByteWriter w;
    w.Bytes(test::ToBytes("PPIG"));
    w.S32(7);
    w.S32(2);
    w.Bytes(Header("one", 0, 2, 2, 0, 0, 0, 0));
    w.Bytes(Header("two", 64, 1, 1, 0, 1, 0, 4));
    // Data for both bitmaps: four bytes for the 2 x 2 one at offset 0 and one byte for the 1 x 1
    // one at offset 4.
    w.Fill(0, 5);
    PigContents pig = ParsePigHeaders(w.Buffer, "t.pig");
    EXPECT_EQ(pig.Version, 7);
    ASSERT_EQ(pig.Bitmaps.size(), 2u);
    // Signature, version and count take 12 bytes and the two headers 18 each, so the data starts
    // at 48. With no bitmaps it starts at 12, the end of the file.
    EXPECT_EQ(pig.DataStart, 12u + 36u);
    EXPECT_EQ(pig.Bitmaps[1]->Name, "two");

    ByteWriter empty;
    empty.Bytes(test::ToBytes("PPIG"));
    empty.S32(2);
    empty.S32(0);
    PigContents none = ParsePigHeaders(empty.Buffer, "e.pig");
    EXPECT_TRUE(none.Bitmaps.empty());
    EXPECT_EQ(none.DataStart, 12u);
}

} // namespace
} // namespace zev

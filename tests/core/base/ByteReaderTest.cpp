/*
 * Checks the byte order, bounds and error texts of ByteReader, the round trip from ByteWriter, and
 * the digit grouping used in messages. Many of the reader tests share seven bytes counting up from
 * 1, so a value shows which positions it was read from. Running past the end must throw a
 * FormatError whose offset counts from the start of the file, even in a reader over part of it.
 */
#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"

#include <gtest/gtest.h>
#include <vector>

using zev::ByteReader;

namespace {
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
}

TEST(ByteReader, ReadsLittleAndBigEndian)
{
    ByteReader r(kBytes, "x.bin");
    // U16 takes 01 02 with the low byte first, U32BE takes 03 to 06 with the high byte first, and
    // U8 takes the last: 2 + 4 + 1 = 7 bytes.
    EXPECT_EQ(r.U16(), 0x0201);
    EXPECT_EQ(r.U32BE(), 0x03040506u);
    EXPECT_EQ(r.U8(), 0x07);
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, SignedValues)
{
    // Four FF bytes give -1; FE FF is 0xFFFE with the low byte first, which is -2 in 16 bits.
    const std::vector<std::uint8_t> b = {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF};
    ByteReader r(b);
    EXPECT_EQ(r.S32(), -1);
    EXPECT_EQ(r.S16(), -2);
}

// Each read at the very edge: the last byte it can take succeeds, one more fails, and the failure
// names the file and the offset where the read began.
TEST(ByteReader, EveryReadFailsPastTheEnd)
{
    struct Case {
        const char* Name;
        std::size_t Start; // position that leaves too few bytes
        void (*Read)(ByteReader&);
    };
    // Each start leaves one byte too few: U32 at 4 has 3 left, Bytes(5) at 3 has 4, FixedString(8)
    // at 0 has 7.
    const Case cases[] = {
        {"U8", 7, [](ByteReader& r) { r.U8(); }},
        {"U16", 6, [](ByteReader& r) { r.U16(); }},
        {"U32", 4, [](ByteReader& r) { r.U32(); }},
        {"U16BE", 6, [](ByteReader& r) { r.U16BE(); }},
        {"U32BE", 4, [](ByteReader& r) { r.U32BE(); }},
        {"Bytes", 3, [](ByteReader& r) { r.Bytes(5); }},
        {"FixedString", 0, [](ByteReader& r) { r.FixedString(8); }},
        {"Skip", 7, [](ByteReader& r) { r.Skip(1); }},
    };
    for (const auto& c : cases) {
        // The third argument is the file offset of the first byte, so a U16 failing at position 6
        // must report 106.
        ByteReader r(kBytes, "x.bin", 100);
        r.Seek(c.Start);
        try {
            c.Read(r);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.Name << " read past the end";
        } catch (const zev::FormatError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find("x.bin: "), std::string::npos) << c.Name << ": " << msg;
            EXPECT_NE(msg.find("(offset " + std::to_string(100 + c.Start) + ")"), std::string::npos)
                << c.Name << ": " << msg;
        }
        EXPECT_EQ(r.Position(), c.Start) << c.Name << " moved on a failed read";
    }
}

// Sub takes an offset and a length. An empty part at the very end, 7 and 0, is allowed, but 8 and
// 0 is not. Adding 3 and SIZE_MAX - 1 would wrap to 1 and look in range, so the length has to be
// compared with what is left after the offset.
TEST(ByteReader, SubIsCheckedBySubtraction)
{
    ByteReader r(kBytes, "x.bin");
    EXPECT_EQ(r.Sub(7, 0).Size(), 0u);
    EXPECT_EQ(r.Sub(2, 5).U8(), 0x03);
    EXPECT_THROW(r.Sub(2, 6), zev::FormatError);
    EXPECT_THROW(r.Sub(8, 0), zev::FormatError);
    // A length that would wrap around when added to the offset must still be refused.
    EXPECT_THROW(r.Sub(3, SIZE_MAX - 1), zev::FormatError);
    EXPECT_THROW(r.Seek(8), zev::FormatError);
}

TEST(ByteReader, SubReportsFileOffsets)
{
    ByteReader r(kBytes, "x.bin", 1000);
    // The part begins at file offset 1000 + 4; after skipping its 3 bytes the failed read is at
    // 1007, printed with a space between the groups.
    auto sub = r.Sub(4, 3);
    sub.Skip(3);
    try {
        sub.U8();
        FAIL();
    } catch (const zev::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("(offset 1 007)"), std::string::npos) << e.what();
    }
}

TEST(ByteReader, Names)
{
    const std::vector<std::uint8_t> b = {'a', 'b', 0, 'z', 'c', 'd', 'e', 0, 'x', 'y'};
    ByteReader r(b);
    // Takes all 4 bytes but ends the text at the zero, so the 'z' behind it is dropped and the
    // next read starts at 'c'.
    EXPECT_EQ(r.FixedString(4), "ab");
    EXPECT_EQ(r.ZString(4), "cde");
    EXPECT_THROW(r.ZString(8), zev::FormatError); // "xy" has no terminator
    ByteReader tooLong(b);
    tooLong.Seek(3);
    // From position 3 the text is "zcde", which is longer than the limit of 2 even though a
    // terminator follows.
    EXPECT_THROW(tooLong.ZString(2), zev::FormatError);
}

TEST(ByteWriter, WritesWhatTheReaderReads)
{
    zev::ByteWriter w;
    w.U16(0xBEEF);
    w.U32(0xDEADBEEF);
    w.U32BE(0x01020304);
    // A text longer than the field is cut to its 4 bytes, which leaves no room for a terminator.
    w.FixedString("toolongname", 4);
    w.FixedString("ab", 4);
    // Offset 2 lies just behind the U16, so this overwrites 0xDEADBEEF with 7.
    w.PatchU32(2, 7);
    ByteReader r(w.Buffer);
    EXPECT_EQ(r.U16(), 0xBEEF);
    EXPECT_EQ(r.U32(), 7u);
    EXPECT_EQ(r.U32BE(), 0x01020304u);
    EXPECT_EQ(r.FixedString(4), "tool");
    EXPECT_EQ(r.FixedString(4), "ab");
}

TEST(Error, GroupsDigits)
{
    EXPECT_EQ(zev::GroupDigits(0), "0");
    EXPECT_EQ(zev::GroupDigits(999), "999");
    EXPECT_EQ(zev::GroupDigits(30792), "30 792");
    EXPECT_EQ(zev::GroupDigits(1234567), "1 234 567");
    EXPECT_EQ(zev::DescribeAt("groupa.pig", "bitmap header 1711 lies beyond the end of the file", 30792),
              "groupa.pig: bitmap header 1711 lies beyond the end of the file (offset 30 792)");
}

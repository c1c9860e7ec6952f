/*
 * Checks the coding of TXB texts in both directions. A line feed is stored as the plain byte 0x0A,
 * so no other character may encode to that value, and the one that would is refused.
 */
#include "core/content/TxbText.h"

#include "core/base/Error.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(Txb, EncodesAsTheGameReads)
{
    // The first line of the game's credits.
    const Bytes expected = {0xE0, 0xF8, 0xB8, 0x3D, 0x39, 0xB8, 0x7A, 0xFC, 0xE1, 0x37, 0x0A};
    EXPECT_EQ(EncodeTxb("$DESCENT {\n"), expected);
    EXPECT_EQ(DecodeTxb(expected), "$DESCENT {\n");
}

TEST(Txb, CrLfBecomesOneLineFeedAndComesBackAsLf)
{
    const Bytes encoded = EncodeTxb("$S1\r\nHello\r\n\r\nEnd");
    EXPECT_EQ(encoded, EncodeTxb("$S1\nHello\n\nEnd"));
    // Exactly three also shows that no letter of this text was coded as 0x0A.
    EXPECT_EQ(std::count(encoded.begin(), encoded.end(), 0x0A), 3);
    const std::string text = DecodeTxb(encoded);
    EXPECT_EQ(text, "$S1\nHello\n\nEnd");
    EXPECT_EQ(EncodeTxb(text), encoded);
}

TEST(Txb, EveryStorableCharacterRoundTrips)
{
    std::string all;
    // In ascending order 10 comes before 13, so no CR LF pair arises to be folded into one
    // character.
    for (int c = 0; c < 256; ++c)
        if (c != 0x8F)
            all.push_back(static_cast<char>(c));
    EXPECT_EQ(DecodeTxb(EncodeTxb(all)), all);
}

TEST(Txb, ALoneCarriageReturnIsACharacter)
{
    EXPECT_EQ(DecodeTxb(EncodeTxb("a\rb")), "a\rb");
    EXPECT_EQ(EncodeTxb("a\r").size(), 2u);
}

TEST(Txb, TheCharacterThatWouldBeALineFeedIsRefused)
{
    try {
        EncodeTxb("ab\x8F", "brief.txb");
        // Reached only when nothing was thrown. The offset in the message is the character's
        // position in the text.
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "brief.txb: character 0x8F cannot be stored in a TXB text (the game would read a line feed) (offset 2)");
    }
}

TEST(Txb, EmptyStaysEmpty)
{
    EXPECT_TRUE(EncodeTxb("").empty());
    EXPECT_TRUE(DecodeTxb({}).empty());
}

} // namespace
} // namespace zev

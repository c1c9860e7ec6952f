#include "core/base/TextFunctions.h"

#include <gtest/gtest.h>

using namespace zev;

TEST(TextFunctions, Cutting)
{
    EXPECT_EQ(LeftStr("abcdef", 3), "abc");
    EXPECT_EQ(LeftStr("ab", 3), "ab");
    EXPECT_EQ(RightStr("abcdef", 3), "def");
    EXPECT_EQ(RightStr("ab", 3), "ab");
    EXPECT_EQ(RightStr("x.hog", 3), "hog");
}

TEST(TextFunctions, TrimsSpacesAndTabsOnly)
{
    EXPECT_EQ(TrimLeftBlanks(" \t x \t"), "x \t");
    EXPECT_EQ(TrimRightBlanks(" \t x \t"), " \t x");
    EXPECT_EQ(TrimRightBlanks("x\n"), "x\n");
    EXPECT_EQ(TrimLeftBlanks("   "), "");
}

TEST(TextFunctions, StrToIntOrZero)
{
    // The whole text must be a number: "12a" gives 0, not 12, and a leading blank also gives 0.
    // The twenty nines overflow 64 bits and give 0 rather than a clamped value.
    const struct {
        const char* Text;
        long Value;
    } cases[] = {{"42", 42}, {"-7", -7}, {"+5", 5}, {"", 0},   {"abc", 0}, {"12a", 0},
                 {" 12", 0}, {"-", 0},   {"0", 0},  {"007", 7}, {"99999999999999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntOrZero(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(TextFunctions, Padding)
{
    EXPECT_EQ(IntToStrZero(7, 3), "007");
    EXPECT_EQ(IntToStrZero(1234, 3), "1234");
    // The width counts characters: three digits in six places leave three tabs.
    EXPECT_EQ(IntToStrTabs(123, 6), "\t\t\t123");
    EXPECT_EQ(IntToStrTabs(123456, 6), "123456");
}

TEST(TextFunctions, Case)
{
    EXPECT_EQ(UpperCase("Level01.rdl"), "LEVEL01.RDL");
    EXPECT_EQ(LowerCase("LEVEL01.RDL"), "level01.rdl");
    EXPECT_TRUE(EqualsNoCase("MainHOG", "mainhog"));
    EXPECT_FALSE(EqualsNoCase("MainHOG", "mainhog2"));
}

// One rule for every message: C0 controls, DEL and C1 controls (a lone byte 0x80-0x9f, or U+0080 to
// U+009F in UTF-8) are escaped; other UTF-8 characters and bytes of other character sets are not.
TEST(TextFunctions, EscapesEveryControlCharacterAndNothingElse)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"laser01", "laser01"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\x7f", "a\\x7f"},
        {"csi\x9b" "2J", "csi\\x9b2J"},             // an 8-bit terminal's CSI
        {"utf8 csi \xc2\x9b" "2J", "utf8 csi \\xc2\\x9b2J"}, // the same in UTF-8
        {"\xc2\x80", "\\xc2\\x80"},
        {"\xc2\xa0 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc2\xa0 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"caf\xe9", "caf\xe9"},                     // a DOS or Latin-1 byte
        {"\xe9\x9b", "\xe9\\x9b"},                  // a lead byte without its character
        {"\xe2\x82", "\xe2\\x82"},                  // a character cut short
        {"\x80", "\\x80"},
        {"\x9f\xa0", "\\x9f\xa0"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(zev::EscapeName(in), out) << zev::EscapeName(in);
}

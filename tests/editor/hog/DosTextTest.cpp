/*
 * Converts text between DOS bytes and QString both ways, checking that all 256 byte values survive
 * a round trip and that a character without a code is reported by its position.
 */
#include "editor/hog/DosText.h"

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

TEST(DosText, EveryByteComesBackAsItWas)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    const QString shown = FromDosText(all);
    EXPECT_EQ(shown.size(), 256);
    EXPECT_EQ(ToDosText(shown), all);
}

TEST(DosText, TheGamesCodePage)
{
    EXPECT_EQ(FromDosText("Gr\x81n \xE1"), QStringLiteral("Grün ß"));
    EXPECT_EQ(ToDosText(QStringLiteral("Grün")), std::string("Gr\x81n"));
}

TEST(DosText, ACharacterWithoutACodeIsNamedByPosition)
{
    qsizetype at = -1;
    EXPECT_FALSE(ToDosText(QStringLiteral("ab€c"), &at));
    EXPECT_EQ(at, 2);
    // The emoji takes two UTF-16 units; the position reported is that of the first.
    EXPECT_FALSE(ToDosText(QString::fromUtf8("x\xF0\x9F\x98\x80"), &at)); // beyond the first plane
    EXPECT_EQ(at, 1);
}

} // namespace
} // namespace zev::editor

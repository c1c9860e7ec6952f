// The demo's own pictures, palettes, fonts and texts, read end to end.
#include "common/TestSupport.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/content/EntryPicture.h"
#include "core/content/FontFile.h"
#include "core/content/TxbText.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"

#include <gtest/gtest.h>

#include <map>

namespace zev {
namespace {

// Each entry goes through the branches for its kind: drawn kinds through DrawEntry, fonts also
// through ReadFont, and texts through a decode and encode round trip. The counts at the end catch
// an entry that was skipped or put under the wrong kind.
TEST(ContentRealData, EveryPictureFontPaletteAndTextOfTheDemoHog)
{
    ZEV_REQUIRE_REALDATA();
    if (!platform::ModulesAvailable)
        GTEST_SKIP() << "the PCX pictures need the image kit, which this build does not have";
    const std::string path = test::RealDataFile("D2DEMO.HOG");
    const HogArchive hog = ReadHogArchive(path);
    std::map<ContentKind, int> counts;
    for (const auto& e : hog.Entries) {
        const ContentKind kind = ContentKindOfName(e->Name);
        // Skipping Other here also leaves its counter free, and the BBM pictures borrow it below.
        if (kind == ContentKind::Other || kind == ContentKind::Song)
            continue;
        const Bytes data = HogEntryData(*e, hog.Songs, path);
        if (IsDrawnKind(kind)) {
            const auto drawn = DrawEntry(e->Name, data);
            ASSERT_TRUE(drawn) << e->Name;
            EXPECT_GT(drawn->Picture.Width, 0) << e->Name;
            EXPECT_TRUE(drawn->OwnPalette) << e->Name;
            // ContentKindOfName gives PCX and BBM the same kind, Picture. BBM is counted under
            // Other so that the two decoders have separate totals, 14 and 4.
            ++counts[ExtensionUpper(e->Name) == ".BBM" ? ContentKind::Other : kind];
        }
        if (kind == ContentKind::Font) {
            const FontFile font = ReadFont(data, e->Name);
            // Both ends of the range count: 65 to 66 must give 2 glyphs.
            EXPECT_EQ(font.Glyphs.size(), static_cast<std::size_t>(font.LastChar - font.FirstChar + 1));
        }
        if (kind == ContentKind::Briefing) {
            const std::string text = DecodeTxb(data);
            // No control characters; codes from 127 up are the game font's own signs (arrows).
            for (const char c : text) {
                // Plain char may be signed. Without the cast, codes from 128 up would be negative
                // and fail the test against 0x20.
                const auto u = static_cast<unsigned char>(c);
                ASSERT_TRUE(u == '\n' || u == '\t' || u >= 0x20) << e->Name << ": character " << int(u);
            }
            // The round trip must give back the very bytes of the entry, not just the same text.
            EXPECT_EQ(EncodeTxb(text, e->Name), data) << e->Name;
            ++counts[kind];
        }
    }
    // operator[] makes a missing kind 0, so a kind that was not met fails here as a wrong count.
    EXPECT_EQ(counts[ContentKind::Picture], 14); // PCX
    EXPECT_EQ(counts[ContentKind::Other], 4);    // BBM
    EXPECT_EQ(counts[ContentKind::Palette], 3);
    EXPECT_EQ(counts[ContentKind::Font], 5);
    EXPECT_EQ(counts[ContentKind::Briefing], 8);
}

TEST(ContentRealData, FontsAreOfBothKinds)
{
    ZEV_REQUIRE_REALDATA();
    const std::string path = test::RealDataFile("D2DEMO.HOG");
    const HogArchive hog = ReadHogArchive(path);
    const HogEntry* colour = FindEntry(hog.Entries, "font1-1.fnt");
    const HogEntry* mono = FindEntry(hog.Entries, "font3-1.fnt");
    ASSERT_TRUE(colour && mono);
    const FontFile c = ReadFont(HogEntryData(*colour, hog.Songs, path), colour->Name);
    const FontFile m = ReadFont(HogEntryData(*mono, hog.Songs, path), mono->Name);
    EXPECT_TRUE(c.IsColour());
    EXPECT_FALSE(m.IsColour());
    EXPECT_EQ(c.Height, 22);
    EXPECT_EQ(m.Height, 5);
    // 'I' is a narrow glyph in both, 'M' a wide one.
    auto width = [](const FontFile& f, char ch) { return f.Widths.at(static_cast<std::size_t>(ch - f.FirstChar)); };
    // Widths start at FirstChar, so the lambda subtracts it. at() throws for a character the font
    // does not have.
    EXPECT_LT(width(m, 'I'), width(m, 'M'));
    EXPECT_LT(width(c, 'I'), width(c, 'M'));
}

TEST(ContentRealData, CreditsBeginWithTheTitle)
{
    ZEV_REQUIRE_REALDATA();
    const std::string path = test::RealDataFile("D2DEMO.HOG");
    const HogArchive hog = ReadHogArchive(path);
    const HogEntry* credits = FindEntry(hog.Entries, "credits.txb");
    ASSERT_TRUE(credits);
    // The expected text is exactly 30 characters long, line breaks included.
    EXPECT_EQ(DecodeTxb(HogEntryData(*credits, hog.Songs, path)).substr(0, 30), "$DESCENT {\n\n%SInteractive Demo");
}

} // namespace
} // namespace zev

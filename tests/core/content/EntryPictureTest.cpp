/*
 * Checks how an entry's name and bytes become a picture with a palette, a transparent colour and a
 * one-line summary. The extension alone chooses the kind, and the kind chooses the reader that
 * DrawEntry uses. The PCX cases encode a small picture first and draw it back, while the other
 * kinds start from bytes built by the fixtures. A kind that is not drawn gives an empty result,
 * whereas damaged data of a drawn kind throws FormatError.
 */
#include "core/content/EntryPicture.h"
#include "core/content/FontFile.h"

#include "ContentFixtures.h"
#include "core/base/Error.h"
#include "core/images/ImageKit.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// The last two names have no dot: a bare "TEXT" or "pcx" is not an extension, so both are Other.
TEST(ContentKind, ByExtensionWithoutRegardToCase)
{
    const struct {
        const char* Name;
        ContentKind Kind;
    } cases[] = {
        {"brief01.pcx", ContentKind::Picture}, {"MOON01.BBM", ContentKind::Picture},
        {"pic.lbm", ContentKind::Picture},     {"groupa.256", ContentKind::Palette},
        {"font1-1.fnt", ContentKind::Font},    {"credits.TXB", ContentKind::Briefing},
        {"readme.txt", ContentKind::Text},     {"game01.hmp", ContentKind::Song},
        {"melody.hmq", ContentKind::Song},     {"x.mid", ContentKind::Song},
        {"level01.rl2", ContentKind::Other},   {"TEXT", ContentKind::Other},
        {"pcx", ContentKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentKindOfName(c.Name), c.Kind) << c.Name;
}

KitPicture Gradient()
{
    KitPicture p;
    p.Width = 4;
    p.Height = 2;
    // The values come from both ends of the palette. PCX uses bytes from 0xC0 up as run counts, so
    // 250 to 253 survive only if the encoder writes them as runs.
    p.Pixels = {0, 1, 2, 3, 250, 251, 252, 253};
    p.PaletteSize = 256;
    for (std::size_t k = 0; k < 768; ++k)
        p.Palette[k] = static_cast<std::uint8_t>(k * 7);
    return p;
}

TEST(EntryPicture, PcxWithItsPalette)
{
    const Bytes pcx = EncodeGraphic(Gradient(), ".PCX", "a.pcx");
    ASSERT_TRUE(PcxHasPalette(pcx));
    const auto drawn = DrawEntry("a.pcx", pcx);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->OwnPalette);
    EXPECT_EQ(drawn->Picture.Pixels, Gradient().Pixels);
    // All 768 bytes must match, so the PCX palette passes through unscaled.
    EXPECT_EQ(drawn->Picture.Palette, Gradient().Palette);
    EXPECT_EQ(drawn->Summary, "4 × 2 PCX picture, its own palette");
}

TEST(EntryPicture, PcxWithoutPaletteIsOnTheGamePalette)
{
    Bytes pcx = EncodeGraphic(Gradient(), ".PCX", "a.pcx");
    // A PCX palette is one marker byte and 256 × 3 colour bytes, 769 in all, at the very end of
    // the file.
    pcx.resize(pcx.size() - 769); // no palette at the end
    EXPECT_FALSE(PcxHasPalette(pcx));
    const auto drawn = DrawEntry("a.pcx", pcx);
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(drawn->OwnPalette);
    EXPECT_EQ(drawn->Picture.Pixels, Gradient().Pixels);
    // Size 0 tells the caller to supply a palette; the pixels are still decoded.
    EXPECT_EQ(drawn->Picture.PaletteSize, 0);
}

TEST(EntryPicture, EachDrawnKind)
{
    // Masking 2 means that the header names a transparent colour, here 3.
    const Bytes bbm = test::Bbm("PBM ", {.Masking = 2, .Transparent = 3}, {0, 1, 2, 3, 3, 2, 1, 0});
    const auto pic = DrawEntry("moon.bbm", bbm);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Summary, "4 × 2 PBM picture, its own palette");
    EXPECT_EQ(pic->TransparentColour, 3);

    // The 256 bytes after the 768 colour bytes make one fade table.
    const auto pal = DrawEntry("x.256", Bytes(768 + 256));
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->Picture.Width, 256);
    EXPECT_EQ(pal->Summary, "Palette of 256 colours and 1 fade tables");

    test::FontFields f;
    f.Flags = FontProportional | FontKerned;
    f.Widths = {3, 3};
    // Glyphs 3 wide take one byte a row, so two glyphs of two rows need 4 bytes.
    f.Glyphs = {0, 0, 0, 0};
    const auto font = DrawEntry("f.fnt", test::Font(f));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->TransparentColour, TransparentColour);
    EXPECT_EQ(font->Summary, "Monochrome font, proportional, kerned: characters 65 to 66, 2 pixels high");
}

TEST(EntryPicture, OtherKindsAreNotDrawnAndBadDataIsAnError)
{
    // For a kind that is not drawn the result is empty whatever the data, even with no bytes at
    // all.
    EXPECT_FALSE(DrawEntry("brief.txb", Bytes{1, 2, 3}));
    EXPECT_FALSE(DrawEntry("game01.hmp", Bytes{}));
    EXPECT_THROW(DrawEntry("bad.bbm", Bytes{1, 2, 3}), FormatError);
    EXPECT_THROW(DrawEntry("bad.pcx", Bytes{1, 2, 3}), FormatError);
    EXPECT_THROW(DrawEntry("bad.fnt", Bytes{1, 2, 3}), FormatError);
    EXPECT_THROW(DrawEntry("bad.256", Bytes{1, 2, 3}), FormatError);
}

} // namespace
} // namespace zev

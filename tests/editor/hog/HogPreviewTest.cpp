/*
 * Tests the preview pane for HOG entries against one archive written to a temporary directory,
 * with entries for pictures, palettes, texts, a song, raw bytes and a broken file. ShowEntry only
 * queues an entry; Flush, or a timer that fires once the selection rests, decodes it and picks the
 * page. The tests then read the page, the summary and the child widgets, which they find by object
 * name. The preview is handed the songs by address and the archive by path, so the fixture keeps
 * both in place for the whole test.
 */
#include "editor/hog/HogPreview.h"

#include "audio/SoundFont.h"
#include "core/content/TxbText.h"
#include "core/hog/HogEditing.h"
#include "core/images/ImageKit.h"
#include "core/images/GamePaletteData.h"
#include "editor/hog/PaletteView.h"
#include "editor/platform/PictureView.h"
#include "editor/platform/MediaPlayer.h"

#include "common/TestSupport.h"
#include "core/content/ContentFixtures.h"
#include "core/music/TestSongs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

using zev::test::Bytes;

KitPicture SmallPicture()
{
    KitPicture p;
    p.Width = 4;
    p.Height = 2;
    p.Pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    p.PaletteSize = 256;
    // Colour i becomes (3i, 3i+1, 3i+2), wrapped to 8 bits, so neighbouring colours differ: colour
    // 1 is (3, 4, 5).
    for (std::size_t k = 0; k < 768; ++k)
        p.Palette[k] = static_cast<std::uint8_t>(k);
    return p;
}

Bytes PcxWithoutPalette()
{
    Bytes pcx = EncodeGraphic(SmallPicture(), ".PCX", "p.pcx");
    // A 256-colour PCX ends in a marker byte and 256 × 3 palette bytes, 769 in all; cutting them
    // leaves the pixels whole but without colours.
    pcx.resize(pcx.size() - 769);
    return pcx;
}

class HogPreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::FontFields font;
        font.Flags = 2;
        font.Widths = {3, 3};
        // Two glyphs of two rows each; a row 3 pixels wide fits in one byte.
        font.Glyphs = {0xA0, 0x40, 0xE0, 0xE0};
        // 0x81 is ü in the DOS code page. The escape ends before the n, which is no hex digit, so
        // the text has 9 bytes.
        const Bytes txb = EncodeTxb("$S1\nGr\x81n\n");
        Path = Dir.File("test.hog");
        // The order matters to the tests: brief.txb must stay at index 5, and broken.bbm must stay
        // last.
        test::WriteBytes(Path, test::MakeHog({
                                   {"moon.bbm", test::Bbm("PBM ", {}, {0, 1, 2, 3, 3, 2, 1, 0})},
                                   {"brief.pcx", EncodeGraphic(SmallPicture(), ".PCX", "brief.pcx")},
                                   {"plain.pcx", PcxWithoutPalette()},
                                   {"small.fnt", test::Font(font)},
                                   {"pal.256", Bytes(768 + 2 * 256, 21)},
                                   {"brief.txb", txb},
                                   {"notes.txt", test::ToBytes("plain text\r\n")},
                                   {"game01.hmp", test::MakeHmp({{0, test::HmpNoteLasting(65)}}, 65)},
                                   {"robot.pof", Bytes(5000, 0x41)},
                                   {"broken.bbm", Bytes{'F', 'O', 'R', 'M'}},
                               }));
        Archive = ReadHogArchive(Path);
        Preview.resize(340, 260);
        // The pane has to be visible and of a known size, because tests check visibility, widths
        // and mouse positions.
        Preview.show();
    }
    void Show(const char* name)
    {
        Preview.ShowEntry(FindEntry(Archive.Entries, name), &Archive.Songs, Path);
        // Decodes at once instead of waiting for the rest timer, so callers can check the result
        // on the next line.
        Preview.Flush();
    }
    QWidget* Current() { return Preview.findChild<QStackedWidget*>(QStringLiteral("previewPages"))->currentWidget(); }
    template <class T>
    T* Child(const char* name)
    {
        // Gives null when no child has both this name and the type T, so a renamed widget shows up
        // here first.
        return Preview.findChild<T*>(QString::fromLatin1(name));
    }

    zev::test::TempDir Dir;
    std::string Path;
    HogArchive Archive;
    // Declared last and so destroyed first, while the songs and the directory it was pointed at
    // still exist.
    HogPreview Preview;
};

// Checks the reported page and the widget really on top of the stack separately, since the two
// could disagree.
TEST_F(HogPreviewTest, EachKindOnItsPage)
{
    const struct {
        const char* Entry;
        PreviewPage Page;
        const char* Widget;
        const char* Summary;
    } cases[] = {
        {"moon.bbm", PreviewPage::Picture, "pagePicture", "moon.bbm: 4 × 2 PBM picture, its own palette"},
        {"brief.pcx", PreviewPage::Picture, "pagePicture", "brief.pcx: 4 × 2 PCX picture, its own palette"},
        {"small.fnt", PreviewPage::Picture, "pagePicture",
         "small.fnt: Monochrome font, proportional: characters 65 to 66, 2 pixels high"},
        {"pal.256", PreviewPage::Palette, "pagePalette", "pal.256: palette of 256 colours and 2 fade tables"},
        {"brief.txb", PreviewPage::Text, "previewText", "brief.txb: encoded text, 9 bytes"},
        {"notes.txt", PreviewPage::Text, "previewText", "notes.txt: text, 12 bytes"},
        {"game01.hmp", PreviewPage::Song, "pageSong", nullptr},
        {"robot.pof", PreviewPage::Hex, "previewHex", "robot.pof: 5 000 bytes, the first 4 096 shown"},
        {"broken.bbm", PreviewPage::Problem, "problemLabel", "broken.bbm: cannot be shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        Show(c.Entry);
        EXPECT_EQ(Preview.Page(), c.Page);
        ASSERT_EQ(Current()->objectName(), QString::fromLatin1(c.Widget));
        EXPECT_TRUE(Current()->isVisible());
        EXPECT_GT(Current()->width(), 100);
        EXPECT_GT(Current()->height(), 100);
        // The song case has no summary to compare; ASongPlaysThroughTheMediaPlayer checks its
        // label instead.
        if (c.Summary) {
            EXPECT_EQ(Preview.Summary(), QString::fromUtf8(c.Summary));
        }
    }
}

TEST_F(HogPreviewTest, PicturesKeepTheirIndicesAndColours)
{
    Show("moon.bbm");
    const QImage image = Child<PictureView>("previewPicture")->Image();
    ASSERT_EQ(image.size(), QSize(4, 2));
    // The first row is 0, 1, 2, 3, so x 3 holds index 3; the image must stay indexed rather than
    // be converted to RGB.
    EXPECT_EQ(image.pixelIndex(3, 0), 3);
    EXPECT_EQ(image.pixel(3, 0), qRgb(3, 6, 252)); // the CMAP's colour 3
    // Fitted, the 4 × 2 picture fills the pane's width; at 1× it is its own size.
    PictureView* view = Child<PictureView>("previewPicture");
    EXPECT_GT(view->ImageRect().width(), 200);
    Child<QComboBox>("zoomCombo")->setCurrentIndex(0);
    EXPECT_EQ(view->ImageRect().size(), QSize(4, 2));
    // The line below names a pixel in the picture's own 8-bit colours.
    const QPoint at = view->ImageRect().topLeft() + QPoint(3, 0);
    // Sent straight to the canvas, so the test does not depend on the real cursor. At 1× an offset
    // of 3 screen pixels is picture column 3.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view->Canvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->Canvas(), &move);
    EXPECT_EQ(view->Readout(), QStringLiteral("x 3, y 0: index 3 (3, 6, 252)"));
}

TEST_F(HogPreviewTest, APcxWithoutItsOwnPaletteShowsTheGameColours)
{
    Rgb6Table game{};
    // Only colour 2 is set, in 6-bit parts. Widening multiplies by 4, so (10, 20, 30) must come
    // out as (40, 80, 120).
    game[3 * 2] = 10;
    game[3 * 2 + 1] = 20;
    game[3 * 2 + 2] = 30;
    const GamePaletteData palette(game);
    Preview.SetGamePalette(&palette);
    Show("plain.pcx");
    ASSERT_EQ(Preview.Page(), PreviewPage::Picture) << Child<QLabel>("problemLabel")->text().toStdString();
    const QImage image = Child<PictureView>("previewPicture")->Image();
    EXPECT_EQ(image.pixel(2, 0), qRgb(40, 80, 120));
    EXPECT_EQ(Preview.Summary(), QStringLiteral("plain.pcx: 4 × 2 PCX picture, game palette"));
    // The palette is a local and dies before the fixture's Preview, so the pointer is taken back
    // first.
    Preview.SetGamePalette(nullptr);
}

TEST_F(HogPreviewTest, TheColourUnderTheMouseIsNamed)
{
    Show("pal.256");
    PaletteView* view = Child<PaletteView>("previewPalette");
    // SwatchRect and IndexAt must be inverses: the centre of swatch 17 has to lead back to 17.
    const QRect swatch = view->SwatchRect(17);
    EXPECT_EQ(view->IndexAt(swatch.center()), 17);
    QTest::mouseMove(view, swatch.center());
    EXPECT_EQ(Child<QLabel>("swatchLabel")->text(), QStringLiteral("Colour 17: red 21, green 21, blue 21 (of 63)"));
}

TEST_F(HogPreviewTest, TextsAreDosTexts)
{
    Show("brief.txb");
    EXPECT_EQ(Child<QPlainTextEdit>("previewText")->toPlainText(), QStringLiteral("$S1\nGrün\n"));
    EXPECT_TRUE(Child<QPlainTextEdit>("previewText")->isReadOnly());
}

TEST_F(HogPreviewTest, OnlyTheRowTheListRestsOnIsDecoded)
{
    // Ten requests without a flush stand for scrolling quickly through the list; each replaces the
    // one before, so only the last is decoded.
    for (const auto& e : Archive.Entries)
        Preview.ShowEntry(e.get(), &Archive.Songs, Path);
    EXPECT_TRUE(Preview.Waiting());
    EXPECT_EQ(Preview.DecodeCount(), 0);
    Preview.Flush();
    EXPECT_EQ(Preview.DecodeCount(), 1);
    EXPECT_EQ(Preview.Page(), PreviewPage::Problem); // the last entry
    // Without flushing, the rest timer decodes it.
    Preview.ShowEntry(FindEntry(Archive.Entries, "moon.bbm"), &Archive.Songs, Path);
    // qWaitFor runs the event loop, without which the timer could not fire.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Preview.Waiting(); }, 2000));
    EXPECT_EQ(Preview.Page(), PreviewPage::Picture);
    Preview.ShowEntry(nullptr, nullptr, {});
    Preview.Flush();
    EXPECT_EQ(Preview.Page(), PreviewPage::None);
}

TEST_F(HogPreviewTest, TheEntryIsCopiedSoItMayGoBeforeItIsDecoded)
{
    Preview.ShowEntry(FindEntry(Archive.Entries, "brief.txb"), &Archive.Songs, Path);
    // Index 5 is brief.txb, the entry just queued. Its deletion leaves the preview only its own
    // copy to decode.
    DeleteHogEntry(Archive, 5);
    Preview.Flush();
    EXPECT_EQ(Preview.Page(), PreviewPage::Text);
}

TEST_F(HogPreviewTest, ReplacementsAreShownAsTheyWillBeSaved)
{
    // The file on disk still holds \"plain text\", so the preview must prefer the replacement to
    // the bytes at Path.
    ReplaceHogEntryData(*FindEntry(Archive.Entries, "notes.txt"), test::ToBytes("edited"));
    Show("notes.txt");
    EXPECT_EQ(Child<QPlainTextEdit>("previewText")->toPlainText(), QStringLiteral("edited"));
}

TEST_F(HogPreviewTest, ASongPlaysThroughTheMediaPlayer)
{
    Show("game01.hmp");
    EXPECT_EQ(Child<QLabel>("songLabel")->text(), QStringLiteral("HMP song, 1:05"));
    MediaPlayer* player = Child<MediaPlayer>("previewPlayer");
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Play));
    // Playing needs a soundfont, so the rest is skipped without one; the label and the Play button
    // have been checked by then.
    if (zev::audio::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont installed; playing skipped";
    player->button(MediaButton::Play)->click();
    EXPECT_TRUE(player->isOpen());
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Stop));
    // Moving on stops it.
    Show("moon.bbm");
    EXPECT_FALSE(player->isOpen());
}

} // namespace
} // namespace zev::editor

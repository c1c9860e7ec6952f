// The HOG Manager's preview pane and its "Edit text..." command.
#include "editor/hog/HogManager.h"

#include "core/content/TxbText.h"
#include "core/hog/HogEditing.h"
#include "core/images/PigFile.h"
#include "editor/documents/HogDocumentWindow.h"
#include "editor/hog/HogPreview.h"
#include "editor/platform/PictureView.h"
#include "editor/hog/TextEditDialog.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/mission/MissionFixtures.h"
#include "core/content/ContentFixtures.h"
#include "core/images/ImageFixtures.h"
#include "core/music/TestSongs.h"
#include "editor/platform/DocumentTestHost.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace zev::editor {
namespace {

using zev::test::Bytes;

// A small indexed picture; the tests that compare a saved HOG byte for byte use it as an entry
// that must come through unchanged.
const Bytes Moon = zev::test::Bbm("PBM ", {}, {0, 1, 2, 3, 3, 2, 1, 0});
// Stored as data.raw, these bytes count as neither picture nor text: the preview shows them on its
// hex page and text editing stays disabled.
const Bytes Raw = {1, 2, 3, 4};

// Fixture with a four-entry HOG in a temporary folder, read into Archive. Manager() opens a
// HogManager on that archive in memory, the static helpers reach the form's widgets by object
// name, and WhenEditorOpens() drives the modal text editor. Edits are checked either in Archive
// or, after a save through a document window, in the file at Path.
class HogResPreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        Path = Dir.File("doc.hog");
        // One entry for each case the tests need: a picture, an encoded TXB, a plain text with
        // CRLF line ends and bytes of no known kind. The two texts let the tests check that what
        // the editor shows differs from what is stored.
        zev::test::WriteBytes(Path, zev::test::MakeHog({{"moon.bbm", Moon},
                                                        {"brief.txb", EncodeTxb("$S1\nOld text\n")},
                                                        {"readme.txt", zev::test::ToBytes("one\r\ntwo\r\n")},
                                                        {"data.raw", Raw}}));
        // Archive is a second copy of what is on disk. A test that writes other entries to Path
        // has to read it again before it calls Manager(), or the form would work on the old list.
        Archive = ReadHogArchive(Path);
    }
    std::unique_ptr<HogManager> Manager()
    {
        // The form works on the fixture's Archive and Mission, so it must not outlive them; the
        // tests keep it in a local variable, which goes first. No history is set here, so an edit
        // is reported through the callback and shows up in Changed.
        auto form = std::make_unique<HogManager>(Host, Path, QString::fromStdString(Path), Archive,
                                                  [this] { Changed = true; }, HogManagerTarget::Document(&Mission));
        // The form has to be shown: isVisible() is false for a child of a hidden window, and the
        // width checks need a real layout.
        form->show();
        return form;
    }
    static HogPreview* Preview(QWidget& f) { return f.findChild<HogPreview*>(QStringLiteral("HogPreview")); }
    static QTreeWidget* List(QWidget& f) { return f.findChild<QTreeWidget*>(QStringLiteral("entryList")); }
    static QPushButton* Button(QWidget& f, const char* name)
    {
        return f.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QTreeWidgetItem* Row(QWidget& f, const char* name)
    {
        // Column 1 of the list holds the entry name. With no match, value(0) gives a null pointer
        // instead of failing, so a misspelt name only shows in what follows.
        return List(f)->findItems(QString::fromLatin1(name), Qt::MatchExactly, 1).value(0);
    }
    static void Select(QWidget& f, const char* name) { List(f)->setCurrentItem(Row(f, name)); }
    // Answers the text editor once it is open: `edit` changes its text, then OK (or Cancel).
    static void WhenEditorOpens(std::function<void(QPlainTextEdit&)> edit, bool ok = true)
    {
        // Must be called before the click that opens the editor. That click blocks in the dialog's
        // own event loop, and the zero timer fires inside it. `edit` and `ok` are captured by
        // value because this function has long returned by then. A failed ASSERT_TRUE leaves the
        // lambda, not the test.
        QTimer::singleShot(0, [edit, ok] {
            auto* form = qobject_cast<TextEditDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            auto* text = form->findChild<QPlainTextEdit*>(QStringLiteral("textEdit"));
            edit(*text);
            // Either button closes the dialog, which ends the nested loop and lets the blocked
            // click in the test return.
            form->findChild<QPushButton*>(QString::fromLatin1(ok ? "okButton" : "cancelButton"))->click();
        });
    }

    // Declared first, so it is destroyed after the other members that use files in it.
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    // Must stand after Prompts: it is built from that object and has to be destroyed before it.
    ScopedPrompts Guard{Prompts};
    std::string Path;
    HogArchive Archive;
    MissionFile Mission;
    // Set by the callback that Manager() hands to the form; a test reads it to see whether an edit
    // was reported.
    bool Changed = false;
};

// A POG is used with the palette of the level it belongs to: the mission's own, else the main HOG's.
TEST_F(HogResPreviewTest, APogIsShownInThePaletteOfItsLevel)
{
    // Builds a palette in which only colour 4 differs from black. Each colour takes three bytes,
    // red first, so colour 4 starts at byte 3 * 4 = 12 and its green is byte 13.
    const auto palette = [](int red, int green) {
        Bytes p(9472, 0);
        p[3 * 4] = static_cast<std::uint8_t>(red);
        p[3 * 4 + 1] = static_cast<std::uint8_t>(green);
        return p;
    };
    // One bitmap of colour 4 replacing the main PIG's first.
    const Bytes pog = zev::test::MakeBitmapFile("DPOG", 1, {{"rock", 0, 1, 1, {4}}}, {1});
    // A game folder with its own main HOG, whose groupa.256 makes colour 4 green. The document's
    // alien1.256 makes it red, so a single pixel tells which palette was used.
    const std::string game = Dir.File("game");
    std::filesystem::create_directories(game);
    zev::test::WriteBytes(game + "/descent2.hog", zev::test::MakeHog({{"groupa.256", palette(0, 63)}}));
    Host.Game = QString::fromStdString(game);
    const TextureList pig =
        ParsePigHeaders(zev::test::MakeBitmapFile("PPIG", 2, {{"rock", 0, 1, 1, {1}}}), "groupa.pig").Bitmaps;
    // The host only borrows the list. `pig` is local to this test while Host belongs to the
    // fixture, so the pointer is cleared again at the end.
    Host.PigList = &pig;
    // Three POGs with the same pixels and different levels: alien.rl2 names a palette stored in
    // this HOG, plain.rl2 names none, and other.pog has no level of its name. The level spells the
    // palette in capitals while the entry is in small letters, so the lookup has to ignore case.
    zev::test::WriteBytes(Path, zev::test::MakeHog({{"alien.rl2", zev::test::FixtureLevel("ALIEN1.256")}, {"alien.pog", pog},
                                                    {"alien1.256", palette(63, 0)}, {"plain.rl2", zev::test::FixtureLevel("")},
                                                    {"plain.pog", pog}, {"other.pog", pog}}));
    Archive = ReadHogArchive(Path);
    auto form = Manager();
    HogPreview* preview = Preview(*form);
    // Selects an entry, flushes the preview so that its page is up to date, and returns the top
    // left pixel. The bitmap is one pixel of colour 4, so that pixel is the palette's answer.
    const auto shown = [&](const char* name) {
        Select(*form, name);
        preview->Flush();
        EXPECT_EQ(preview->Page(), PreviewPage::Picture) << name << ": " << preview->Summary().toStdString();
        return form->findChild<PictureView*>(QStringLiteral("previewPicture"))->Image().pixel(0, 0);
    };
    // The palette's 63 comes out as 63 * 4 = 252, not 255.
    EXPECT_EQ(shown("alien.pog"), qRgb(252, 0, 0));
    EXPECT_EQ(preview->Summary(), QStringLiteral("alien.pog: 1 bitmap, in alien1.256, the palette of alien.rl2"));
    EXPECT_EQ(shown("plain.pog"), qRgb(0, 252, 0)) << "a level naming no palette is drawn in the main HOG's groupa.256";
    // Called for the selection and the page check only; the pixel is ignored, and the summary
    // below tells which palette was chosen.
    shown("other.pog");
    EXPECT_EQ(preview->Summary(), QStringLiteral("other.pog: 1 bitmap, in the game palette (no level of this name)"));
    Host.PigList = nullptr;
}

TEST_F(HogResPreviewTest, ThePreviewFollowsTheCurrentRow)
{
    auto form = Manager();
    HogPreview* preview = Preview(*form);
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_GT(preview->width(), 300);
    // Lets pending layout and resize events run, since the scroll bar's maximum is only right once
    // the list has its final width.
    QApplication::processEvents();
    EXPECT_EQ(List(*form)->horizontalScrollBar()->maximum(), 0) << "every column of the list stays in view";
    // The test has selected nothing yet, so this page belongs to the row the manager made current
    // when it opened.
    preview->Flush();
    EXPECT_EQ(preview->Page(), PreviewPage::Picture); // "bbm" sorts first
    Select(*form, "brief.txb");
    preview->Flush();
    EXPECT_EQ(preview->Page(), PreviewPage::Text);
    Select(*form, "data.raw");
    preview->Flush();
    EXPECT_EQ(preview->Page(), PreviewPage::Hex);
}

TEST_F(HogResPreviewTest, ANameWiderThanItsColumnWidensItAndTheListKeepsEveryColumnInView)
{
    // Twelve characters, the longest an entry name can be, and nearly all of them W, a very wide
    // letter in proportional fonts.
    zev::test::WriteBytes(Path, zev::test::MakeHog({{"moon.bbm", Moon}, {"WWWWWWWW.WWW", Raw}}));
    Archive = ReadHogArchive(Path);
    auto form = Manager();
    QApplication::processEvents();
    QTreeWidget* list = List(*form);
    // The two checks belong together: a clipped name would satisfy the second alone, and a list
    // that scrolls sideways the first alone.
    EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWW.WWW")));
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(HogResPreviewTest, HiddenThePreviewDecodesNothingAndTheWindowGivesBackItsRoom)
{
    auto form = Manager();
    HogPreview* preview = Preview(*form);
    // Finishes the decoding due for the first row before the preview is hidden, so that it cannot
    // be counted later as work done while hidden.
    preview->Flush();
    const int wide = form->width();
    Button(*form, "previewButton")->click();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_LT(form->width(), wide);
    // Taken after hiding. Two changes of row and a Flush() must leave the count as it is, so even
    // a forced update does nothing while the pane is out of sight.
    const int decoded = preview->DecodeCount();
    Select(*form, "brief.txb");
    Select(*form, "data.raw");
    preview->Flush();
    EXPECT_EQ(preview->DecodeCount(), decoded);
    // Shown again, it shows the current row.
    Button(*form, "previewButton")->click();
    EXPECT_TRUE(preview->isVisible());
    preview->Flush();
    // data.raw was selected while the pane was hidden, so the hex page proves that showing it
    // again catches up with the row.
    EXPECT_EQ(preview->Page(), PreviewPage::Hex);
    EXPECT_EQ(form->width(), wide);
}

TEST_F(HogResPreviewTest, EditTextIsOfferedForOneTextEntry)
{
    auto form = Manager();
    // The menu action and the button are separate widgets for one command, so each case checks
    // that both are switched together.
    QAction* menu = form->findChild<QAction*>(QStringLiteral("editTextItem"));
    const struct {
        const char* Entry;
        bool Offered;
    } cases[] = {{"brief.txb", true}, {"readme.txt", true}, {"moon.bbm", false}, {"data.raw", false}};
    for (const auto& c : cases) {
        Select(*form, c.Entry);
        EXPECT_EQ(Button(*form, "editTextButton")->isEnabled(), c.Offered) << c.Entry;
        EXPECT_EQ(menu->isEnabled(), c.Offered) << c.Entry;
    }
    Select(*form, "brief.txb");
    // Adds a second row to the selection without changing the current one. Both entries are texts
    // that could be edited alone, so it is the number selected that disables the button.
    Row(*form, "readme.txt")->setSelected(true);
    EXPECT_FALSE(Button(*form, "editTextButton")->isEnabled());
}

TEST_F(HogResPreviewTest, EditedBriefingIsAReplacementAndSavedWithTheDocument)
{
    auto* doc = Host.Open(new HogDocumentWindow(Host, QString::fromStdString(Path)));
    // Two modal dialogs are nested here. This timer runs inside the manager opened by the click on
    // hogManagerButton; it then queues a second one for the text editor. Capturing by reference
    // works because the test function is still waiting in that click.
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
        ASSERT_TRUE(manager);
        Select(*manager, "brief.txb");
        WhenEditorOpens([](QPlainTextEdit& text) {
            EXPECT_EQ(text.toPlainText(), QStringLiteral("$S1\nOld text\n"));
            text.setPlainText(QStringLiteral("$S1\nNew briefing, grün\n"));
        });
        Button(*manager, "editTextButton")->click();
        // Column 3 marks an entry that has a replacement not yet saved with R.
        EXPECT_EQ(Row(*manager, "brief.txb")->text(3), QStringLiteral("R"));
        Preview(*manager)->Flush();
        EXPECT_EQ(manager->findChild<QPlainTextEdit*>(QStringLiteral("previewText"))->toPlainText(),
                  QStringLiteral("$S1\nNew briefing, grün\n"));
        // Closes the manager, so the click that opened it returns and the test goes on with the
        // document.
        Button(*manager, "okButton")->click();
    });
    doc->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click();
    ASSERT_TRUE(doc->IsModified());
    Host.Command(QStringLiteral("saveHogFile"))->trigger();
    EXPECT_FALSE(doc->IsModified());
    // Only the edited entry changed; it holds the new text encoded ("ü" is 0x81 in the game's code page).
    EXPECT_EQ(zev::test::ReadBytes(Path),
              zev::test::MakeHog({{"moon.bbm", Moon},
                                  {"brief.txb", EncodeTxb("$S1\nNew briefing, gr\x81n\n")},
                                  {"readme.txt", zev::test::ToBytes("one\r\ntwo\r\n")},
                                  {"data.raw", Raw}}));
}

TEST_F(HogResPreviewTest, PlainTextsKeepTheirLineEnds)
{
    auto form = Manager();
    Select(*form, "readme.txt");
    WhenEditorOpens([](QPlainTextEdit& text) {
        // The editor works with bare line feeds. The stored CRLF pairs are turned into them on
        // opening and must be put back on OK, also for the line added here.
        EXPECT_EQ(text.toPlainText(), QStringLiteral("one\ntwo\n"));
        text.setPlainText(QStringLiteral("one\ntwo\nthree\n"));
    });
    Button(*form, "editTextButton")->click();
    EXPECT_TRUE(Changed);
    // Nothing has been saved: the bytes come from the replacement held in the archive in memory.
    EXPECT_EQ(HogEntryData(*FindEntry(Archive.Entries, "readme.txt"), Archive.Songs, Path),
              zev::test::ToBytes("one\r\ntwo\r\nthree\r\n"));
}

TEST_F(HogResPreviewTest, CancelOrAnUnchangedTextStoresNothing)
{
    auto form = Manager();
    Select(*form, "brief.txb");
    // First round: the text is changed but Cancel is clicked. The second round clicks OK on an
    // untouched text. Each call serves one dialog only, so it is repeated before each click.
    WhenEditorOpens([](QPlainTextEdit& text) { text.setPlainText(QStringLiteral("changed")); }, false);
    Button(*form, "editTextButton")->click();
    WhenEditorOpens([](QPlainTextEdit&) {});
    Button(*form, "editTextButton")->click();
    EXPECT_FALSE(Changed);
    // An empty RepFile means the entry has no replacement and still stands for the bytes in the
    // HOG.
    EXPECT_TRUE(FindEntry(Archive.Entries, "brief.txb")->RepFile.empty());
    EXPECT_TRUE(Row(*form, "brief.txb")->text(3).isEmpty());
}

TEST_F(HogResPreviewTest, CharactersTheGameCannotHoldAreRefusedAndTheEditorStaysOpen)
{
    auto form = Manager();
    Select(*form, "brief.txb");
    const struct {
        QString Text;
        QString Message;
    } cases[] = {
        {QStringLiteral("$S1\nPrice: 5 €"),
         QStringLiteral("The character \"€\" at line 2, column 10 has no place in a DOS text; the game cannot show it.")},
        {QStringLiteral("x\nÅngström"),
         QStringLiteral("The character \"Å\" at line 2, column 1 cannot be stored in a TXB text: the game would read a "
                        "line break.")},
    };
    for (const auto& c : cases) {
        Prompts.ExpectMessage(MessageKind::Error, c.Message);
        // Written out instead of using WhenEditorOpens(), which clicks one button only. Here OK is
        // refused and leaves the dialog open, so Cancel must follow, or the click on
        // editTextButton would never return.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<TextEditDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            editor->findChild<QPlainTextEdit*>(QStringLiteral("textEdit"))->setPlainText(c.Text);
            editor->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            EXPECT_TRUE(editor->isVisible()); // still open for the user to mend
            editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        });
        Button(*form, "editTextButton")->click();
        Prompts.Finish();
    }
    EXPECT_FALSE(Changed);
}

TEST_F(HogResPreviewTest, EveryKindOfTheDemoHogIsShownOnItsPage)
{
    ZEV_REQUIRE_REALDATA();
    const std::string demo = zev::test::RealDataFile("D2DEMO.HOG");
    HogArchive archive = ReadHogArchive(demo);
    HogManager form(Host, demo, QString::fromStdString(demo), archive, [] {}, HogManagerTarget::MainHog());
    form.show();
    HogPreview* preview = Preview(form);
    auto* stack = form.findChild<QStackedWidget*>(QStringLiteral("previewPages"));
    const struct {
        const char* Entry;
        PreviewPage Page;
        const char* Widget;
        // A default QSize is invalid, which skips the size check below; only brief01.pcx states
        // its size, 320 by 200.
        QSize Picture; // of the picture shown, when one is
    } cases[] = {
        {"moon01.bbm", PreviewPage::Picture, "pagePicture", {}},
        {"lev01ter.bbm", PreviewPage::Picture, "pagePicture", {}},
        {"brief01.pcx", PreviewPage::Picture, "pagePicture", {320, 200}},
        {"font1-1.fnt", PreviewPage::Picture, "pagePicture", {}},
        {"font3-1.fnt", PreviewPage::Picture, "pagePicture", {}},
        {"groupa.256", PreviewPage::Palette, "pagePalette", {}},
        {"brief2.txb", PreviewPage::Text, "previewText", {}},
        {"descent.hmp", PreviewPage::Song, "pageSong", {}},
        {"d2leva-1.sl2", PreviewPage::Hex, "previewHex", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        QTreeWidgetItem* row = List(form)->findItems(QString::fromLatin1(c.Entry), Qt::MatchExactly, 1).value(0);
        // Looked up by hand instead of through Select(), so a missing entry stops the test here
        // with its name in the trace.
        ASSERT_TRUE(row);
        List(form)->setCurrentItem(row);
        preview->Flush();
        EXPECT_EQ(preview->Page(), c.Page);
        QWidget* shown = stack->currentWidget();
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(c.Widget));
        EXPECT_TRUE(shown->isVisible());
        // The page must also have real room: a page that is current but squeezed to a sliver would
        // pass the checks above.
        EXPECT_GE(shown->width(), 300);
        EXPECT_GE(shown->height(), 250);
        if (c.Page == PreviewPage::Picture) {
            const QImage image = form.findChild<PictureView*>(QStringLiteral("previewPicture"))->Image();
            EXPECT_GT(image.width(), 0);
            if (c.Picture.isValid()) {
                EXPECT_EQ(image.size(), c.Picture);
            }
        }
    }
}

TEST_F(HogResPreviewTest, ADemoBriefingEditedAndSavedLeavesEveryOtherEntryAsItWas)
{
    ZEV_REQUIRE_REALDATA();
    const std::string copy = Dir.File("demo.hog");
    std::filesystem::copy_file(zev::test::RealDataFile("D2DEMO.HOG"), copy);
    // The demo files may be read-only; this copy is the user's own.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    const HogArchive before = ReadHogArchive(copy);
    std::map<std::string, Bytes> original;
    // The bytes are gathered now because HogEntryData() is given the path of the file, and the
    // save further down rewrites that file.
    for (const auto& e : before.Entries)
        original[e->Name] = HogEntryData(*e, before.Songs, copy);
    const std::string edited = DecodeTxb(original.at("brief2.txb")) + "$S9\nOne more screen.\n";

    auto* doc = Host.Open(new HogDocumentWindow(Host, QString::fromStdString(copy)));
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
        ASSERT_TRUE(manager);
        Select(*manager, "brief2.txb");
        WhenEditorOpens([&](QPlainTextEdit& text) { text.setPlainText(QString::fromLatin1(edited)); });
        Button(*manager, "editTextButton")->click();
        Button(*manager, "okButton")->click();
    });
    doc->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click();
    Host.Command(QStringLiteral("saveHogFile"))->trigger();
    ASSERT_FALSE(doc->IsModified());

    const HogArchive after = ReadHogArchive(copy);
    // Must stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(after.Entries.size(), before.Entries.size());
    for (std::size_t i = 0; i < after.Entries.size(); ++i) {
        const HogEntry& e = *after.Entries[i];
        ASSERT_EQ(e.Name, before.Entries[i]->Name) << "the order stays";
        const Bytes data = HogEntryData(e, after.Songs, copy);
        if (e.Name == "brief2.txb")
            EXPECT_EQ(DecodeTxb(data), edited);
        else
            EXPECT_TRUE(data == original.at(e.Name)) << e.Name;
    }
}

} // namespace
} // namespace zev::editor

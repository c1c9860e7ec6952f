// Paste in the document windows: enabled by the resource clipboard's kind, filled here directly.
#include "editor/documents/HogDocumentWindow.h"
#include "editor/hog/HogManager.h"
#include "editor/documents/PogDocumentWindow.h"
#include "editor/documents/PatchDocumentWindow.h"

#include "core/shell/ResourceClipboard.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/platform/DocumentTestHost.h"

#include <QApplication>
#include <QLabel>
#include <QUndoStack>
#include <QTest>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

using zev::test::Bytes;

// Data holds one byte per pixel, so its 4 bytes must match the 2 by 2 size. Different fill values
// keep the bitmaps distinguishable.
std::unique_ptr<Texture> Bitmap(const char* name, std::uint8_t frame, std::uint8_t fill)
{
    auto t = std::make_unique<Texture>();
    t->SetName(name);
    t->frame = frame;
    t->SetSize(2, 2);
    t->Data = Bytes(4, fill);
    return t;
}

// Gives each test a temporary folder, a host for document windows and scripted prompts. Guard is
// declared after Prompts because it refers to it: members are destroyed in reverse order, so the
// guard goes first.
class DocumentPasteTest : public testing::Test {
protected:
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    ScopedPrompts Guard{Prompts};

    // The clipboard outlives a single test, so whatever is left on it would enable Paste in the
    // next one. This body runs before the members are destroyed, while Host and Dir still exist.
    ~DocumentPasteTest() override { ClearResourceClipboard(); }

    // Songs of a small archive on the clipboard, as the Music Manager's Copy leaves them.
    void CopySongs(const std::vector<std::pair<std::string, Bytes>>& songs)
    {
        // The songs take the way through a real file because ReadHogArchive is what turns entries
        // into Music objects. The archive dies when this function returns, so the pointers in
        // `selected` are good only during the copy call.
        const std::string path = Dir.File("songs.hog");
        zev::test::WriteBytes(path, zev::test::MakeHog(songs));
        const HogArchive archive = ReadHogArchive(path);
        std::vector<const Music*> selected;
        for (const auto& s : archive.Songs)
            selected.push_back(s.get());
        ResourceClipboard().CopySongs(selected, path);
    }
    void CopyImages()
    {
        // `list` owns the bitmaps and must live until CopyImages has returned; `selected` only
        // borrows them.
        TextureList list;
        list.push_back(Bitmap("door", 64, 7));
        list.push_back(Bitmap("rock", 0, 8));
        const std::vector<const Texture*> selected = {list[0].get(), list[1].get()};
        ResourceClipboard().CopyImages(selected, BitmapSource());
    }
    void CopySounds()
    {
        // Both halves of the pair share one name and differ in length, 3 and 6 bytes, so a test
        // can tell which half ended up where.
        auto s11 = Sound::CreateWithData("laser", Bytes(3, 0x80));
        auto s22 = Sound::CreateWithData("laser", Bytes(6, 0x80));
        const std::vector<std::pair<const Sound*, const Sound*>> selected = {{s11.get(), s22.get()}};
        ResourceClipboard().CopySounds(selected, SoundSource{}, SoundSource{});
    }
    // Paste as the pop-up menu offers it: false when the item is disabled.
    static bool Paste(DocumentWindow* form)
    {
        // The popup handler sets the enabled state from the clipboard's present kind. Without this
        // call the check below could see the state from before the last copy.
        form->PopupMenu1Popup();
        if (!form->PasteAction()->isEnabled())
            return false;
        form->PasteAction()->trigger();
        return true;
    }
    // One track with one note of the given length. Different seconds give different songs, so a
    // test can recognise which version of a song it sees.
    static Bytes Hmp(std::int32_t seconds)
    {
        return zev::test::MakeHmp({{0, zev::test::HmpNoteLasting(seconds)}}, seconds);
    }
};

// The document starts as game01, level01. Pasting game01 and game02 takes the old game01 out, so
// level01 moves to the front and the pasted songs follow in clipboard order.
TEST_F(DocumentPasteTest, PastedSongsReplaceSameNamedEntriesAndGoToTheEnd)
{
    const std::string doc = Dir.File("doc.hog");
    zev::test::WriteBytes(doc, zev::test::MakeHog({{"game01.hmp", Hmp(1)}, {"level01.rdl", {1}}}));
    HogDocumentWindow* form = Host.Open(new HogDocumentWindow(Host, QString::fromStdString(doc)));
    CopySongs({{"game01.hmp", Hmp(7)}, {"game02.hmp", Hmp(8)}});

    ASSERT_TRUE(Paste(form));
    // A reference, so the checks after undo and redo below see the list as it is then.
    const auto& entries = form->Document().Archive.Entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->Name, "level01.rdl");
    EXPECT_EQ(entries[1]->Name, "game01.hmp");
    EXPECT_EQ(entries[2]->Name, "game02.hmp");
    // A pasted entry carries a RepFile, while one read from disk has it empty. The check after
    // undo relies on that difference.
    EXPECT_EQ(entries[1]->RepFile, "dummy");
    // Songs are counted apart from entries: level01.rdl is no song, so Songs[0] belongs to
    // Entries[1]. The length 7 shows that the pasted song is there and not the old one of 1
    // second.
    EXPECT_EQ(form->Document().Archive.Songs[0]->LengthSeconds, 7u);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("numHogRes"))->text(), QStringLiteral("3"));
    EXPECT_EQ(ResourceClipboard().Count(), 2u); // the clipboard keeps its copies

    // A step of the document's history: undone, the document is as read.
    EXPECT_EQ(form->History()->undoText(), QStringLiteral("Paste 2 songs"));
    form->History()->undo();
    EXPECT_FALSE(form->IsModified());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->Name, "game01.hmp");
    EXPECT_TRUE(entries[0]->RepFile.empty());
    EXPECT_FALSE(form->Document().Archive.Songs[0]->HasReplacement());
    form->History()->redo();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2]->Name, "game02.hmp");

    // Saved, the pasted songs are in the archive with their trailing zeros.
    form->SaveTo(QString::fromStdString(Dir.File("out.hog")));
    const HogArchive back = ReadHogArchive(Dir.File("out.hog"));
    // Saving adds 400 bytes behind the song data, so the entry is larger than what was pasted.
    EXPECT_EQ(back.Entries[1]->Size, Hmp(7).size() + 400);
}

TEST_F(DocumentPasteTest, APastedSongIsSavedFromTheHogManagerOutOfMemory)
{
    HogDocumentWindow* form = Host.Open(new HogDocumentWindow(Host, {}));
    CopySongs({{"game03.hmp", Hmp(4)}});
    ASSERT_TRUE(Paste(form));
    // The manager works on the document's own archive and reports changes through the callback, so
    // it must not outlive the form.
    HogManager manager(Host, {}, QStringLiteral("untitled"), form->Document().Archive,
                        [&] { form->Document().MarkModified(); },
                        HogManagerTarget::Document(&form->Document().Mission));
    manager.show();
    const std::string target = Dir.File("out.hmp");
    // The answer has to be scripted before ExportSelected runs, since the save prompt comes up
    // inside that call.
    Prompts.ExpectSave(QStringLiteral("Save resource"), QString::fromStdString(target));
    manager.ExportSelected();
    Prompts.Finish();
    // The exported song is exactly the bytes that were copied, without the zeros that saving a HOG
    // adds.
    EXPECT_EQ(zev::test::ReadBytes(target), Hmp(4));
}

TEST_F(DocumentPasteTest, CtrlVInAHogDocumentTakesSongsOnly)
{
    HogDocumentWindow* form = Host.Open(new HogDocumentWindow(Host, {}));
    // Qt delivers window shortcuts only in the active window, so the frame is activated and the
    // form focused before keys are sent.
    QApplication::setActiveWindow(&Host.Frame);
    form->setFocus();
    CopyImages();
    // No popup menu is opened here, so the shortcut itself has to respect the clipboard's kind.
    // With images on it the document must stay empty and unmodified.
    QTest::keyClick(form, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(form->PasteAction()->isEnabled());
    EXPECT_EQ(form->Document().EntryCount(), 0u);
    EXPECT_FALSE(form->IsModified());

    CopySongs({{"game02.hmp", Hmp(2)}});
    QTest::keyClick(form, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->Document().EntryCount(), 1u);
    EXPECT_TRUE(form->IsModified());
}

TEST_F(DocumentPasteTest, PasteFollowsTheClipboardsKind)
{
    HogDocumentWindow* hog = Host.Open(new HogDocumentWindow(Host, {}));
    PogDocumentWindow* pog = Host.Open(new PogDocumentWindow(Host, {}));
    PatchDocumentWindow* zev = Host.Open(new PatchDocumentWindow(Host, {}));
    // What fills the clipboard, and which of the three windows must then offer Paste.
    struct Case {
        const char* What;
        std::function<void()> Fill;
        bool Hog, Pog, Zev;
    };
    // The cases share one clipboard and run in order, so each copy must also push out the kind
    // before it. Otherwise a second window would stay enabled.
    const Case cases[] = {
        {"empty", [] { ClearResourceClipboard(); }, false, false, false},
        {"images", [this] { CopyImages(); }, false, true, false},
        {"sounds", [this] { CopySounds(); }, false, false, true},
        {"songs", [this] { CopySongs({{"game01.hmp", Hmp(1)}}); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Fill();
        // The first pair spells out its type so that the two bare braces after it can be converted
        // to the same one.
        for (auto [form, expected] : {std::pair<DocumentWindow*, bool>{hog, c.Hog}, {pog, c.Pog}, {zev, c.Zev}}) {
            form->PopupMenu1Popup();
            EXPECT_EQ(form->PasteAction()->isEnabled(), expected) << form->objectName().toStdString();
        }
    }
}

TEST_F(DocumentPasteTest, BitmapsGoIntoPogDocumentsAndPatchImageLists)
{
    PogDocumentWindow* pog = Host.Open(new PogDocumentWindow(Host, {}));
    PatchDocumentWindow* zev = Host.Open(new PatchDocumentWindow(Host, {}));
    CopyImages();
    ASSERT_TRUE(Paste(pog));
    ASSERT_TRUE(Paste(pog)); // the second paste replaces the first
    // Both pastes bring the same two bitmaps, so the count stays 2 and does not grow to 4.
    ASSERT_EQ(pog->Document().PogBitmaps.size(), 2u);
    // The key joins name and frame: "door" with frame 64 gives "door064".
    EXPECT_EQ(pog->Document().PogBitmaps[0]->Key(), "door064");
    EXPECT_TRUE(pog->IsModified());
    EXPECT_EQ(pog->findChild<QLabel*>(QStringLiteral("numPogRes"))->text(), QStringLiteral("2"));

    // A patch document's menu offers sounds only, but its Paste takes images into its image list.
    EXPECT_FALSE(Paste(zev));
    // Triggering a disabled action does nothing in Qt, so it is enabled by hand to reach the image
    // path behind the menu.
    zev->PasteAction()->setEnabled(true);
    zev->PasteAction()->trigger();
    EXPECT_EQ(zev->Images().size(), 2u);
    EXPECT_EQ(zev->findChild<QLabel*>(QStringLiteral("numZevRes"))->text(), QStringLiteral("2"));
}

TEST_F(DocumentPasteTest, SoundsArePastedAsPairsIntoPatchDocuments)
{
    PatchDocumentWindow* zev = Host.Open(new PatchDocumentWindow(Host, {}));
    CopySounds();
    ASSERT_TRUE(Paste(zev));
    ASSERT_TRUE(Paste(zev));
    // Lists 1 and 2 take the first and second half of each pair. The second paste replaces the
    // sound of the same name in both, so each list still holds one.
    ASSERT_EQ(zev->Document().PatchSounds[1].size(), 1u);
    ASSERT_EQ(zev->Document().PatchSounds[2].size(), 1u);
    EXPECT_EQ(zev->Document().PatchSounds[2][0]->Length, 6);
    EXPECT_TRUE(zev->IsModified());
    // The label counts the pair as one resource, although two lists hold a sound.
    EXPECT_EQ(zev->findChild<QLabel*>(QStringLiteral("numZevRes"))->text(), QStringLiteral("1"));
}

} // namespace
} // namespace zev::editor

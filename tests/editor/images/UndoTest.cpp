// Replace in the Image Manager as steps of the main PIG's history: undo, redo, the changed state,
// what a save writes, and every window on the history redrawing.
#include "ImageManagerFixture.h"
#include "core/images/BitmapCodec.h"
#include "core/images/ImageKit.h"
#include "core/images/PigRebuild.h"
#include "core/hog/DocumentPaste.h"
#include "core/images/PogFile.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/images/ImagePreview.h"
#include "editor/images/ImportBitmapDialog.h"

#include <QUndoStack>

#include <functional>
#include <map>

namespace zev::editor::test {
namespace {

class ImageUndoTest : public ImageManagerTest {
protected:
    void SetUp() override
    {
        LoadFixturePig();
        OriginalFile = zev::test::ReadBytes(Pig.PigPath);
        Form = OpenWithHistory();
    }
    std::unique_ptr<ImageManager> OpenWithHistory()
    {
        auto form = Open();
        form->SetHistory({&History, DefaultHistoryLimit}, [this] { return Pig.Source(); });
        return form;
    }
    // A 64 x 64 picture of one colour of the game palette, replacing `name` in `form`.
    void Replace(ImageManager& form, const char* name, std::uint8_t colour)
    {
        static const GamePaletteData fallback(FallbackPalette());
        KitPicture p;
        p.Width = p.Height = 64;
        p.Pixels.assign(64 * 64, colour);
        std::copy(fallback.RgbTable().begin(), fallback.RgbTable().end(), p.Palette.begin());
        p.PaletteSize = 256;
        const std::string path = Dir.File(std::string(name) + "-" + std::to_string(colour) + ".png");
        WriteGraphicFile(path, p);
        SelectIn(form, name);
        WhenModal<ImportBitmapDialog>([](ImportBitmapDialog& f) { Click(f, "okButton"); });
        Prompts.ExpectOpen(QStringLiteral("Replace image with:"), QString::fromStdString(path));
        Click(form, "replaceButton");
    }
    static void SelectIn(ImageManager& form, const char* name)
    {
        auto* list = form.findChild<TabStopList*>(QStringLiteral("imageList"));
        int row = -1;
        // The "Show:" item of its category.
        for (int item = 0; item < ImageManager::ShowItems && row < 0; ++item) {
            if (item == ImageManager::HoardItem)
                continue;
            form.findChild<QAbstractButton*>(QStringLiteral("showButton%1").arg(item))->click();
            for (int r = 0; r < list->count(); ++r)
                if (list->RowText(r).split(QLatin1Char('\t')).value(2) == QLatin1String(name))
                    row = r;
        }
        ASSERT_GE(row, 0) << name;
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    zev::test::Bytes Pixels(const Texture& t) const { return DecodeToRaw(Pig.Source(), t, Palette()); }
    std::uint8_t Middle(const Texture& t) const { return Pixels(t)[32 * 64 + 32]; }
    void Save(const std::string& name)
    {
        PrepareForRewrite(History);
        RebuildMainPig(Pig, Dir.File(name));
        History.setClean();
    }
    std::uint8_t Shown(ImageManager& form) const
    {
        return static_cast<std::uint8_t>(form.findChild<ImagePreview*>(QStringLiteral("preview"))->Image().pixelIndex(32, 32));
    }

    QUndoStack History;
    zev::test::Bytes OriginalFile;
};

TEST_F(ImageUndoTest, ReplaceUndoesToTheRecordAsReadAndRedoesToTheImport)
{
    const Texture before = *Record("rock021");
    const std::uint8_t oldMiddle = Middle(before);
    Replace(*Form, "rock021", 7);
    EXPECT_EQ(History.undoText(), QStringLiteral("Replace rock021"));
    EXPECT_FALSE(Changed); // the history, not the flag, says the PIG changed
    EXPECT_FALSE(History.isClean());
    EXPECT_EQ(Middle(*Record("rock021")), 7);
    EXPECT_TRUE(Record("rock021")->IsReplaced());

    History.undo();
    EXPECT_TRUE(History.isClean());
    const Texture& undone = *Record("rock021");
    EXPECT_EQ(undone.HeaderBytes(), before.HeaderBytes());
    EXPECT_FALSE(undone.IsReplaced()); // back to its place in the file, not a copy of it
    EXPECT_EQ(Middle(undone), oldMiddle);
    EXPECT_FALSE(List()->RowText(RowOf("rock021")).endsWith(QStringLiteral("\tR")));

    History.redo();
    EXPECT_FALSE(History.isClean());
    EXPECT_EQ(Middle(*Record("rock021")), 7);
    EXPECT_TRUE(List()->RowText(RowOf("rock021")).endsWith(QStringLiteral("\tR")));
}

// Saving between the steps moves every bitmap in the file; the history must still go both ways, and
// undoing everything writes the file as it was read.
TEST_F(ImageUndoTest, AfterSavesUndoAndRedoStillWriteTheRightBytes)
{
    const std::uint8_t door = Middle(*Record("door01"));
    Replace(*Form, "rock021", 7);
    Replace(*Form, "door01", 9);
    Form.reset(); // as the main window saves: with the modal manager closed
    Save("one.pig");
    EXPECT_TRUE(History.isClean());
    History.undo();
    EXPECT_FALSE(History.isClean());
    EXPECT_EQ(Middle(*Record("door01")), door);
    History.undo();
    Save("two.pig");
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("two.pig")), OriginalFile);
    History.redo();
    History.redo();
    EXPECT_FALSE(History.isClean());
    Save("three.pig");
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("three.pig")), zev::test::ReadBytes(Dir.File("one.pig")));
    // Back to the first save's state by the history alone.
    History.undo();
    History.undo();
    History.redo();
    History.redo();
    Save("four.pig");
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("four.pig")), zev::test::ReadBytes(Dir.File("one.pig")));
}

TEST_F(ImageUndoTest, TwoManagersOnTheMainPigBothShowTheUndoneBitmap)
{
    auto second = OpenWithHistory();
    const std::uint8_t oldMiddle = Middle(*Record("rock021"));
    Replace(*Form, "rock021", 7);
    SelectIn(*second, "rock021");
    ASSERT_EQ(Shown(*second), 7);
    History.undo();
    for (ImageManager* form : {Form.get(), second.get()}) {
        EXPECT_EQ(Shown(*form), oldMiddle);
        auto* list = form->findChild<TabStopList*>(QStringLiteral("imageList"));
        EXPECT_FALSE(list->currentItem()->text().endsWith(QStringLiteral("\tR")));
    }
}

// Replace three bitmaps, undo two, save: the saved PIG holds the first replacement and nothing else.
TEST_F(ImageUndoTest, ThreeReplacedTwoUndoneSavesOnlyTheFirst)
{
    const std::uint8_t door = Middle(*Record("door01"));
    const std::uint8_t pwr = Middle(*Record("pwr01"));
    Replace(*Form, "rock021", 7);
    Replace(*Form, "door01", 9);
    Replace(*Form, "pwr01", 11);
    History.undo();
    History.undo();
    EXPECT_EQ(History.redoText(), QStringLiteral("Replace door01"));
    Save("saved.pig");
    const PigContents saved = ReadPigFile(Dir.File("saved.pig"));
    const BitmapSource source(Dir.File("saved.pig"), saved.DataStart);
    std::map<std::string, std::uint8_t> middles;
    for (const auto& t : saved.Bitmaps)
        if (t->frame == 0 && t->Width == 64 && t->Height == 64) // the middle pixel of a 64 x 64 one
            middles[t->Name] = DecodeToRaw(source, *t, Palette())[32 * 64 + 32];
    EXPECT_EQ(middles["rock021"], 7);
    EXPECT_EQ(middles["door01"], door);
    EXPECT_EQ(middles["pwr01"], pwr);
    // Undoing the first one too writes the file as it was read.
    History.undo();
    EXPECT_FALSE(History.isClean());
    Save("undone.pig");
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("undone.pig")), OriginalFile);
}

// Revert to saved: offered only on a replaced bitmap; it brings back the record the PIG on disk
// holds (the "R" goes) as a step, which undo takes back.
TEST_F(ImageUndoTest, RevertToSavedBringsBackTheBitmapOnDiskAsAStep)
{
    const Texture before = *Record("rock021");
    const std::uint8_t oldMiddle = Middle(before);
    SelectIn(*Form, "rock021");
    EXPECT_FALSE(Form->findChild<QAction*>(QStringLiteral("revertItem"))->isEnabled());
    Replace(*Form, "rock021", 7);
    EXPECT_TRUE(Form->findChild<QAction*>(QStringLiteral("revertItem"))->isEnabled());
    EXPECT_TRUE(Form->findChild<QAction*>(QStringLiteral("revertPopupItem"))->isEnabled());
    Form->findChild<QAction*>(QStringLiteral("revertItem"))->trigger();
    EXPECT_EQ(History.undoText(), QStringLiteral("Revert rock021"));
    const Texture& reverted = *Record("rock021");
    EXPECT_FALSE(reverted.IsReplaced());
    EXPECT_EQ(reverted.HeaderBytes(), before.HeaderBytes());
    EXPECT_EQ(Middle(reverted), oldMiddle);
    EXPECT_FALSE(List()->RowText(RowOf("rock021")).endsWith(QStringLiteral("\tR")));
    EXPECT_FALSE(Form->findChild<QAction*>(QStringLiteral("revertItem"))->isEnabled());
    EXPECT_FALSE(History.isClean()); // two steps from the saved state, though equal to it
    History.undo();
    EXPECT_EQ(Middle(*Record("rock021")), 7);
    EXPECT_TRUE(List()->RowText(RowOf("rock021")).endsWith(QStringLiteral("\tR")));
    History.redo();
    Form.reset();
    Save("reverted.pig");
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("reverted.pig")), OriginalFile);
}

// Delete in a POG-like document as a step: undo puts every record back where it stood, an animation
// with all its frames; redo takes them out again.
class ImageDocumentUndo : public ImageManagerTest {};

TEST_F(ImageDocumentUndo, DeleteUndoesToTheSameRecordsInTheSameOrder)
{
    struct Case {
        const char* Name;
        int ShowItem;
        std::size_t Removed;
    };
    const Case cases[] = {{"door01", 4, 1}, {"key01", 0, 5}};
    LoadFixturePig();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset();
        Document.clear();
        MakeDocument({"door01", "rock021", "key01"});
        std::vector<const Texture*> order;
        for (const auto& t : Document)
            order.push_back(t.get());
        QUndoStack history;
        Form = Open(true);
        Form->SetHistory({&history, DefaultHistoryLimit});
        Show(c.ShowItem);
        Select({RowOf(c.Name)});
        Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 1 resource?"), PromptAnswer::Yes);
        Form->DeleteSelected();
        EXPECT_EQ(history.undoText(), QStringLiteral("Delete ") + QLatin1String(c.Name));
        EXPECT_EQ(Document.size(), order.size() - c.Removed);
        EXPECT_EQ(RowOf(c.Name), -1);
        EXPECT_FALSE(history.isClean());
        history.undo();
        std::vector<const Texture*> back;
        for (const auto& t : Document)
            back.push_back(t.get());
        EXPECT_EQ(back, order);
        EXPECT_GE(RowOf(c.Name), 0);
        EXPECT_TRUE(history.isClean());
        history.redo();
        EXPECT_EQ(Document.size(), order.size() - c.Removed);
        EXPECT_EQ(RowOf(c.Name), -1);
        EXPECT_FALSE(Changed); // the history says the document changed
        Form.reset(); // before the history that it watches goes
    }
}

// A POG document's Delete and Paste in its Image Manager: saved with the step done, then undone
// and saved again, the file is the one read, byte for byte; redone, it is the first save's.
TEST_F(ImageDocumentUndo, APogSavedAfterAnUndoneEditIsTheFileAsRead)
{
    LoadFixturePig();
    PogDocument made;
    TextureList copies;
    for (const char* name : {"door01", "rock021", "key01"})
        for (const auto& t : Pig.PigList)
            if (t->Name == name)
                copies.push_back(Texture::CreateCopy(*t, Pig.Source()));
    PasteDocumentBitmaps(made.PogBitmaps, std::move(copies), &Pig.PigList);
    const std::string path = Dir.File("doc.pog");
    SavePogDocument(made, path, false);
    const zev::test::Bytes original = zev::test::ReadBytes(path);
    struct Case {
        const char* What;
        QString Step;
        std::function<void(ImageManager&)> Do;
    };
    const Case cases[] = {
        {"delete an animation", QStringLiteral("Delete key01"),
         [this](ImageManager& f) {
             Show(0);
             Select({RowOf("key01")});
             Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 1 resource?"), PromptAnswer::Yes);
             f.DeleteSelected();
         }},
        {"paste over one and a new one", QStringLiteral("Paste 2 bitmaps"),
         [this](ImageManager& f) {
             std::vector<const Texture*> copied;
             for (const auto& t : Pig.PigList)
                 if (t->Name == "door01" || t->Name == "pwr01")
                     copied.push_back(t.get());
             ResourceClipboard().CopyImages(copied, Pig.Source());
             f.PasteResources();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PogDocument doc;
        doc.SetFileName(path);
        ASSERT_TRUE(LoadPogDocument(doc, Pig.PigList));
        QUndoStack history;
        static const TextureList noPig;
        Form = std::make_unique<ImageManager>(Host, QString::fromStdString(path), ImageSource{&doc.PogBitmaps, doc.Source()},
                                              std::nullopt, Pig.PigList, [this] { Changed = true; }, ManagedFile::Document);
        Form->show();
        Form->SetHistory({&history, DefaultHistoryLimit}, [&doc] { return doc.Source(); });
        c.Do(*Form);
        EXPECT_EQ(history.undoText(), c.Step);
        EXPECT_FALSE(history.isClean());
        const std::string done = Dir.File("done" + std::to_string(++n) + ".pog");
        PrepareForRewrite(history);
        SavePogDocument(doc, done, false);
        history.setClean();
        const zev::test::Bytes doneBytes = zev::test::ReadBytes(done);
        EXPECT_NE(doneBytes, original);
        history.undo();
        EXPECT_FALSE(history.isClean());
        PrepareForRewrite(history);
        SavePogDocument(doc, Dir.File("undone.pog"), false);
        EXPECT_EQ(zev::test::ReadBytes(Dir.File("undone.pog")), original);
        history.redo();
        PrepareForRewrite(history);
        SavePogDocument(doc, Dir.File("redone.pog"), false);
        EXPECT_EQ(zev::test::ReadBytes(Dir.File("redone.pog")), doneBytes);
        EXPECT_FALSE(Changed); // the history, not the flag
        Form.reset();
    }
    ResourceClipboard().Clear();
}

// Paste into the main PIG: a bitmap of a name it has takes its place; undone, the saved PIG is the
// file as read.
TEST_F(ImageUndoTest, PasteIntoTheMainPigUndoesToTheFileAsRead)
{
    PogDocument other;
    for (const auto& t : Pig.PigList)
        if (t->Name == "door01")
            other.PogBitmaps.push_back(Texture::CreateCopy(*t, Pig.Source()));
    ASSERT_EQ(other.PogBitmaps.size(), 1u);
    other.PogBitmaps[0]->Data->assign(other.PogBitmaps[0]->Data->size(), 5);
    const std::vector<const Texture*> copied = {other.PogBitmaps[0].get()};
    ResourceClipboard().CopyImages(copied, BitmapSource());
    const Texture* before = Record("door01");
    Form->PasteResources();
    EXPECT_EQ(History.undoText(), QStringLiteral("Paste door01"));
    EXPECT_NE(Record("door01"), before);
    EXPECT_EQ(Middle(*Record("door01")), 5);
    History.undo();
    EXPECT_EQ(Record("door01"), before);
    EXPECT_TRUE(History.isClean());
    Form.reset();
    Save("undone.pig");
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("undone.pig")), OriginalFile);
    History.redo();
    EXPECT_EQ(Middle(*Record("door01")), 5);
    ResourceClipboard().Clear();
}

} // namespace
} // namespace zev::editor::test

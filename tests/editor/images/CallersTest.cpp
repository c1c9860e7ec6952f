// The Image Manager as a user reaches it: from the main window on game files, and from a POG
// document, through to the files saved afterwards.
#include "core/images/BitmapCodec.h"
#include "core/images/ImageKit.h"
#include "core/images/PigFile.h"
#include "core/images/PogFile.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/documents/DocumentCommands.h"
#include "editor/documents/PogDocumentWindow.h"
#include "editor/images/ImportBitmapDialog.h"
#include "editor/images/ImageManager.h"
#include "editor/platform/TabStopList.h"

#include "editor/shell/MainWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace zev::editor::test {
namespace {

// Runs `act` on the next modal window of type T.
template <class T> void WhenModal(std::function<void(T&)> act)
{
    // `act` is copied into the timer because it runs after this function has returned. Call this
    // before the action that opens the window: that action blocks, and the timer fires in the
    // window's event loop. Whatever `act` itself captures by reference must live until then.
    QTimer::singleShot(0, [act] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) {
            // Reported without stopping the test, and `act` is left out, since there is no window
            // of the wanted type to hand to it.
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
            return;
        }
        act(*w);
    });
}

template <class T> T* Child(QWidget& w, const char* name) { return w.findChild<T*>(QString::fromLatin1(name)); }

// A row's text is its columns joined by tabs, with the name in the third. Rows with fewer columns
// are passed over, the first match wins, and -1 means that no row has the name.
int RowNamed(TabStopList& list, const QString& name)
{
    for (int i = 0; i < list.count(); ++i) {
        const QStringList cols = list.RowText(i).split(QLatin1Char('\t'));
        if (cols.size() > 2 && cols[2] == name)
            return i;
    }
    return -1;
}

// Gives the first record of that name, or null. The pointer belongs to the list and is good only
// as long as the list keeps the record.
const Texture* Find(const TextureList& list, const std::string& name)
{
    for (const auto& t : list)
        if (t->Name == name)
            return t.get();
    return nullptr;
}

// The parameter picks the data: each test of this class runs once on generated sample files and
// once on the demo files.
class ImageManagerCallers : public MainWindowTest, public testing::WithParamInterface<bool> {
protected:
    // The game folder: the sample data (false) or copies of the demo files (true); false when absent.
    bool MakeGame(bool demo)
    {
        // The descriptions are compiled and written into the program folder before Start, so that
        // the main window finds them when it comes up.
        zev::test::WriteBytes(Dir.File("program/zev2.dat"),
                              SerialiseDescriptionData(CompileDescriptionText(ZEV_FIXTURES_DIR "/../../data/descriptions")));
        if (demo) {
            if (!CopyDemoFiles(GameDir()))
                return false;
        } else if (zev::test::RunProgram({ZEV_TOOL_PATH, "sample", GameDir()}).Status != 0) {
            // Recorded as a failure as well as returning false: the caller then skips, but a test
            // with a failure is reported as failed, not as skipped.
            ADD_FAILURE() << "zevtool sample failed";
            return false;
        }
        // The settings name the HOG file to open, so they too have to be written before Start.
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        Start();
        return true;
    }
};

TEST_P(ImageManagerCallers, ABitmapReplacedInTheManagerIsInTheSavedMainPig)
{
    const bool demo = GetParam();
    if (!MakeGame(demo))
        GTEST_SKIP() << "real game data not found; real-data test skipped";
    // Leftovers from an earlier test in the same process must not play a part here.
    ClearResourceClipboard();
    const QString target = demo ? QStringLiteral("rock021") : QStringLiteral("rock01");

    // A picture larger than the bitmap, in colours of the game palette.
    KitPicture picture;
    picture.Width = 320;
    picture.Height = 200;
    // The value changes every 3 pixels across and by 7 from row to row, so a piece cut from the
    // wrong place does not match. Taking it modulo 250 keeps every index below 250.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            picture.Pixels.push_back(static_cast<std::uint8_t>((x / 3 + y * 7) % 250));
    // The picture carries the game's own colours, so importing it needs no approximation and the
    // result can be compared exactly.
    const Rgb8Table& GameRgbTable = Form->GamePalette().RgbTable();
    std::copy(GameRgbTable.begin(), GameRgbTable.end(), picture.Palette.begin());
    picture.PaletteSize = 256;
    const std::string png = Dir.File("new.png");
    WriteGraphicFile(png, picture);

    bool opened = false;
    // Queued now, run by the tool button's click further down, which returns only after the OK at
    // the end of this lambda.
    WhenModal<ImageManager>([&](ImageManager& m) {
        opened = true;
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Image Manager - ") + QString::fromStdString(Form->Files().Pig.PigPath));
        // The sample data has a hoard file: its item is not covered.
        EXPECT_EQ(Child<QRadioButton>(m, "hoardCover")->isVisible(), demo);
        Child<QRadioButton>(m, "showButton4")->click(); // Walls/Doors
        auto& list = *Child<TabStopList>(m, "imageList");
        const int door = RowNamed(list, QStringLiteral("door01"));
        ASSERT_GE(door, 0);
        list.setCurrentRow(door, QItemSelectionModel::ClearAndSelect);
        EXPECT_TRUE(list.RowText(door).split(QLatin1Char('\t'))[5] == QStringLiteral("A"));
        // FrameCount follows the current row, so it is read before the selection moves on to the
        // target bitmap.
        EXPECT_GT(m.FrameCount, 1); // the door animates
        const int row = RowNamed(list, target);
        ASSERT_GE(row, 0);
        list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        // The import dialog opens inside the replace button's click, after the file prompt, so
        // both its answer and the prompt's are prepared before that click.
        WhenModal<ImportBitmapDialog>([](ImportBitmapDialog& f) {
            // This click turns stretching off. The comparison at the end needs a piece cut out at
            // its own size, one picture pixel for each bitmap pixel.
            Child<QPushButton>(f, "stretchButton")->click();
            Child<QSpinBox>(f, "xOffsetSpin")->setValue(10);
            Child<QSpinBox>(f, "yOffsetSpin")->setValue(5);
            Child<QPushButton>(f, "okButton")->click();
        });
        Prompts.ExpectOpen(QStringLiteral("Replace image with:"), QString::fromStdString(png));
        Child<QPushButton>(m, "replaceButton")->click();
        // The row's last column marks the bitmap as replaced.
        EXPECT_TRUE(list.RowText(row).endsWith(QStringLiteral("\tR")));
        Child<QPushButton>(m, "okButton")->click();
    });
    ToolButton("imageManager")->click();
    ASSERT_TRUE(opened);
    // The manager's OK changes only the PIG held in memory; the file is written by the save
    // command that follows.
    EXPECT_TRUE(Form->PigChanged());

    const std::string saved = Dir.File("game/saved.pig");
    Prompts.ExpectSave(QStringLiteral("Save main PIG file"), QString::fromStdString(saved));
    Command("saveMainPigFileAs")->trigger();
    EXPECT_FALSE(Form->PigChanged());

    // Read back from the saved file, so that the writer is tested and not the list in memory.
    const PigContents pig = ReadPigFile(saved);
    const Texture* t = Find(pig.Bitmaps, target.toStdString());
    ASSERT_NE(t, nullptr);
    // The reader leaves the pixels in the file, which is why decoding below needs a source made of
    // the path and the start of the data.
    EXPECT_FALSE(t->Data.has_value());
    const Bytes pixels = DecodeToRaw(BitmapSource(saved, pig.DataStart), *t, Form->GamePalette());
    // The piece at (10, 5), colour for colour (the palette repeats a few colours).
    for (unsigned y = 0; y < t->Height; ++y)
        for (unsigned x = 0; x < t->Width; ++x) {
            // For the bitmap's corner this is index 5 * 320 + 10 = 1610, the picture's pixel (10,
            // 5), with the value (10 / 3 + 5 * 7) % 250 = 38.
            const std::uint8_t want = picture.Pixels[(5 + y) * 320 + 10 + x];
            const std::uint8_t got = pixels[y * t->Width + x];
            // Colours are compared, not indices: two indices with the same red, green and blue are
            // equally right.
            for (unsigned c = 0; c < 3; ++c)
                ASSERT_EQ(GameRgbTable[3u * got + c], GameRgbTable[3u * want + c]) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(SampleAndDemo, ImageManagerCallers, testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Demo" : "Sample"; });

TEST_F(MainWindowTest, APogDocumentPastesDeletesInTheManagerAndSavesWhatIsLeft)
{
    zev::test::WriteBytes(Dir.File("program/zev2.dat"),
                          SerialiseDescriptionData(CompileDescriptionText(ZEV_FIXTURES_DIR "/../../data/descriptions")));
    ASSERT_EQ(zev::test::RunProgram({ZEV_TOOL_PATH, "sample", GameDir()}).Status, 0);
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    const TextureList& pig = Form->Files().Pig.PigList;
    // Two bitmaps from different categories, so that the manager can later show and delete one
    // without touching the other.
    const std::vector<const Texture*> two = {Find(pig, "laser"), Find(pig, "ceil014")};
    ASSERT_NE(two[0], nullptr);
    ASSERT_NE(two[1], nullptr);
    // The source goes along with the records because their pixels may still lie in the PIG file.
    ResourceClipboard().CopyImages(two, Form->Files().Pig.Source());

    Command("newPogFile")->trigger();
    auto* doc = qobject_cast<PogDocumentWindow*>(ActiveDocument(*Form, PogKind));
    ASSERT_NE(doc, nullptr);
    doc->PasteResources();
    EXPECT_EQ(Child<QLabel>(*doc, "numPogRes")->text(), QStringLiteral("2"));

    WhenModal<ImageManager>([&](ImageManager& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Image Manager - untitled"));
        // The category hides laser, so the list has one row, and deleting takes exactly that
        // bitmap.
        Child<QRadioButton>(m, "showButton3")->click(); // Floors/Ceilings: ceil014
        ASSERT_EQ(Child<TabStopList>(m, "imageList")->count(), 1);
        Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 1 resource?"), PromptAnswer::Yes);
        Child<QAction>(m, "deleteItem")->trigger();
        EXPECT_EQ(Child<TabStopList>(m, "imageList")->count(), 0);
        // Accepting carries the deletion into the document, whose count drops from 2 to 1 below.
        m.accept();
    });
    Child<QToolButton>(*doc, "imageManagerButton")->click();
    EXPECT_EQ(Child<QLabel>(*doc, "numPogRes")->text(), QStringLiteral("1"));
    EXPECT_TRUE(doc->IsModified());

    const std::string saved = Dir.File("mine.pog");
    Prompts.ExpectSave(QStringLiteral("Save POG file"), QString::fromStdString(saved));
    Command("savePogFileAs")->trigger();
    EXPECT_FALSE(doc->IsModified());

    PogDocument reopened;
    reopened.SetFileName(saved);
    // A POG is loaded against a PIG's list, so the same list is given as when the bitmaps were
    // copied.
    ASSERT_TRUE(LoadPogDocument(reopened, pig));
    ASSERT_EQ(reopened.PogBitmaps.size(), 1u);
    EXPECT_EQ(reopened.PogBitmaps[0]->Name, "laser");
    // Empties the clipboard again so that the copied images do not reach the next test.
    ClearResourceClipboard();
}

} // namespace
} // namespace zev::editor::test

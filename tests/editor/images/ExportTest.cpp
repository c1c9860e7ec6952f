/*
 * Saves, drags and exports pictures out of the Image Manager and checks the files that result.
 * Before each test the fixture makes an empty output folder, loads a small PIG and opens the
 * manager on it. A test then queues its answer to the format dialog, scripts the file prompts and
 * only then clicks, because the click blocks until all of them are answered. The written files are
 * read back and compared with the pixels decoded straight from the PIG. GIF files are also walked
 * block by block here, so that frames, delays and looping are counted without the program's own
 * decoder.
 */
#include "ImageManagerFixture.h"

#include "core/gif/GifReader.h"
#include "core/images/BitmapCodec.h"
#include "core/images/BmpFile.h"
#include "core/images/ImageKit.h"
#include "editor/images/ExportFormatDialog.h"
#include "editor/platform/DragTestSupport.h"
#include "editor/ModalWindows.h"
#include "editor/platform/ScreenFit.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>

#include <filesystem>
#include <set>

namespace zev::editor::test {
namespace {

namespace fs = std::filesystem;

// The images of a GIF file and the delay of each, read block by block.
struct GifFrames {
    // Counts image blocks, so a still picture gives 1 and an animation its number of frames.
    int Images = 0;
    // One entry for each graphic control block, in hundredths of a second.
    std::vector<int> Delays;
    // Set by the presence of an application extension, the kind of block that carries the loop
    // count; its contents are not looked at.
    bool Loops = false;
};

// Steps from block to block without decoding any pixels. A file too short for a header gives an
// empty result, which the tests see as 0 images.
GifFrames ReadGifFrames(const std::string& path)
{
    const zev::test::Bytes b = zev::test::ReadBytes(path);
    GifFrames out;
    // The signature takes 6 bytes and the logical screen descriptor 7, so the first thing that may
    // vary begins at 13.
    std::size_t p = 13;
    if (b.size() < p)
        return out;
    // The top bit tells that a global colour table follows. Its low three bits n give 2^(n+1)
    // colours of 3 bytes: n = 7 makes 3 << 8 = 768 bytes to step over.
    if (b[10] & 0x80)
        p += 3u << ((b[10] & 7) + 1);
    // Data comes in pieces, each a length byte and that many bytes, until a length of 0. The step
    // after the loop passes that closing zero, leaving p at the next block.
    auto skipSubBlocks = [&] {
        while (p < b.size() && b[p] != 0)
            p += b[p] + 1u;
        ++p;
    };
    // 0x3B is the trailer that ends a GIF.
    while (p < b.size() && b[p] != 0x3B) {
        if (b[p] == 0x21) {
            const std::uint8_t label = b[p + 1];
            // After the introducer, the label, a size byte and a flags byte comes the delay, low
            // byte first: 25 is stored as 25, 0.
            if (label == 0xF9)
                out.Delays.push_back(b[p + 4] | (b[p + 5] << 8));
            if (label == 0xFF)
                out.Loops = true;
            // Past the introducer and the label, an extension is nothing but sub-blocks, so the
            // same skipping serves every kind, known or not.
            p += 2;
            skipSubBlocks();
        } else if (b[p] == 0x2C) {
            ++out.Images;
            // The image descriptor is 10 bytes long and its last byte holds the flags. A local
            // colour table, if they announce one, comes before the image data.
            const std::uint8_t flags = b[p + 9];
            p += 10;
            if (flags & 0x80)
                p += 3u << ((flags & 7) + 1);
            ++p; // code size
            skipSubBlocks();
        } else {
            // The length of an unknown block cannot be told, so the walk ends here with what it
            // has counted so far.
            ADD_FAILURE() << "unexpected block " << int(b[p]) << " at " << p;
            break;
        }
    }
    return out;
}

// Indices of a written picture, rows from the top, whatever its format.
zev::test::Bytes PixelsOf(const GamePaletteData& game, const std::string& path)
{
    const std::string ext = fs::path(path).extension().string();
    if (ext == ".bmp") {
        const auto dib = DescDibFromFile(path, game);
        // A file that cannot be read gives no pixels, and the comparison with the expected ones
        // then fails.
        if (!dib)
            return {};
        zev::test::Bytes out;
        for (unsigned y = 0; y < dib->Height(); ++y) {
            // Cut at the width, because the rows of a bitmap in memory can be padded beyond it.
            const auto row = dib->TopRow(y);
            out.insert(out.end(), row.begin(), row.begin() + dib->Width());
        }
        return out;
    }
    // For an animation, the tests compare this with the first frame.
    if (ext == ".gif")
        return DecodeGif(zev::test::ReadBytes(path)).Picture.Pixels;
    return ReadGraphicFile(path).Pixels;
}

// Adds to the manager fixture an output folder, a loaded PIG and the answers to the format dialog.
class ExportTest : public ImageManagerTest {
protected:
    // Answers "Select Image Format" with a format radio (and more choices) and OK.
    static void ChooseFormat(const char* radio, std::function<void(ExportFormatDialog&)> more = {})
    {
        // Both are captured by value, as the lambda runs later, when the save button has opened
        // the dialog.
        WhenModal<ExportFormatDialog>([radio, more](ExportFormatDialog& f) {
            // The format comes first: choosing one switches the other choices on or off, so `more`
            // has to work on the state that belongs to it.
            f.findChild<QRadioButton*>(QString::fromLatin1(radio))->click();
            if (more)
                more(f);
            Click(f, "okButton");
        });
    }
    // The expected pixels, decoded straight from the PIG. Frame 0 is a still bitmap; the frames of
    // an animation are numbered from 64 on.
    zev::test::Bytes Pixels(const char* name, int frame) const
    {
        return DecodeToRaw(Pig.Source(), *Record(name, frame), Palette());
    }
    std::string Out(const std::string& name) const { return Dir.File("out/" + name); }
    void SetUp() override
    {
        fs::create_directories(Dir.File("out"));
        // The PIG has to be loaded before the manager opens on it.
        LoadFixturePig();
        Form = Open();
    }
    void Save() { Click(*Form, "saveButton"); }
};

TEST_F(ExportTest, TheProposedNameFollowsTheRowAndTheFormat)
{
    const struct {
        int Item;
        const char* Bitmap;
        int FrameRow; // 0: the normal row
        const char* Radio;
        const char* Title;
        // A frame's name has a base of five characters at most, then "_" and a number of two
        // digits: effect3 becomes effe3_03. A GIF of the whole animation keeps its full name,
        // while BMP, which needs a file for each frame, proposes the name of the first, effe3_01.
        const char* Name;
    } cases[] = {
        {4, "door01", 0, "gifButton", "Save GIF image", "door01.gif"},
        {8, "effect3", 3, "gifButton", "Save GIF image", "effe3_03.gif"},
        {8, "effect3", 0, "gifButton", "Save GIF image", "effect3.gif"},
        {8, "effect3", 0, "bmpButton", "Save BMP image", "effe3_01.bmp"},
        {0, "key01", 1, "pngButton", "Save PNG image", "key01_01.png"},
        {4, "rock021", 0, "tgaButton", "Save TGA image", "rock021.tga"},
        {4, "rock021", 0, "pcxButton", "Save PCX image", "rock021.pcx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Another category is shown in between, so that a case does not lean on the expanded rows
        // or the selection of the one before.
        Show(0);
        Show(c.Item);
        int row = RowOf(c.Bitmap);
        ASSERT_GE(row, 0);
        if (c.FrameRow) {
            Select({row});
            Click(*Form, "expandButton");
            // The frame rows follow directly below their animation, so row + 3 is its third frame.
            row += c.FrameRow;
        }
        Select({row});
        ChooseFormat(c.Radio);
        // No file name is given, which cancels the dialog: only what it proposes matters here, and
        // the folder must still be empty at the end.
        Prompts.ExpectSave(QString::fromLatin1(c.Title), std::nullopt);
        Save();
        ASSERT_FALSE(Prompts.Shown().empty());
        const FileDialog& d = Prompts.Shown().back().Dialog;
        EXPECT_EQ(d.FileName, QString::fromLatin1(c.Name));
        // The second word of the title, "GIF" in "Save GIF image", also builds the expected filter
        // "GIF Images|*.gif".
        const QString fmt = QString::fromLatin1(c.Title).section(QLatin1Char(' '), 1, 1);
        EXPECT_EQ(d.Filter, fmt + QStringLiteral(" Images|*.") + fmt.toLower());
        EXPECT_EQ(d.Name, QStringLiteral("SaveImgDlg"));
    }
    EXPECT_TRUE(zev::test::ListDir(Dir.File("out")).empty());
}

TEST_F(ExportTest, DraggedRowsArriveAsTheFilesSaveProposes)
{
    const struct {
        int Item;
        const char* Bitmap;
        const char* File;
        int Images; // in the GIF
    } cases[] = {
        {4, "door01", "door01.gif", 1},
        {0, "key01", "key01.gif", 5},     // an animation: one looping GIF
        {2, "cockpit", "cockpit.bmp", 0}, // too large for GIF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        Show(0);
        Show(c.Item);
        Select({RowOf(c.Bitmap)});
        // Asking for the drag data is what produces the files, so no drop is needed to look at
        // them.
        const auto data = DragDataOf(*List());
        ASSERT_TRUE(data);
        ASSERT_EQ(data->urls().size(), 1);
        const std::string path = data->urls().front().toLocalFile().toStdString();
        EXPECT_EQ(fs::path(path).filename(), c.File);
        // An animation is compared by its first frame, number 64, and a still bitmap by frame 0.
        EXPECT_EQ(PixelsOf(Palette(), path), Pixels(c.Bitmap, c.Images > 1 ? 64 : 0));
        // A count of 0 marks a file that is no GIF, which the block reader could not walk.
        if (c.Images) {
            EXPECT_EQ(ReadGifFrames(path).Images, c.Images);
        }
    }
    EXPECT_TRUE(zev::test::ListDir(Dir.File("out")).empty()); // nothing asked, nothing saved elsewhere
}

TEST_F(ExportTest, AnAnimationAsBmpAsksAndWritesOneFilePerFrame)
{
    // The question offers Yes and Cancel; Cancel writes nothing.
    ChooseFormat("bmpButton");
    // The question comes only after a file name has been chosen, so the two prompts are scripted
    // in that order.
    Prompts.ExpectSave(QStringLiteral("Save BMP image"), QString::fromStdString(Out("robot_01.bmp")))
        .ExpectMessage(MessageKind::Confirmation, QStringLiteral("Please confirm saving all animation frames\rof this image."),
                       PromptAnswer::Cancel);
    Save();
    EXPECT_EQ(Prompts.Shown().back().Buttons, PromptButtons::YesCancel);
    EXPECT_TRUE(zev::test::ListDir(Dir.File("out")).empty());

    // A chosen name with "_" as its sixth character keeps its five-letter base.
    ChooseFormat("bmpButton");
    Prompts.ExpectSave(QStringLiteral("Save BMP image"), QString::fromStdString(Out("robot_01.bmp")))
        .ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes);
    Save();
    EXPECT_EQ(zev::test::ListDir(Dir.File("out")),
              (std::vector<std::string>{"robot_01.bmp", "robot_02.bmp", "robot_03.bmp", "robot_04.bmp", "robot_05.bmp"}));
    // Files count from 1 and frames from 64, so robot_03.bmp must hold frame 66.
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(PixelsOf(Palette(), Out("robot_0" + std::to_string(f + 1) + ".bmp")), Pixels("key01", 64 + f)) << f;
}

TEST_F(ExportTest, AnAnimationAsGifIsOneLoopingFileWithTheDelay)
{
    // No row is selected first: the manager opens with the key01 animation current, and the tests
    // of its frames build on that.
    ChooseFormat("gifButton", [](ExportFormatDialog& f) {
        auto* delay = f.findChild<QLineEdit*>(QStringLiteral("delayEdit"));
        delay->setText(QStringLiteral("25"));
    });
    Prompts.ExpectSave(QStringLiteral("Save GIF image"), QString::fromStdString(Out("key01.gif")));
    Save();
    EXPECT_EQ(zev::test::ListDir(Dir.File("out")), (std::vector<std::string>{"key01.gif"}));
    const GifFrames gif = ReadGifFrames(Out("key01.gif"));
    EXPECT_EQ(gif.Images, 5);
    // The delay typed in the dialog must reach each of the five frames, not only the first.
    EXPECT_EQ(gif.Delays, (std::vector<int>{25, 25, 25, 25, 25}));
    EXPECT_TRUE(gif.Loops);
    EXPECT_EQ(PixelsOf(Palette(), Out("key01.gif")), Pixels("key01", 64));
}

TEST_F(ExportTest, ADemoDoorAnimationIsOneLoopingGifThatOtherProgramsReadWholly)
{
    ZEV_REQUIRE_REALDATA();
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    // Without the tool there is no outside reader to ask, so the test is skipped and does not pass
    // unproven.
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed; the outside reading is not checked";
    // The manager is closed before the PIG under it is exchanged, and opened again only when the
    // demo PIG is loaded.
    Form.reset();
    Pig = MainPig();
    ASSERT_TRUE(LoadDemoPig());
    Form = Open();
    Show(4); // Walls/Doors
    const int row = RowOf("door01");
    ASSERT_GE(row, 0);
    Select({row});
    // The expected number of frames is counted from the PIG's own records, so it is not tied to
    // one set of game files.
    int frames = 0;
    for (const auto& t : Pig.PigList)
        frames += t->Name == "door01" && t->frame >= FirstFrame ? 1 : 0;
    ASSERT_GT(frames, 1);

    ChooseFormat("gifButton");
    Prompts.ExpectSave(QStringLiteral("Save GIF image"), QString::fromStdString(Out("door01.gif")));
    Save();
    const GifFrames gif = ReadGifFrames(Out("door01.gif"));
    EXPECT_EQ(gif.Images, frames);
    EXPECT_TRUE(gif.Loops);
    // Every frame as another program sees it: the door's size and the dialog's delay of 10.
    const auto run = zev::test::RunProgram({identify.toStdString(), "-format", "%wx%h %T\n", Out("door01.gif")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, [&] {
        std::string lines;
        for (int f = 0; f < frames; ++f)
            lines += "64x64 10\n";
        return lines;
    }());
}

TEST_F(ExportTest, SeparateGifsAreConfirmedAndCounted)
{
    ChooseFormat("gifButton", [](ExportFormatDialog& f) { f.findChild<QRadioButton*>(QStringLiteral("separateButton"))->click(); });
    // Three prompts in a row: the name of the first file, the question whether to write every
    // frame, and the count at the end.
    Prompts.ExpectSave(QStringLiteral("Save GIF image"), QString::fromStdString(Out("key01_01.gif")))
        .ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes)
        .ExpectMessage(MessageKind::Information, QStringLiteral("5 frames saved to disk (key01_01 to key01_05)."));
    Save();
    ASSERT_EQ(zev::test::ListDir(Dir.File("out")).size(), 5u);
    for (int f = 0; f < 5; ++f) {
        const std::string file = Out("key01_0" + std::to_string(f + 1) + ".gif");
        // Each file is a GIF of a single image, unlike the one looping file of the test before.
        EXPECT_EQ(ReadGifFrames(file).Images, 1);
        EXPECT_EQ(PixelsOf(Palette(), file), Pixels("key01", 64 + f)) << f;
    }
}

TEST_F(ExportTest, GifIsNotOfferedForALargeBitmap)
{
    Show(2); // cockpit, 640 x 480
    // Tells that the lambda ran; its expectations would otherwise go unnoticed if the dialog never
    // came up.
    bool seen = false;
    WhenModal<ExportFormatDialog>([&](ExportFormatDialog& f) {
        seen = true;
        EXPECT_FALSE(f.findChild<QRadioButton*>(QStringLiteral("gifButton"))->isEnabled());
        // With GIF ruled out, the dialog has to start on another format that can be used, here
        // BMP.
        EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("bmpButton"))->isChecked());
        EXPECT_EQ(f.Options().Format, ExportFormat::Bmp);
        Click(f, "cancelButton");
    });
    Save();
    EXPECT_TRUE(seen);
}

// On a screen with room the choices show whole; on one too small for them (800 x 600 at 144 dpi is
// 533 x 400 to the program) the dialog fits it, the choices scroll and OK and Cancel stay in sight.
TEST_F(ExportTest, TheFormatDialogFitsTheScreenWithOkAndCancelInSight)
{
    // The default QSize is empty and stands for no limit, so the first round uses the real screen.
    for (const QSize screen : {QSize(), QSize(533, 400), QSize(300, 200)}) {
        SetScreenSizeLimit(screen);
        ExportFormatDialog f(Record("door01"), Form.get());
        f.show();
        // Lets the layout settle before sizes and positions are measured.
        QApplication::processEvents();
        const std::string where = screen.isEmpty() ? std::string("whole screen") : std::to_string(screen.height()) + " high";
        auto* scroll = f.findChild<QScrollArea*>(QStringLiteral("bodyScroll"));
        ASSERT_NE(scroll, nullptr);
        const QSize room = AvailableScreenSize(f);
        EXPECT_LE(f.width(), room.width()) << where;
        EXPECT_LE(f.height(), room.height()) << where;
        if (screen.isEmpty()) {
            // A maximum of 0 means that the scroll area has nothing left to scroll to.
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "the choices scroll on a screen with room";
        }
        for (const char* name : {"okButton", "cancelButton"}) {
            auto* b = f.findChild<QWidget*>(QString::fromLatin1(name));
            EXPECT_TRUE(b->isVisibleTo(&f)) << where << " " << name;
            // Inside the scroll area a button could be scrolled out of sight, even if it counted
            // as visible.
            EXPECT_FALSE(scroll->isAncestorOf(b)) << where << " " << name << " scrolls";
            // The button's corner is mapped into the dialog's coordinates first, since its own
            // position is relative to its parent.
            EXPECT_TRUE(f.rect().contains(QRect(b->mapTo(&f, QPoint(0, 0)), b->size()))) << where << " " << name;
        }
    }
    // The limit outlasts the dialog, so it is lifted again for the tests that follow.
    SetScreenSizeLimit({});
}

TEST_F(ExportTest, TheDialogsChoicesAndTheDelayRules)
{
    ExportFormatDialog f(Record("door01"));
    auto radio = [&f](const char* name) { return f.findChild<QRadioButton*>(QString::fromLatin1(name)); };
    auto* delay = f.findChild<QLineEdit*>(QStringLiteral("delayEdit"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Select Image Format"));
    EXPECT_TRUE(radio("gifButton")->isChecked());
    EXPECT_TRUE(radio("animationsButton")->isChecked());
    EXPECT_EQ(delay->text(), QStringLiteral("10"));
    EXPECT_EQ(radio("pngButton")->text(), QStringLiteral("PNG (Portable Network Graphics)"));

    // TGA offers neither a transparent background nor animations, so both choices go off. Going
    // back to GIF must bring them on again, as the lines below check.
    radio("tgaButton")->click();
    EXPECT_FALSE(f.Options().Transparent);
    EXPECT_FALSE(radio("animationsButton")->isChecked());
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("backgroundBox"))->isEnabled());
    EXPECT_FALSE(f.findChild<QWidget*>(QStringLiteral("animationsBox"))->isEnabled());
    radio("gifButton")->click();
    EXPECT_TRUE(f.Options().Transparent);
    EXPECT_TRUE(f.Options().Animations);
    EXPECT_TRUE(delay->isEnabled());
    radio("separateButton")->click();
    // Separate files have no animation to time, so the delay is open only while one animated GIF
    // is to be written.
    EXPECT_FALSE(delay->isEnabled());
    EXPECT_TRUE(f.Options().Separate);
    radio("animationsButton")->click();
    EXPECT_TRUE(delay->isEnabled());

    // The delay stays within 0 and 32760, and text that is no number counts as 0. So "x" followed
    // by one step up gives 1, and 40000 is cut to 32760 when the field is left.
    const struct {
        const char* Typed;
        const char* Button; // nullptr: leave the field
        const char* Shown;
    } cases[] = {
        {"abc", nullptr, "0"},           {"0", nullptr, "0"},          {"40000", nullptr, "32760"},
        {"32760", "delaySpinUp", "32760"}, {"32759", "delaySpinUp", "32760"}, {"0", "delaySpinDown", "0"},
        {"x", "delaySpinUp", "1"},     {"12", "delaySpinDown", "11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        delay->setText(QString::fromLatin1(c.Typed));
        // A step button puts the typed text in order and then moves by one; without a button, the
        // call below does what leaving the field does.
        if (c.Button)
            f.findChild<QToolButton*>(QString::fromLatin1(c.Button))->click();
        else
            f.NormaliseDelayText();
        EXPECT_EQ(delay->text(), QString::fromLatin1(c.Shown));
    }
    // What the last case left in the field, 12 less 1, is also what the options report.
    EXPECT_EQ(f.Options().Delay, 11);
}

TEST_F(ExportTest, SeveralRowsGoToTheSaveFolderAndAreCounted)
{
    // A different folder to start with, so that the check below can tell that the chosen one has
    // been remembered.
    Host.Save = QString::fromStdString(Dir.File("elsewhere"));
    Select({0, 1}); // key01 (5 frames), pwr01
    ChooseFormat("bmpButton");
    // With several rows only a folder is asked for, and no question about frames comes. The
    // message counts rows, not files: 2 images make 6 files.
    Prompts.ExpectSaveDir(QString::fromStdString(Dir.File("out")))
        .ExpectMessage(MessageKind::Information, QStringLiteral("2 images saved to disk."));
    Save();
    EXPECT_EQ(Host.Save, QString::fromStdString(Dir.File("out")));
    EXPECT_EQ(zev::test::ListDir(Dir.File("out")),
              (std::vector<std::string>{"key01_01.bmp", "key01_02.bmp", "key01_03.bmp", "key01_04.bmp", "key01_05.bmp",
                                        "pwr01.bmp"}));
    EXPECT_EQ(PixelsOf(Palette(), Out("pwr01.bmp")), Pixels("pwr01", 0));
}

TEST_F(ExportTest, AFailedExportIsToldCountedAsNotSavedAndLeavesNothing)
{
    // A folder stands where the picture should go: the write fails at its end.
    fs::create_directories(Out("pwr01.png"));
    Select({1});
    ChooseFormat("pngButton");
    Prompts.ExpectSave(QStringLiteral("Save PNG image"), QString::fromStdString(Out("pwr01.png"))).ExpectErrorBox();
    Save();
    // Only the folder made by the test may remain; a leftover temporary file would appear in this
    // list.
    EXPECT_EQ(zev::test::ListDir(Dir.File("out")), (std::vector<std::string>{"pwr01.png"}));

    Select({0, 1});
    ChooseFormat("pngButton");
    // The failure on pwr01 does not undo key01. Its five frames count as one image, and the error
    // is shown before the closing count.
    Prompts.ExpectSaveDir(QString::fromStdString(Dir.File("out")))
        .ExpectErrorBox()
        .ExpectMessage(MessageKind::Information, QStringLiteral("1 image saved to disk."));
    Save();
    EXPECT_EQ(zev::test::ListDir(Dir.File("out")),
              (std::vector<std::string>{"key01_01.png", "key01_02.png", "key01_03.png", "key01_04.png", "key01_05.png",
                                        "pwr01.png"}));
    // The folder in the way must survive the attempt, not be replaced by a picture.
    EXPECT_TRUE(fs::is_directory(Out("pwr01.png")));
}


TEST_F(ExportTest, SaveAndReplaceStartInTheFolderLastUsedForPicturesElseTheGameFolder)
{
    // The first dialog starts in the game folder, never the process's current one.
    ChooseFormat("gifButton");
    Prompts.ExpectSave(QStringLiteral("Save GIF image"), QString::fromStdString(Out("key01.gif")));
    Save();
    // Asserted because the next line takes the first element.
    ASSERT_EQ(Prompts.Shown().size(), 1u);
    EXPECT_EQ(Prompts.Shown()[0].Dialog.InitialDir, Host.Game);
    // Replace, a picture dialog too, starts where the picture went; a cancelled one changes nothing.
    Prompts.ExpectOpen(QStringLiteral("Replace image with:"), std::nullopt);
    Click(*Form, "replaceButton");
    ASSERT_EQ(Prompts.Shown().size(), 2u);
    EXPECT_EQ(Prompts.Shown()[1].Dialog.InitialDir, QString::fromStdString(Dir.File("out")));
    EXPECT_EQ(Host.LastFolder(FolderKind::Pictures), QString::fromStdString(Dir.File("out")));
    // Another kind of file keeps its own folder.
    EXPECT_EQ(Host.StartFolder(FolderKind::Sounds), Host.Game);
    // A folder removed since starts the dialog in the game folder again.
    fs::remove_all(Dir.File("out"));
    ChooseFormat("gifButton");
    Prompts.ExpectSave(QStringLiteral("Save GIF image"), std::nullopt);
    Save();
    // The remembered folder is checked when a dialog opens, not when it is stored, so one deleted
    // in between falls back to the game folder.
    EXPECT_EQ(Prompts.Shown().back().Dialog.InitialDir, Host.Game);
}

// Export all writes every bitmap of the file under the name it goes back by (NAME#N for a frame),
// each with its own pixels; an animated GIF holds a whole animation.
TEST_F(ExportTest, ExportAllWritesEveryBitmapUnderTheNameItGoesBackBy)
{
    const std::string dir = Dir.File("out");
    const QString folder = QString::fromStdString(dir);
    // Five still bitmaps here, then 5, 3 and 30 frames in the loops below, make the 43 files of
    // the message. Frame numbers after "#" count from 0, unlike the "_01" of a single save.
    std::set<std::string> expected = {"pwr01.bmp", "door01.bmp", "rock021.bmp", "exp03.bmp", "cockpit.bmp"};
    for (int f = 0; f < 5; ++f)
        expected.insert("key01#" + std::to_string(f) + ".bmp");
    for (int f = 0; f < 3; ++f)
        expected.insert("effect3#" + std::to_string(f) + ".bmp");
    for (int f = 0; f < 30; ++f)
        expected.insert("rbot012#" + std::to_string(f) + ".bmp");
    // Collected in a set, since a directory is walked in no fixed order.
    const auto written = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    };

    ChooseFormat("bmpButton");
    Prompts.ExpectSaveDir(folder).ExpectMessage(MessageKind::Information,
                                                QStringLiteral("43 files written to %1.").arg(folder));
    Click(*Form, "exportAllButton");
    Prompts.Finish();
    EXPECT_EQ(written(), expected);
    // Frame #2 is the third one, 64 + 2 = 66.
    EXPECT_EQ(PixelsOf(Palette(), Out("key01#2.bmp")), Pixels("key01", 66));
    EXPECT_EQ(PixelsOf(Palette(), Out("rock021.bmp")), Pixels("rock021", 0));

    // Files there already are replaced only when the user says so.
    zev::test::WriteBytes(Out("door01.bmp"), {1});
    ChooseFormat("bmpButton");
    Prompts.ExpectSaveDir(folder).ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::No);
    Click(*Form, "exportAllButton");
    Prompts.Finish();
    // The altered door01.bmp is counted too: a file is in the way by its name, whatever it holds.
    EXPECT_TRUE(Prompts.Shown().back().Text.startsWith(QStringLiteral("43 of the 43 files are in "))) << Prompts.Shown().back().Text.toStdString();
    EXPECT_EQ(zev::test::ReadBytes(Out("door01.bmp")), zev::test::Bytes{1});

    // Emptied so that the BMP files cannot mix with the next list or raise the question about
    // replacing again.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChooseFormat("gifButton");
    // Eight files: the five still bitmaps and one for each of the three animations.
    Prompts.ExpectSaveDir(folder).ExpectMessage(MessageKind::Information,
                                                QStringLiteral("8 files written to %1.").arg(folder));
    Click(*Form, "exportAllButton");
    Prompts.Finish();
    EXPECT_EQ(written(), (std::set<std::string>{"pwr01.gif", "key01.gif", "door01.gif", "rock021.gif", "exp03.gif",
                                                "cockpit.gif", "effect3.gif", "rbot012.gif"}));
    EXPECT_EQ(ReadGifFrames(Out("rbot012.gif")).Images, 30);
}

TEST_F(ExportTest, ExportAllStopsAtCancelAndSaysHowFarItGot)
{
    const QString folder = QString::fromStdString(Dir.File("out"));
    ChooseFormat("bmpButton");
    // Cancels as soon as the progress dialog is in front, while the export is still running inside
    // the click below.
    WhenInFront<QProgressDialog>([](QProgressDialog& progress) { progress.cancel(); });
    // The text is left open, because how many files were written before the cancel is not fixed;
    // it is checked against the folder afterwards.
    Prompts.ExpectSaveDir(folder).ExpectMessage(MessageKind::Information, std::nullopt);
    Click(*Form, "exportAllButton");
    Prompts.Finish();
    const QString told = Prompts.Shown().back().Text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Export cancelled: "))) << told.toStdString();
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Dir.File("out")))
        ++files;
    EXPECT_LT(files, 43u);
    // The number decides the wording: one file gives "file written", any other count, 0 included,
    // "files written".
    EXPECT_TRUE(told.contains(QStringLiteral(" %1 written").arg(files == 1 ? QStringLiteral("file") : QStringLiteral("files"))))
        << told.toStdString();
}

// The editor's Export all and zevtool pig export make their names by one plan: on the demo PIG
// they write the same 1 710 files.
TEST_F(ImageManagerTest, ExportAllOfTheDemoPigWritesTheFilesZevtoolWrites)
{
    // Built on the plain manager fixture, which loads no small PIG of its own, so the demo PIG can
    // be loaded directly.
    if (!LoadDemoPig())
        GTEST_SKIP() << "real game data not found at " ZEV_REALDATA_DIR "/d2demo; real-data test skipped";
    Form = Open();
    const std::string editorDir = Dir.File("editor");
    const std::string toolDir = Dir.File("tool");
    fs::create_directories(editorDir);
    WhenModal<ExportFormatDialog>([](ExportFormatDialog& f) {
        f.findChild<QRadioButton*>(QStringLiteral("bmpButton"))->click();
        Click(f, "okButton");
    });
    Prompts.ExpectSaveDir(QString::fromStdString(editorDir))
        .ExpectMessage(MessageKind::Information,
                       QStringLiteral("1 710 files written to %1.").arg(QString::fromStdString(editorDir)));
    Click(*Form, "exportAllButton");
    Prompts.Finish();
    // The tool reads the same PIG file from its path, in a folder of its own, so that neither run
    // sees the other's output.
    const zev::test::RunResult tool = zev::test::RunTool({"pig", "export", Pig.PigPath, toolDir});
    ASSERT_EQ(tool.Status, 0) << tool.Err;
    const std::vector<std::string> names = zev::test::ListDir(editorDir);
    EXPECT_EQ(names.size(), 1710u);
    // Names are compared here, not contents: this is about both ways agreeing on what each bitmap
    // is called.
    EXPECT_EQ(names, zev::test::ListDir(toolDir));
}

} // namespace
} // namespace zev::editor::test

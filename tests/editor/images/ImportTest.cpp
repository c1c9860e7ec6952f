/*
 * Drives replacing a bitmap in the Image Manager from start to finish: a picture is written to a
 * temporary file, the Replace button or a drop hands it to the import dialog, and the changed
 * record, its list row and the preview are checked. Prompts and the modal dialog must have their
 * answers queued before the click that brings them up. Expected pixels come from known index
 * patterns or from the import functions called directly. The last tests build the dialog
 * themselves to check its limits and its layout on different screens.
 */
#include "ImageManagerFixture.h"

#include "core/base/ByteWriter.h"
#include "core/images/BitmapCodec.h"
#include "core/gif/GifWriter.h"
#include "core/images/ImageKit.h"
#include "core/images/PigFile.h"
#include "core/images/PigRebuild.h"
#include "editor/images/ImportArea.h"
#include "editor/images/ImportBitmapDialog.h"
#include "editor/images/ImagePreview.h"
#include "editor/platform/ScreenFit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

namespace zev::editor::test {
namespace {

// A picture on the game palette, written by the image kit (PNG keeps the indices).
KitPicture GamePicture(int w, int h, std::vector<std::uint8_t> pixels)
{
    // Built once and kept for all calls, so the reference to its table below stays valid.
    static const GamePaletteData fallback(FallbackPalette());
    const Rgb8Table& GameRgbTable = fallback.RgbTable();
    KitPicture p;
    p.Width = w;
    p.Height = h;
    p.Pixels = std::move(pixels);
    std::copy(GameRgbTable.begin(), GameRgbTable.end(), p.Palette.begin());
    p.PaletteSize = 256;
    return p;
}

// Indices 0 ... 199, never the transparent or see-through colour.
std::vector<std::uint8_t> OpaquePattern(int w, int h)
{
    // The factor 3 makes neighbouring rows differ, so a copy that is off by a row or column shows
    // up. At x = 10, y = 70 the sum is 220, which wraps to index 20.
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>((x + 3 * y) % 200);
    return p;
}

// Builds a 2 x 2 BMP of 8 bits per pixel whose compression field is the caller's, so one layout
// gives both a plain file (0) and one that claims run-length compression (1). The pixel data is
// the same zeros either way, since only the header matters to the tests that use it.
zev::test::Bytes Bmp8(std::uint32_t compression)
{
    ByteWriter w;
    // 54 bytes are the 14-byte file header and the 40-byte info header, 1024 the palette of 256
    // four-byte entries, and 8 the two pixel rows, each padded from 2 to 4 bytes.
    const std::uint32_t size = 54 + 1024 + 8;
    w.U16(0x4D42);
    w.U32(size);
    w.U32(0);
    w.U32(54 + 1024);
    w.U32(40);
    w.S32(2);
    w.S32(2);
    w.U16(1);
    w.U16(8);
    w.U32(compression);
    w.U32(8);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.Fill(0, 1024 + 8);
    return w.Buffer;
}

// Opens the manager with rock021 selected, so each test can start with Replace at once. Tests that
// need another row, such as the animation one, switch the list themselves.
class ImportTest : public ImageManagerTest {
protected:
    void SetUp() override
    {
        // The PIG is loaded before the manager opens on it, and the category is shown before RowOf
        // looks for the bitmap among its rows.
        LoadFixturePig();
        Form = Open();
        Show(4); // door01, rock021: 64 x 64
        Select({RowOf("rock021")});
    }
    std::string WritePicture(const std::string& name, const KitPicture& p)
    {
        WriteGraphicFile(Dir.File(name), p);
        return Dir.File(name);
    }
    // Replace with `path`, setting the dialog up with `setup` before OK.
    void Replace(const std::string& path, std::function<void(ImportBitmapDialog&)> setup = {})
    {
        // Queued before the click, because the click does not come back until the import dialog is
        // closed. `setup` is captured by value, so the handler holds its own copy.
        WhenModal<ImportBitmapDialog>([setup](ImportBitmapDialog& f) {
            // The default argument is an empty std::function, and calling one throws.
            if (setup)
                setup(f);
            Click(f, "okButton");
        });
        Prompts.ExpectOpen(QStringLiteral("Replace image with:"), QString::fromStdString(path));
        Click(*Form, "replaceButton");
    }
    // Gives null for a name the dialog does not have, and the callers use the result unchecked, so
    // a renamed spin box has to be renamed here in the tests too.
    static QSpinBox* Spin(ImportBitmapDialog& f, const char* name) { return f.findChild<QSpinBox*>(QString::fromLatin1(name)); }
    // Goes through the spin box's line edit key by key, so the length limit and validation apply
    // as they do for a user; setValue would pass them by. Selecting everything first makes the
    // text replace the old value instead of being added to it.
    static void Type(QSpinBox* spin, const char* text)
    {
        spin->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(spin->findChild<QLineEdit*>(), QString::fromLatin1(text));
    }
    // One palette index per pixel, rows from the top, without padding: pixel (x, y) of a 64 wide
    // bitmap is at y * 64 + x.
    zev::test::Bytes Pixels(const Texture& t) const { return DecodeToRaw(Pig.Source(), t, Palette()); }
};

TEST_F(ImportTest, APictureStretchedIntoTheOldSize)
{
    const KitPicture picture = GamePicture(320, 200, OpaquePattern(320, 200));
    const std::string path = WritePicture("big.png", picture);
    Replace(path, [](ImportBitmapDialog& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Bitmap To Import"));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("pictureSizeLabel"))->text(), QStringLiteral("320 x 200"));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("bitmapSizeLabel"))->text(), QStringLiteral("64 x 64"));
        EXPECT_EQ(Spin(f, "widthSpin")->value(), 64);
        EXPECT_EQ(Spin(f, "heightSpin")->value(), 64);
        // Stretching is on when the dialog opens and takes the whole picture, so the offsets have
        // nothing to choose.
        EXPECT_FALSE(Spin(f, "xOffsetSpin")->isEnabled());
        auto* area = f.findChild<ImportArea*>(QStringLiteral("importArea"));
        EXPECT_EQ(area->size(), QSize(640, 480));
        // The 64 x 64 target is centred in the 640 x 480 area: (640 - 64) / 2 = 288 and (480 - 64)
        // / 2 = 208, with right and bottom 64 further on.
        EXPECT_EQ(area->DestRect(), (ImportRect{288, 208, 352, 272}));
        EXPECT_EQ(area->SourceRect(), (ImportRect{0, 0, 320, 200}));
    });
    Texture& rock = *Record("rock021");
    EXPECT_TRUE(Changed);
    // An imported record carries its bitmap in memory and has offset 0, unlike one that is still
    // read from the PIG. The assertion stops the test before the pixels are decoded.
    ASSERT_TRUE(rock.Data.has_value());
    EXPECT_EQ(rock.Offset, 0);
    EXPECT_EQ(rock.Width, 64);
    const zev::test::Bytes pixels = Pixels(rock);
    // The whole picture scaled to 64 x 64 by the import's own rule.
    ImportPicture loaded = LoadImportPicture(path, Palette());
    // The settings are taken from the record after the import. Its size is still 64 x 64, so they
    // describe the same stretch the dialog opened with.
    const Dib expected = MakeImportDib(loaded, ImportSettings::For(rock), Palette());
    for (unsigned y = 0; y < 64; ++y) {
        const auto row = expected.TopRow(y);
        ASSERT_TRUE(std::equal(row.begin(), row.begin() + 64, pixels.begin() + y * 64)) << y;
    }
    // The columns are separated by tabs, and the closing R marks a replaced bitmap.
    EXPECT_EQ(List()->RowText(RowOf("rock021")), QStringLiteral("Rock, grey\t64 x 64\trock021\t\t\t\tR"));
    // The preview shows the new picture.
    EXPECT_EQ(Find<ImagePreview>("preview")->Image().pixelIndex(32, 32), pixels[32 * 64 + 32]);
}

// With stretching off, pixel (x, y) of the result must be pixel (100 + x, 50 + y) of the picture,
// unscaled. The first one is index 50 * 320 + 100 = 16100 of the picture, where the pattern holds
// (100 + 150) % 200 = 50.
TEST_F(ImportTest, WithoutStretchAPieceIsCutOutAtTheOffsets)
{
    const KitPicture picture = GamePicture(320, 200, OpaquePattern(320, 200));
    Replace(WritePicture("big.png", picture), [](ImportBitmapDialog& f) {
        // The button starts pressed, so this click turns stretching off and frees the offsets.
        Click(f, "stretchButton");
        EXPECT_TRUE(Spin(f, "xOffsetSpin")->isEnabled());
        Spin(f, "xOffsetSpin")->setValue(100);
        Spin(f, "yOffsetSpin")->setValue(50);
        EXPECT_EQ(f.findChild<ImportArea*>(QStringLiteral("importArea"))->SourceRect(), (ImportRect{100, 50, 164, 114}));
    });
    const zev::test::Bytes pixels = Pixels(*Record("rock021"));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * 64 + x)],
                      picture.Pixels[static_cast<std::size_t>((50 + y) * 320 + 100 + x)])
                << x << "," << y;
}

// A width above 255 does not fit its size byte: 300 is 256 + 44, so rxsize holds 44 and rsize2 the
// 1 that carries over. The height of 10 fits and adds nothing to rsize2.
TEST_F(ImportTest, ANewSizeSetsTheSizeBytesAndTheRow)
{
    Replace(WritePicture("p.png", GamePicture(30, 20, OpaquePattern(30, 20))), [](ImportBitmapDialog& f) {
        Spin(f, "widthSpin")->setValue(300);
        Spin(f, "heightSpin")->setValue(10);
    });
    const Texture& rock = *Record("rock021");
    EXPECT_EQ(rock.Width, 300);
    EXPECT_EQ(rock.Height, 10);
    EXPECT_EQ(rock.rxsize, 44);
    EXPECT_EQ(rock.rysize, 10);
    EXPECT_EQ(rock.rsize2, 1);
    EXPECT_EQ(List()->RowText(RowOf("rock021")), QStringLiteral("Rock, grey\t300 x 10\trock021\t\t\t\tR"));
}

TEST_F(ImportTest, TheTransparentFlagFollowsThePicture)
{
    std::vector<std::uint8_t> withHole = OpaquePattern(8, 8);
    // Pixel (1, 1) of the 8 x 8 picture.
    withHole[9] = TransparentColour;
    // The order matters: the solid picture replaces the one with a hole, so the second case proves
    // that the flag is cleared as well as set.
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Pixels;
        bool Transparent;
    } cases[] = {{"hole.png", withHole, true}, {"solid.png", OpaquePattern(8, 8), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Replace(WritePicture(c.Name, GamePicture(8, 8, c.Pixels)), [](ImportBitmapDialog& f) {
            // With the target as large as the picture the stretch is one to one, so the hole
            // survives and the pixels can be compared exactly.
            Spin(f, "widthSpin")->setValue(8);
            Spin(f, "heightSpin")->setValue(8);
        });
        EXPECT_EQ((Record("rock021")->type1 & TypeTransparent) != 0, c.Transparent);
        EXPECT_EQ(Pixels(*Record("rock021")), c.Pixels);
    }
}

TEST_F(ImportTest, TypedValuesAreBroughtIntoTheirLimits)
{
    ImportPicture picture;
    picture.Picture = GamePicture(4, 4, OpaquePattern(4, 4));
    // Shown without a modal loop and never accepted, so only the fields are exercised and the
    // record stays out of it.
    ImportBitmapDialog f(picture, *Record("rock021"), Palette());
    f.show();
    // The offset fields are disabled while stretching is on.
    Click(f, "stretchButton");
    // All cases run in one dialog, so a field used twice goes from its earlier limit to the next:
    // the width is first cut to 640, then 0 is raised to 1. The last case shows that a value
    // within the limits is kept.
    const struct {
        const char* Spin;
        const char* Typed;
        int Value;
    } cases[] = {{"widthSpin", "700", 640}, {"heightSpin", "999", 480}, {"widthSpin", "0", 1},
                 {"xOffsetSpin", "-700", -640}, {"yOffsetSpin", "-999", -480}, {"yOffsetSpin", "55", 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Spin) + " " + c.Typed);
        Type(Spin(f, c.Spin), c.Typed);
        // Read with no Enter and no change of focus in between, so the limit has to act while
        // typing.
        EXPECT_EQ(Spin(f, c.Spin)->value(), c.Value);
    }
    // At most 3 characters, 4 with the offsets' sign.
    EXPECT_EQ(Spin(f, "widthSpin")->findChild<QLineEdit*>()->maxLength(), 3);
    EXPECT_EQ(Spin(f, "xOffsetSpin")->findChild<QLineEdit*>()->maxLength(), 4);
}

TEST_F(ImportTest, CancelLeavesTheRecordAsItWas)
{
    // A copy, not a reference, since a replacement could change the record in place.
    const Texture before = *Record("rock021");
    WhenModal<ImportBitmapDialog>([](ImportBitmapDialog& f) { Click(f, "cancelButton"); });
    Prompts.ExpectOpen(QStringLiteral("Replace image with:"),
                       QString::fromStdString(WritePicture("p.png", GamePicture(4, 4, OpaquePattern(4, 4)))));
    Click(*Form, "replaceButton");
    EXPECT_FALSE(Record("rock021")->Data.has_value());
    EXPECT_EQ(Record("rock021")->HeaderBytes(), before.HeaderBytes());
    EXPECT_FALSE(Changed);

    // Cancelled open dialog: nothing at all.
    Prompts.ExpectOpen(std::nullopt, std::nullopt);
    // No handler for the import dialog is queued this time: without a file it must not come up.
    Click(*Form, "replaceButton");
    EXPECT_FALSE(Changed);
}

TEST_F(ImportTest, FilesThatAreNoUsablePictureAreRefused)
{
    zev::test::WriteBytes(Dir.File("rle.bmp"), Bmp8(1));
    // An uncompressed BMP under a GIF name: the refusal as an invalid GIF shows that the
    // extension, not the content, picks the reader.
    zev::test::WriteBytes(Dir.File("x.gif"), Bmp8(0));
    zev::test::WriteBytes(Dir.File("notes.txt"), zev::test::ToBytes("text"));
    const QString notImage = QStringLiteral("This file is not in a recognizable image format");
    const struct {
        std::string File;
        std::optional<QString> First; // the check's own message
    } cases[] = {
        {"rle.bmp", QStringLiteral("Compressed images not supported")},
        {"x.gif", QString::fromStdString(Dir.File("x.gif")) + QStringLiteral(" is not a valid GIF file")},
        {"notes.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        Prompts.ExpectOpen(std::nullopt, QString::fromStdString(Dir.File(c.File)));
        // A reader with a complaint of its own reports it first, and the general message follows.
        // The text file matches no reader, so it gets the general message alone.
        if (c.First)
            Prompts.ExpectMessage(MessageKind::Information, *c.First);
        Prompts.ExpectMessage(MessageKind::Problem, notImage);
        Click(*Form, "replaceButton");
        EXPECT_FALSE(Record("rock021")->Data.has_value());
    }
    // The open dialog offers every picture kind the import reads.
    EXPECT_EQ(Prompts.Shown().front().Dialog.Filter,
              QStringLiteral("All Images|*.bmp;*.gif;*.pcx;*.tga;*.png|BMP Images|*.bmp|GIF Images|*.gif|PCX "
                             "Images|*.pcx|TGA Images|*.tga|PNG Images|*.png"));
    EXPECT_FALSE(Changed);
}

// A drop takes the path from the event, so no open dialog is queued, only the OK in the import
// dialog. The picture already has the record's 64 x 64, so its indices must arrive unchanged.
TEST_F(ImportTest, APictureDroppedOnThePreviewStartsReplace)
{
    const std::string path = WritePicture("drop.png", GamePicture(64, 64, OpaquePattern(64, 64)));
    auto* preview = Find<ImagePreview>("preview");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    WhenModal<ImportBitmapDialog>([](ImportBitmapDialog& f) { Click(f, "okButton"); });
    // The events only point to `data`, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &drop);
    EXPECT_TRUE(Changed);
    EXPECT_EQ(Pixels(*Record("rock021")), OpaquePattern(64, 64));

    // On an animation row too, where a still picture is refused for the frames it lacks.
    Show(0);
    QDragEnterEvent animation(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &animation);
    // Entering is accepted without regard to the frame count; 1 frame against 5 is reported only
    // on the drop.
    EXPECT_TRUE(animation.isAccepted());
    Prompts.ExpectErrorBox(QStringLiteral("drop.png has 1 frame, but key01 has 5 frames; an animation is replaced whole."));
    QDropEvent dropOnAnimation(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &dropOnAnimation);
}

// The colour choices: they change the result, show before and after with the error, and are
// remembered for the next import.
TEST_F(ImportTest, ColourRulesArePreviewedAndRemembered)
{
    // A smooth true-colour ramp as a 24-bit BMP: the plain rule bands it, dithering does better as seen.
    ByteWriter w;
    w.U16(0x4D42);
    // A 24-bit BMP has no palette, so the pixels follow the headers at 54. A row takes 64 * 3 =
    // 192 bytes, already a multiple of 4, and needs no padding.
    w.U32(54 + 64 * 64 * 3);
    w.U32(0);
    w.U32(54);
    w.U32(40);
    w.S32(64);
    w.S32(64);
    w.U16(1);
    w.U16(24);
    for (int k = 0; k < 6; ++k)
        w.U32(0);
    for (int y = 63; y >= 0; --y) // rows from the bottom, blue, green, red
        for (int x = 0; x < 64; ++x) {
            // Blue stays constant while green rises down the picture to 126 and red across it to
            // 252, so both ramps fit in a byte without wrapping.
            w.U8(100);
            w.U8(static_cast<std::uint8_t>(y * 2));
            w.U8(static_cast<std::uint8_t>(x * 4));
        }
    const std::string path = Dir.File("ramp.bmp");
    zev::test::WriteBytes(path, w.Buffer);
    // Filled inside the dialog and compared after it has closed, hence declared out here and
    // captured by reference.
    double plainError = 0, ditheredError = 0;
    Replace(path, [&](ImportBitmapDialog& f) {
        auto* match = f.findChild<QComboBox*>(QStringLiteral("matchCombo"));
        auto* dither = f.findChild<QComboBox*>(QStringLiteral("ditherCombo"));
        // A failure here leaves only this lambda; Replace still presses OK and the test goes on.
        ASSERT_TRUE(match && dither);
        EXPECT_EQ(match->currentText(), QStringLiteral("Nearest"));
        EXPECT_EQ(dither->currentText(), QStringLiteral("None"));
        EXPECT_FALSE(f.findChild<QLabel*>(QStringLiteral("beforeView"))->pixmap().isNull());
        EXPECT_FALSE(f.findChild<QLabel*>(QStringLiteral("afterView"))->pixmap().isNull());
        // Must be read before the boxes change, since MeanError follows the current choice.
        plainError = f.MeanError();
        EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("errorLabel"))->text().startsWith(QStringLiteral("Mean colour error")));
        match->setCurrentIndex(1);
        dither->setCurrentIndex(1);
        ditheredError = f.MeanError();
    });
    EXPECT_LT(ditheredError, plainError);
    // OK has stored the choice in the host, where the next dialog finds it.
    EXPECT_EQ(Host.ImportMatchingOption, (MatchOptions{MatchRule::Perceptual, DitherRule::FloydSteinberg}));
    const zev::test::Bytes pixels = Pixels(*Record("rock021"));
    const Dib expected = MakeImportDib(LoadImportPicture(path, Palette(), true), ImportSettings::For(*Record("rock021")),
                                       ColourMatcher(Palette(), Host.ImportMatchingOption));
    for (unsigned y = 0; y < 64; ++y)
        ASSERT_TRUE(std::equal(expected.TopRow(y).begin(), expected.TopRow(y).begin() + 64, pixels.begin() + y * 64));
    // The ramp is opaque, so matching must never pick 254 or 255, the indices OpaquePattern stays
    // clear of too.
    EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t v) { return v >= 254; }), 0);

    // The next import starts from the choice.
    Replace(path, [](ImportBitmapDialog& f) {
        EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("matchCombo"))->currentText(), QStringLiteral("Perceptual"));
        EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("ditherCombo"))->currentText(), QStringLiteral("Floyd-Steinberg"));
    });
}

// Replace on an animation row takes an animated GIF and replaces every frame.
TEST_F(ImportTest, AnAnimatedGifReplacesEveryFrame)
{
    // SetUp left rock021 selected; animations are listed under item 0.
    Show(0);
    Select({RowOf("key01")});
    GifPalette table{};
    // The GIF uses the game's own colours in the same order, so the import can give back the very
    // indices written here.
    std::copy(Palette().RgbTable().begin(), Palette().RgbTable().end(), table.begin());
    std::vector<std::uint8_t> frames;
    for (int f = 0; f < 5; ++f) {
        const auto p = OpaquePattern(16, 16);
        // Each frame is the pattern moved on by 30, so a swapped or repeated frame is noticed: the
        // first pixel is 0, 30, 60, 90 and 120 in turn. The remainder keeps the values below 200.
        for (std::uint8_t v : p)
            frames.push_back(static_cast<std::uint8_t>((v + 30 * f) % 200));
    }
    zev::test::WriteBytes(Dir.File("key.gif"), EncodeGif(frames, table, 16, 16, 0, 255, 10, GifLoop::Forever));
    Replace(Dir.File("key.gif"));
    EXPECT_TRUE(Changed);
    for (int f = 0; f < 5; ++f) {
        // The frames of an animation are numbered from 64 in their records, so the five are 64 to
        // 68.
        const Texture* t = Record("key01", 64 + f);
        ASSERT_TRUE(t);
        // The frames lie one after another, 16 * 16 = 256 bytes each.
        EXPECT_EQ(Pixels(*t), zev::test::Bytes(frames.begin() + f * 256, frames.begin() + (f + 1) * 256)) << f;
    }
    // Saved, the PIG reopens with every new frame.
    Pig.PigChanged = true;
    RebuildMainPig(Pig, Dir.File("saved.pig"));
    MainPig reopened;
    ASSERT_TRUE(LoadMainPig(reopened, Dir.File("saved.pig")));
    int found = 0;
    for (const auto& t : reopened.PigList)
        if (t->Name == "key01" && t->frame >= 64 && t->frame < 69) {
            const int f = t->frame - 64;
            // Decoded through the reopened PIG's own source, so the bytes come from the saved file
            // and not from the import in memory.
            EXPECT_EQ(DecodeToRaw(reopened.Source(), *t, Palette()),
                      zev::test::Bytes(frames.begin() + f * 256, frames.begin() + (f + 1) * 256))
                << f;
            ++found;
        }
    // Without the count, a frame lost in saving would simply be skipped by the loop.
    EXPECT_EQ(found, 5);
}

// Opened as large as its content needs (the preview's texts included), the working area and its
// settings show without scrolling wherever the screen has the room.
TEST_F(ImportTest, TheDialogOpensWithRoomForItsWholeContent)
{
    ImportPicture picture;
    picture.Picture = GamePicture(4, 4, OpaquePattern(4, 4));
    ImportBitmapDialog f(picture, *Record("rock021"), Palette());
    // Taken before the dialog is shown and again after its events have run, so text that is filled
    // in late and needs more room is caught.
    const QSize measured = WholeMinimumSize(f);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(WholeMinimumSize(f), measured) << "the content grew after the dialog took its size";
    const QSize room = AvailableScreenSize(f) - QSize(16, 40);
    // The screen has the last word because boundedTo comes last. Content of 700 x 500 in a room of
    // 1008 x 560 is first raised to 769 x 568, then cut to 769 x 560.
    EXPECT_EQ(f.minimumSize(), measured.expandedTo(QSize(769, 568)).boundedTo(room));
}

// Which layout a screen gets, as the program sees the screen (a large font makes it smaller): the
// controls over the working area only where the working area fits; else the roomy one, scrolling
// inside the screen, with OK and Cancel in sight.
TEST_F(ImportTest, EachScreenSizeGetsALayoutThatFitsIt)
{
    struct Case {
        QSize Screen;
        bool Overlaid;
    };
    // 640 x 480 just holds the working area. 639 x 600 is one pixel too narrow, and its greater
    // height does not make up for that.
    for (const Case& c : {Case{{640, 480}, true}, Case{{700, 560}, true}, Case{{533, 400}, false},
                          Case{{639, 600}, false}}) {
        // Set before the dialog is built, which chooses its layout from it.
        SetScreenSizeLimit(c.Screen);
        ImportPicture picture;
        picture.Picture = GamePicture(4, 4, OpaquePattern(4, 4));
        ImportBitmapDialog f(picture, *Record("rock021"), Palette(), Form.get());
        f.show();
        QApplication::processEvents();
        const std::string where = std::to_string(c.Screen.width()) + " x " + std::to_string(c.Screen.height());
        auto* scroll = f.findChild<QWidget*>(QStringLiteral("bodyScroll"));
        // Only the roomy layout has the scroll area, so its absence tells the overlaid one.
        EXPECT_EQ(scroll == nullptr, c.Overlaid) << where;
        EXPECT_LE(f.width(), c.Screen.width()) << where;
        EXPECT_LE(f.height(), c.Screen.height()) << where;
        for (const char* name : {"okButton", "cancelButton"}) {
            auto* b = f.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << where;
            EXPECT_TRUE(b->isVisibleTo(&f)) << where << " " << name;
            // A button inside the scroll area could be scrolled out of sight even where it fits
            // now.
            EXPECT_FALSE(scroll && scroll->isAncestorOf(b)) << where << " " << name << " scrolls";
            // The button's position is relative to its own parent, so it is mapped to the dialog
            // before the comparison.
            EXPECT_TRUE(f.rect().contains(QRect(b->mapTo(&f, QPoint(0, 0)), b->size()))) << where << " " << name;
        }
    }
    // The limit outlives the dialogs, so it is lifted for the tests that follow.
    SetScreenSizeLimit({});
}

TEST_F(ImportTest, ASmallScreenPutsTheControlsOverTheWorkingArea)
{
    EXPECT_TRUE(ImportBitmapDialog::IsSmallScreen(QSize(640, 480)));
    // Wide enough, but one pixel short of the 600 in height that the roomy layout asks for.
    EXPECT_TRUE(ImportBitmapDialog::IsSmallScreen(QSize(1024, 599)));
    EXPECT_FALSE(ImportBitmapDialog::IsSmallScreen(QSize(800, 600)));
    ImportPicture picture;
    picture.Picture = GamePicture(4, 4, OpaquePattern(4, 4));
    ImportBitmapDialog f(picture, *Record("rock021"), Palette());
    EXPECT_GE(f.minimumWidth(), 769);
    EXPECT_GE(f.minimumHeight(), 568);
    // Has to lift the roomy layout's minimum of 769 x 568 checked above, or the dialog could not
    // shrink to 640 x 480.
    f.UseSmallScreenLayout();
    f.show();
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.pos(), QPoint(0, 0));
    for (const char* panel : {"widthPanel", "heightPanel", "xOffsetPanel", "yOffsetPanel", "buttonPanel"}) {
        auto* w = f.findChild<QWidget*>(QString::fromLatin1(panel));
        EXPECT_TRUE(f.rect().contains(w->geometry())) << panel;
    }
    auto* xOfs = f.findChild<QWidget*>(QStringLiteral("xOffsetPanel"));
    auto* yOfs = f.findChild<QWidget*>(QStringLiteral("yOffsetPanel"));
    EXPECT_EQ(xOfs->y(), 4);
    EXPECT_EQ(yOfs->x(), 4);
    // Both panels sit 4 pixels from their edge near the same corner, so the x offset has to start
    // to the right of the y offset or they would overlap.
    EXPECT_GT(xOfs->x(), yOfs->geometry().right());
    // QRect::bottom() is the last row inside the rectangle, so a margin of 4 below the panel puts
    // it at 475, with rows 476 to 479 free.
    EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("buttonPanel"))->geometry().bottom(), 480 - 4 - 1);
}

} // namespace
} // namespace zev::editor::test

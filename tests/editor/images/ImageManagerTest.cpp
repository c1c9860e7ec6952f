/*
 * Drives the Image Manager through its buttons, actions, keys and a few direct calls, and checks
 * the row texts, the enabled controls, the preview and the lists behind them. A typical test loads
 * the PIG, opens the window, picks a category with Show and rows with Select, then acts.
 * Categories are chosen by number, and choosing one also selects its first row, which several
 * tests rely on. Edits are checked twice: in the visible rows, and in Document, HoardList or
 * Changed. Prompts and modal windows must be scripted before the action that raises them.
 */
#include "ImageManagerFixture.h"

#include "core/shell/ResourceClipboard.h"
#include "editor/images/FullView.h"
#include "editor/images/ImagePreview.h"
#include "editor/platform/Help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>

#include <map>
#include <set>

namespace zev::editor::test {
namespace {

// Seven columns split by six tabs: description, size, name, T, S, A for an animation, and a last
// one that holds R in document and hoard rows or the word damaged. Here T and S are empty and A is
// set.
const QString KeyRow = QStringLiteral("Blue key\t16 x 16\tkey01\t\t\tA\t");
const QString PwrRow = QStringLiteral("Energy boost\t64 x 64\tpwr01\tT\tS\t\t");

// A frame row has the same six tabs with empty columns; its two leading spaces are what tells it
// from a normal row.
QString FrameRow(int n) { return QStringLiteral("  Frame %1\t\t\t\t\t\t").arg(n); }

TEST_F(ImageManagerTest, OpensOnTheItemsWithTheFirstRowPreviewed)
{
    LoadFixturePig();
    Form = Open();
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Image Manager - ") + QString::fromStdString(Pig.PigPath));
    EXPECT_GE(Form->width(), 577);
    EXPECT_GE(Form->height(), 410);
    // Six stops for the six tabs of a row; the first column starts at the left edge and needs
    // none.
    EXPECT_EQ(List()->TabStops(), (std::vector<int>{128, 168, 208, 238, 268, 296}));
    EXPECT_TRUE(Find<QRadioButton>("showButton0")->isChecked());
    EXPECT_EQ(Rows(), (std::vector<QString>{KeyRow, PwrRow}));
    EXPECT_EQ(Form->SelCount, 1);
    EXPECT_EQ(Form->ShownIndex, 0);
    // key01 sorts before pwr01 by description, so its five frames are the ones loaded at the
    // start.
    EXPECT_EQ(Form->FrameCount, 5);
    EXPECT_EQ(Find<ImagePreview>("preview")->Image().size(), QSize(16, 16));
    EXPECT_TRUE(Enabled("saveButton"));
    EXPECT_TRUE(Enabled("replaceButton")); // an animation is replaced whole from an animation picture
    EXPECT_TRUE(Enabled("expandButton"));
    EXPECT_FALSE(Enabled("contractButton"));
    EXPECT_TRUE(Enabled("animateCheck"));
    EXPECT_TRUE(ActionEnabled("copyItem"));
    EXPECT_TRUE(ActionEnabled("copyPopupItem"));
    // Paste is off because the fixture emptied the clipboard, Delete because this is the main PIG
    // and not a document.
    EXPECT_FALSE(ActionEnabled("pasteItem"));
    EXPECT_FALSE(ActionEnabled("deleteItem"));
    EXPECT_FALSE(ActionEnabled("deletePopupItem"));

    // A still: Replace on, the animation controls off.
    Select({1});
    EXPECT_TRUE(Enabled("replaceButton"));
    EXPECT_FALSE(Enabled("expandButton"));
    EXPECT_FALSE(Enabled("animateCheck"));
    EXPECT_EQ(Form->FrameCount, 1);
}

TEST_F(ImageManagerTest, TheDemoPigListsEveryBitmapOnceAndExpandsItsDoor)
{
    if (!LoadDemoPig())
        GTEST_SKIP() << "real game data not found at " ZEV_REALDATA_DIR "/d2demo; real-data test skipped";
    Form = Open();
    // One row per still and per animation, each in exactly one category (the covered hoard item
    // shows Effects again, so it is left out).
    std::set<std::string> keys;
    // One key for each row expected: a still counts by its frame 0, an animation by its first
    // frame only. The suffix keeps a still and an animation of the same name apart, and lower case
    // merges names that differ only in case.
    for (const auto& t : Pig.PigList)
        if (t->frame == 0 || t->frame == FirstFrame)
            keys.insert(QString::fromStdString(t->Name).toLower().toStdString() + (t->frame == 0 ? "s" : "a"));
    // The set drops duplicates while the counter does not, so equal sizes at the end prove that no
    // row is shown in two categories.
    std::set<QString> rows;
    std::size_t listed = 0;
    for (int item = 0; item < ImageManager::ShowItems; ++item) {
        if (item == ImageManager::HoardItem)
            continue;
        Show(item);
        listed += static_cast<std::size_t>(List()->count());
        for (const QString& r : Rows())
            rows.insert(r);
    }
    EXPECT_EQ(listed, keys.size());
    EXPECT_EQ(rows.size(), listed);
    // "All images" lists the same rows in one list, and the filter works on it as on a category.
    Show(ImageManager::AllItem);
    const std::vector<QString> all = Rows();
    EXPECT_EQ(all.size(), listed);
    EXPECT_EQ(std::set<QString>(all.begin(), all.end()), rows);
    Find<QLineEdit>("filterEdit")->setText(QStringLiteral("door01"));
    EXPECT_EQ(Rows().size(), 1u);
    // The filter must be emptied here, or the category shown next would still be narrowed to
    // door01.
    Find<QLineEdit>("filterEdit")->clear();

    Show(4); // Walls/Doors
    const int door = RowOf("door01");
    ASSERT_GE(door, 0);
    Select({door});
    EXPECT_EQ(List()->RowText(door), QStringLiteral("Door 1, grey panels\t64 x 64\tdoor01\tT\t\tA\t"));
    EXPECT_EQ(Form->FrameCount, 11);
    Click(*Form, "expandButton");
    // The eleven frame rows follow the animation row directly, at door + 1 to door + 11, so door +
    // 12 is the next normal row.
    for (int n = 1; n <= 11; ++n)
        EXPECT_TRUE(List()->RowText(door + n).startsWith(QStringLiteral("  Frame %1\t").arg(n))) << n;
    EXPECT_FALSE(List()->RowText(door + 12).startsWith(QLatin1Char(' ')));
    Click(*Form, "contractButton");
    EXPECT_FALSE(List()->RowText(door + 1).startsWith(QLatin1Char(' ')));

    // Looked up only after the frames are hidden again; while they were shown, rows below the door
    // stood eleven places further down.
    const int rock = RowOf("rock021");
    ASSERT_GE(rock, 0);
    Select({rock});
    EXPECT_TRUE(Enabled("replaceButton"));
    EXPECT_FALSE(Enabled("expandButton"));
    EXPECT_EQ(Find<ImagePreview>("preview")->Image().size(), QSize(64, 64));
}

TEST_F(ImageManagerTest, AnEmptyCategoryDisablesTheFiveControlsAndShowsGrey)
{
    LoadFixturePig();
    Form = Open();
    for (int item : {1, 3}) { // Weapons/Ammo, Floors/Ceilings
        SCOPED_TRACE(item);
        // Going back to the filled Items category first turns the controls on again, so the second
        // empty category has to switch them off itself instead of inheriting the state left by the
        // first.
        Show(0);
        Show(item);
        EXPECT_EQ(List()->count(), 0);
        for (const char* name : {"saveButton", "replaceButton", "expandButton", "contractButton", "animateCheck"})
            EXPECT_FALSE(Enabled(name)) << name;
        EXPECT_TRUE(Find<ImagePreview>("preview")->Image().isNull());
        for (const char* name : {"copyItem", "pasteItem", "deleteItem"})
            EXPECT_FALSE(ActionEnabled(name)) << name;
    }
}

TEST_F(ImageManagerTest, ShowFramesInsertsTheFrameRowsAndHideFramesRemovesThem)
{
    LoadFixturePig();
    Form = Open();
    std::vector<QString> expanded = {KeyRow};
    for (int n = 1; n <= 5; ++n)
        expanded.push_back(FrameRow(n));
    expanded.push_back(PwrRow);

    Click(*Form, "expandButton");
    EXPECT_EQ(Rows(), expanded);
    EXPECT_FALSE(Enabled("expandButton"));
    EXPECT_TRUE(Enabled("contractButton"));

    // A frame row is replaced on its own; the animation row whole.
    Select({3});
    EXPECT_TRUE(Enabled("replaceButton"));
    // A single frame leaves nothing to animate, hence the frame count of 1 below although the
    // bitmap belongs to an animation of five.
    EXPECT_FALSE(Enabled("animateCheck"));
    EXPECT_EQ(Form->FrameCount, 1);
    Select({0});
    EXPECT_TRUE(Enabled("replaceButton"));
    EXPECT_TRUE(Enabled("contractButton"));

    // Hiding works from the animation row, which stays selected, so Show frames is offered again
    // at once.
    Click(*Form, "contractButton");
    EXPECT_EQ(Rows(), (std::vector<QString>{KeyRow, PwrRow}));
    EXPECT_TRUE(Enabled("expandButton"));

    // A double click does the same, and nothing on a still.
    Form->ToggleFrames();
    EXPECT_EQ(Rows(), expanded);
    Form->ToggleFrames();
    EXPECT_EQ(Rows().size(), 2u);
    Select({1});
    Form->ToggleFrames();
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(ImageManagerTest, SeveralRowsDisableReplaceAndCopyCountsOnlyNormalRows)
{
    LoadFixturePig();
    Form = Open();
    Show(4); // Walls/Doors: door01, rock021
    ASSERT_EQ(List()->count(), 2);
    Select({1});
    EXPECT_TRUE(Enabled("replaceButton"));
    Select({0, 1});
    EXPECT_EQ(Form->SelCount, 2);
    EXPECT_EQ(Form->NormalSelCount, 2);
    EXPECT_FALSE(Enabled("replaceButton"));
    EXPECT_TRUE(ActionEnabled("copyItem"));
    // Select all keeps the focused row: Replace still follows the selection.
    Select({1});
    // Selecting everything changes the selection but not the focused row. A window that listened
    // only for a change of the focused row would leave Replace enabled.
    List()->selectAll();
    EXPECT_FALSE(Enabled("replaceButton"));

    Show(0);
    Click(*Form, "expandButton");
    // With key01 expanded, rows 2 and 3 are its frames 2 and 3. They count as selected but not as
    // normal rows, so there is nothing to copy.
    Select({2, 3});
    EXPECT_EQ(Form->SelCount, 2);
    EXPECT_EQ(Form->NormalSelCount, 0);
    EXPECT_FALSE(ActionEnabled("copyItem"));
    // Called directly because the action is disabled: the method has to refuse by itself and leave
    // the clipboard empty.
    Form->CopySelected();
    EXPECT_TRUE(ResourceClipboard().Empty());
    EXPECT_FALSE(ActionEnabled("pasteItem"));

    // The animation row with two of its frame rows: the whole animation, once.
    Select({0, 2, 3});
    EXPECT_EQ(Form->NormalSelCount, 1);
    Find<QAction>("copyItem")->trigger();
    EXPECT_EQ(ResourceClipboard().ClipKind, ClipImages);
    // Five entries for the five frames of key01; the two frame rows selected beside the animation
    // row add no second copies.
    EXPECT_EQ(ResourceClipboard().Count(), 5u);
    EXPECT_TRUE(ActionEnabled("pasteItem"));
    EXPECT_FALSE(Changed);
}

TEST_F(ImageManagerTest, DeleteIsOfferedInDocumentsOnlyAndAsksFirst)
{
    LoadFixturePig();
    Form = Open();
    Show(4);
    Select({0, 1});
    EXPECT_FALSE(ActionEnabled("deleteItem"));
    Form->DeleteSelected(); // asks nothing, removes nothing
    EXPECT_EQ(List()->count(), 2);
    // Closed before the next Open, because a plain assignment would build the new window while the
    // old one still exists.
    Form.reset();

    MakeDocument({"door01", "rock021", "key01"});
    // One entry each for door01 and rock021 and five for the frames of key01.
    ASSERT_EQ(Document.size(), 7u);
    Form = Open(true);
    Show(4);
    Select({0, 1});
    EXPECT_TRUE(ActionEnabled("deleteItem"));
    EXPECT_TRUE(ActionEnabled("deletePopupItem"));
    // The question counts rows, not frames, and must be expected before the action is triggered.
    // Answering No has to leave the rows and the Changed flag as they were.
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 2 resources?"), PromptAnswer::No);
    Find<QAction>("deleteItem")->trigger();
    EXPECT_EQ(List()->count(), 2);
    EXPECT_FALSE(Changed);

    Select({0});
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 1 resource?"), PromptAnswer::Yes);
    Find<QAction>("deleteItem")->trigger();
    EXPECT_EQ(Rows(), (std::vector<QString>{QStringLiteral("Rock, grey\t64 x 64\trock021\tT\tS\t\tR")}));
    EXPECT_EQ(Document.size(), 6u);
    EXPECT_TRUE(Changed);

    // An animation goes with all its frames.
    Show(0);
    // No Select is needed, as choosing the category selected key01, its only row. The question
    // says 1 resource although five entries go, which takes the document from 6 to 1.
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 1 resource?"), PromptAnswer::Yes);
    Form->DeleteSelected();
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(Document.size(), 1u);
}

TEST_F(ImageManagerTest, PasteTakesTheOldPlaceOrIsAppended)
{
    LoadFixturePig();
    MakeDocument({"door01", "rock021"});
    // Kept only to compare addresses: the paste replaces this entry, so the pointer must not be
    // followed afterwards.
    const Texture* oldDoor = Document[0].get();
    // One bitmap the document already has and one it lacks, so a single paste covers both cases:
    // door01 is replaced at index 0 and exp03 goes to the end, at index 2.
    const std::vector<const Texture*> clip = {Record("door01"), Record("exp03")};
    ResourceClipboard().CopyImages(clip, Pig.Source());
    Form = Open(true);
    Show(4);
    EXPECT_TRUE(ActionEnabled("pasteItem"));
    Find<QAction>("pasteItem")->trigger();
    EXPECT_TRUE(Changed);
    ASSERT_EQ(Document.size(), 3u);
    EXPECT_NE(Document[0].get(), oldDoor);
    EXPECT_EQ(Document[0]->Name, "door01");
    EXPECT_EQ(Document[1]->Name, "rock021");
    EXPECT_EQ(Document[2]->Name, "exp03");
    // The main PIG's position of the bitmap it replaces.
    EXPECT_EQ(Document[2]->oldIndex, 8);
    // Listed in the category of its description.
    Show(6);
    EXPECT_EQ(Rows(), (std::vector<QString>{QStringLiteral("Explosion, small red\t4 x 4\texp03\t\t\t\tR")}));
}

TEST_F(ImageManagerTest, ALargeBitmapShowsItsMiddleAndOpensTheFullView)
{
    LoadFixturePig();
    Form = Open();
    Form->OpenFullView(); // a small bitmap: no full view
    EXPECT_FALSE(Form->HintShown);
    Show(2);
    ASSERT_EQ(List()->count(), 1);
    auto* preview = Find<ImagePreview>("preview");
    EXPECT_TRUE(Form->HintShown);
    EXPECT_TRUE(preview->HintShown());
    // At 1x in a view of at least 320 x 200: the middle of the 640 x 480 picture is in sight.
    const QSize canvas = preview->Canvas()->size();
    EXPECT_GE(canvas.width(), ImagePreview::PreviewWidth);
    EXPECT_GE(canvas.height(), ImagePreview::PreviewHeight);
    const QRect rect = preview->PictureRect();
    EXPECT_EQ(rect.size(), QSize(640, 480));
    // One pixel of tolerance for integer rounding: the centre of a 640 wide rectangle starting at
    // 0 is 319, while half of a 640 wide canvas is 320.
    EXPECT_NEAR(rect.center().x(), canvas.width() / 2, 1);
    EXPECT_NEAR(rect.center().y(), canvas.height() / 2, 1);
    EXPECT_EQ(preview->Readout(), QStringLiteral("Click to see full image"));

    bool shown = false;
    // Queued before the call that opens the view, because that call does not return until the view
    // is closed. The timer fires inside the view's own event loop, and the handler must close the
    // view or the test would hang.
    WhenModal<FullView>([&](FullView& view) {
        shown = true;
        EXPECT_EQ(view.size(), QSize(640, 480));
        EXPECT_EQ(view.Image().size(), QSize(640, 480));
        QTest::keyClick(&view, Qt::Key_Escape);
    });
    Form->OpenFullView();
    // Also guards against a view that never appeared, since the checks in the handler would then
    // not have run.
    EXPECT_TRUE(shown);

    // A click closes it too.
    shown = false;
    WhenModal<FullView>([&](FullView& view) {
        shown = true;
        QTest::mouseClick(&view, Qt::LeftButton);
    });
    QTest::mouseClick(preview->Canvas(), Qt::LeftButton);
    EXPECT_TRUE(shown);
}

TEST_F(ImageManagerTest, TheCoveredHoardItemReachedByKeyboardShowsEffects)
{
    LoadFixturePig();
    Form = Open();
    auto* cover = Find<QRadioButton>("hoardCover");
    EXPECT_TRUE(cover->isVisible());
    // Without a hoard list the cover lies in the place of the hoard item. A click on it must
    // neither check it nor move the choice away from Items.
    QTest::mouseClick(cover, Qt::LeftButton);
    EXPECT_FALSE(cover->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("showButton0")->isChecked());

    auto* effects = Find<QRadioButton>("showButton6");
    effects->click();
    effects->setFocus();
    // The arrow key moves to the next radio button of the group, which is the covered hoard item,
    // and so gets past the cover that stops the mouse. The choice has to land on Effects again.
    QTest::keyClick(effects, Qt::Key_Down);
    EXPECT_TRUE(effects->isChecked());
    EXPECT_EQ(Rows(), (std::vector<QString>{QStringLiteral("Explosion, small red\t4 x 4\texp03\t\t\t\t")}));
    // The same through a direct click on the hidden item, which does not depend on focus or key
    // handling.
    Find<QRadioButton>("showButton7")->click();
    EXPECT_TRUE(effects->isChecked());
    EXPECT_EQ(List()->count(), 1);
}

TEST_F(ImageManagerTest, HoardModeShowsTheHoardBitmapsWithoutCopyPasteOrDelete)
{
    LoadFixturePig();
    // The three frames are built by hand with their pixels in Data, because the hoard source that
    // Open passes is a default BitmapSource with no PIG behind it.
    for (std::uint8_t f = 0; f < 3; ++f) {
        auto t = std::make_unique<Texture>();
        t->SetName("hoard001");
        t->frame = static_cast<std::uint8_t>(64 + f);
        t->SetSize(8, 8);
        t->type1 = TypeTransparent;
        t->Data = zev::test::Pattern(8, 8, f);
        HoardList.push_back(std::move(t));
    }
    const std::vector<const Texture*> clip = {Record("exp03")};
    // The clipboard is filled on purpose: Paste being off below is then due to the hoard item and
    // not to an empty clipboard.
    ResourceClipboard().CopyImages(clip, Pig.Source());
    MakeDocument({"exp03"});
    Form = Open(true, true);
    EXPECT_FALSE(Find<QRadioButton>("hoardCover")->isVisible());
    Show(7);
    EXPECT_TRUE(Form->HoardMode());
    EXPECT_EQ(Rows(), (std::vector<QString>{QStringLiteral("Hoard orb\t8 x 8\thoard001\tT\t\tA\tR")}));
    EXPECT_EQ(Form->FrameCount, 3);
    for (const char* name : {"copyItem", "pasteItem", "deleteItem"})
        EXPECT_FALSE(ActionEnabled(name)) << name;
    Click(*Form, "expandButton");
    // Row 2 is the second frame of the orb. In the main PIG such a row can be replaced; among the
    // hoard bitmaps it can only be saved.
    Select({2});
    EXPECT_FALSE(Enabled("replaceButton"));
    EXPECT_TRUE(Enabled("saveButton"));
    // Called past the disabled action; the hoard list must keep its three frames and the document
    // must stay unchanged.
    Form->PasteResources();
    EXPECT_EQ(HoardList.size(), 3u);
    EXPECT_FALSE(Changed);
    // Back on the document's own bitmaps, Paste is offered again.
    Show(6);
    EXPECT_FALSE(Form->HoardMode());
    EXPECT_TRUE(ActionEnabled("pasteItem"));
}

TEST_F(ImageManagerTest, AnAnimationOfThirtyFramesAnimatesAllOfThem)
{
    LoadFixturePig();
    Form = Open();
    Show(5);
    ASSERT_EQ(List()->count(), 1);
    EXPECT_EQ(Form->FrameCount, 30);
    ASSERT_EQ(Form->Frames().size(), 30u);
    auto* preview = Find<ImagePreview>("preview");
    // Ticks are called directly with no event loop in between, so the count is exact: 29 ticks
    // lead from frame 0 to frame 29, and the one after wraps to 0.
    for (int i = 1; i < 30; ++i)
        Form->OnFrameTimer();
    EXPECT_EQ(Form->CurrentFrame, 29);
    EXPECT_EQ(preview->Image(), Form->Frames()[29]);
    Form->OnFrameTimer();
    EXPECT_EQ(Form->CurrentFrame, 0);

    // Animate off: the timer leaves the frame; the option goes back to the settings.
    Find<QCheckBox>("animateCheck")->click();
    EXPECT_FALSE(Host.AnimateOption);
    Form->OnFrameTimer();
    EXPECT_EQ(Form->CurrentFrame, 0);
    Form.reset();
    // A new window must read the option from the host, where the click stored it, instead of
    // starting with animation on as the fixture had set it.
    Form = Open();
    EXPECT_FALSE(Find<QCheckBox>("animateCheck")->isChecked());
}

TEST_F(ImageManagerTest, TheFilterFieldShowsMatchingRowsAndEscapeClearsIt)
{
    LoadFixturePig();
    Form = Open();
    auto* filter = Find<QLineEdit>("filterEdit");
    const struct {
        const char* Text;
        std::vector<QString> Rows;
    } cases[] = {
        {"KEY", {KeyRow}},      // a name, any letter case
        {"boost", {PwrRow}},    // a description
        {"door", {}},           // only the current category
        {"", {KeyRow, PwrRow}}, // empty: every row
    };
    // Each text replaces the one before without clearing the field, so the last case also shows
    // that an empty filter brings back every row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        filter->setText(QString::fromLatin1(c.Text));
        EXPECT_EQ(Rows(), c.Rows);
    }
    filter->setText(QStringLiteral("key"));
    EXPECT_EQ(Form->ShownIndex, 0);
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_TRUE(Form->isVisible()); // Escape in the field does not close the window
}

TEST_F(ImageManagerTest, TheFilterAndZoomAcceleratorsAreTheirsAlone)
{
    // Alt+letter of the added fields must not also choose a category or press a button (the
    // filter once shared F with "&Floors/Ceilings", so typing into it chose Floors and Enter closed).
    LoadFixturePig();
    Form = Open();
    // Gives the letter after the first ampersand in lower case, or a null QChar if there is none:
    // "&Floors/Ceilings" gives f. Lower case matters because Alt+F and Alt+f are the same key.
    auto letter = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    std::map<QChar, QStringList> users;
    // Buttons not shown in the window are left out, so a hidden control does not count as a user
    // of its letter.
    for (auto* b : Form->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(Form.get()) && !letter(b->text()).isNull())
            users[letter(b->text())].push_back(b->objectName());
    // A label's letter moves the focus to its buddy, so it is recorded under the buddy's name.
    // Both kinds of user end up in the same map, where a clash shows as a list with two names.
    std::map<QWidget*, QChar> buddies;
    for (auto* l : Form->findChildren<QLabel*>())
        if (l->buddy() && !letter(l->text()).isNull()) {
            users[letter(l->text())].push_back(l->buddy()->objectName());
            buddies[l->buddy()] = letter(l->text());
        }
    for (const char* name : {"filterEdit", "zoomCombo"}) {
        SCOPED_TRACE(name);
        auto* field = Find<QWidget>(name);
        // Stops here if the field has no label with a letter; the lookup below would otherwise
        // insert a null letter and compare the wrong list.
        ASSERT_TRUE(buddies.count(field));
        EXPECT_EQ(users[buddies[field]], QStringList{QString::fromLatin1(name)});
    }
}

TEST_F(ImageManagerTest, ZoomScalesThePreviewByWholePixelsAndMarksTheTransparentColour)
{
    LoadFixturePig();
    Form = Open();
    Select({1}); // pwr01, 64 x 64
    auto* preview = Find<ImagePreview>("preview");
    auto* zoom = Find<QComboBox>("zoomCombo");
    const QSize canvas = preview->Canvas()->size();
    const struct {
        int Zoom;
        // The fixed zooms multiply the 64 pixel side. Fit keeps the square shape and takes the
        // smaller side of the canvas: on one of 320 x 200 it would give 200 x 200.
        QSize Size;
    } cases[] = {{1, {64, 64}}, {2, {128, 128}}, {4, {256, 256}}, {8, {512, 512}},
                 {ImagePreview::ZoomFit, QSize(64, 64).scaled(canvas, Qt::KeepAspectRatio)}};
    for (const auto& c : cases) {
        // Found by the zoom value stored with the entry, so the order of the entries in the box
        // does not matter.
        zoom->setCurrentIndex(zoom->findData(c.Zoom));
        EXPECT_EQ(preview->Zoom(), c.Zoom);
        EXPECT_EQ(preview->PictureRect().size(), c.Size) << c.Zoom;
    }
    // The picture is drawn with whole pixels: a 2 x 2 block of one colour.
    zoom->setCurrentIndex(zoom->findData(2));
    const QRect rect = preview->PictureRect();
    const QImage drawn = preview->Canvas()->grab().toImage();
    // At 2x the first pixel covers the corner and the point one right and one down. Smoothing
    // would blend neighbours and make the two differ, or differ from the source pixel checked
    // next.
    EXPECT_EQ(drawn.pixel(rect.topLeft()), drawn.pixel(rect.topLeft() + QPoint(1, 1)));
    EXPECT_EQ(drawn.pixel(rect.topLeft()), preview->Image().pixel(0, 0));
    // The bitmap's flags say which colours the view marks.
    const struct {
        std::uint8_t Flags;
        // The value -1 means that no colour is marked, which is expected whenever the matching
        // flag is not set.
        int Transparent;
        int SeeThrough;
    } flags[] = {{0, -1, -1}, {TypeTransparent, 255, -1}, {TypeTransparent | TypeSeeThrough, 255, 254}};
    for (const auto& f : flags) {
        // Clears the two low bits and sets those of the case, leaving the record's other flags
        // alone.
        Record("pwr01")->type1 = static_cast<std::uint8_t>((Record("pwr01")->type1 & ~3) | f.Flags);
        // The record was changed behind the window's back, so another row is selected and then
        // this one again to make the preview read the new flags.
        Select({0});
        Select({1});
        // The cast prints the flags as a number; a std::uint8_t would be written as a character.
        EXPECT_EQ(preview->Marks().Transparent, f.Transparent) << int(f.Flags);
        EXPECT_EQ(preview->Marks().SeeThrough, f.SeeThrough) << int(f.Flags);
    }
}

} // namespace
} // namespace zev::editor::test

namespace zev::editor::test {

TEST_F(ImageManagerTest, F1OpensTheImageManagersOwnPage)
{
    LoadFixturePig();
    Form = Open();
    Prompts.ExpectHelp(HelpImageManager);
    // The key goes to the list and not to the window, to show that help opens from the control
    // that normally has the focus.
    QTest::keyClick(List(), Qt::Key_F1);
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(HelpTopicUrl(HelpImageManager), QStringLiteral("qrc:/help/imagemanager.html#ctx-205"));
}

TEST_F(ImageManagerTest, ADamagedPigMarksItsRowsAndNeverAsksPerSelection)
{
    // The data of rbot012's 30 frames (4 x 4) and effect3's last frame and a half (8 x 8) cut off.
    LoadFixturePig(30 * 16 + 64 + 1);
    // The cut is 545 bytes: 30 frames of 16 for rbot012, 64 for the third frame of effect3, and 1
    // byte of its second. A single missing byte is enough to damage a frame, and whatever was
    // stored earlier stays whole.
    Form = Open();
    // Includes the tab, so the word has to fill the last column and cannot match as the end of a
    // longer text.
    const auto damaged = [this](int row) { return List()->RowText(row).endsWith(QStringLiteral("\tdamaged")); };
    auto* preview = Find<ImagePreview>("preview");
    // Items are whole: no mark, no reason in the preview.
    for (int row = 0; row < List()->count(); ++row)
        EXPECT_FALSE(damaged(row)) << row;
    EXPECT_TRUE(preview->Failure().isEmpty());

    Show(5); // robot textures: rbot012, every frame gone
    ASSERT_EQ(List()->count(), 1);
    EXPECT_TRUE(damaged(0));
    // The word shows whole in the last column, the window as narrow as it goes.
    Form->show();
    Form->resize(Form->minimumSize());
    // Lets the layout take in the new size before the viewport is measured.
    QApplication::processEvents();
    // Tab stops are in quarters of the base unit: with a base unit of 6, the stop at 296 lies at
    // 296 * 6 / 4 = 444 pixels. The word starts there and must end inside the viewport.
    EXPECT_LE(List()->TabStops().back() * List()->BaseUnit() / 4 +
                  List()->fontMetrics().horizontalAdvance(QStringLiteral("damaged")),
              List()->viewport()->width());
    EXPECT_TRUE(preview->Image().isNull());
    EXPECT_TRUE(preview->Failure().contains(QStringLiteral("beyond the end of the file")));
    Form->ToggleFrames();
    // The animation row and its thirty frames, each of which carries its own mark.
    ASSERT_EQ(List()->count(), 31);
    for (int row = 1; row < 31; ++row)
        EXPECT_TRUE(damaged(row)) << row;

    Show(8); // other: effect3's first frame is whole, its second and third are not
    ASSERT_EQ(List()->count(), 1);
    EXPECT_FALSE(damaged(0));
    // The mark and the preview differ here: the animation row is not marked while its first frame
    // is whole, but the preview needs all three frames and reports the failure.
    EXPECT_FALSE(preview->Failure().isEmpty()); // the animation cannot be shown whole
    Form->ToggleFrames();
    ASSERT_EQ(List()->count(), 4);
    EXPECT_EQ((std::vector<bool>{damaged(1), damaged(2), damaged(3)}), (std::vector<bool>{false, true, true}));
    Select({1});
    EXPECT_TRUE(preview->Failure().isEmpty());
    EXPECT_EQ(preview->Image().size(), QSize(8, 8));

    // Typed into the filter and moved through: the scripted prompts expect nothing, so any box fails.
    Show(5);
    auto* filter = Find<QLineEdit>("filterEdit");
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("rbot"));
    EXPECT_EQ(List()->count(), 1);
    // Going down to no rows and back makes the window select the damaged row anew, which is where
    // a message for each selection would appear.
    QTest::keyClicks(filter, QStringLiteral("x"));
    EXPECT_EQ(List()->count(), 0);
    QTest::keyClick(filter, Qt::Key_Backspace);
    EXPECT_EQ(List()->count(), 1);
    EXPECT_TRUE(damaged(0));
}

} // namespace zev::editor::test

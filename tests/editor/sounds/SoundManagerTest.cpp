/*
 * Drives the Sound Manager window through its buttons, menu actions, list and keys, and checks
 * what comes out: row texts, the sound lists in memory, WAV files, saved sound pairs, a mission
 * HOG and zev2.ini. A test starts the main window on game data, opens a manager on its sounds or
 * on a patch document, and acts on rows found by sound name. File dialogs and messages are
 * answered by Prompts, so an answer has to be queued before the click that asks for it; the volume
 * dialog is worked through WithModal instead. Rate index 1 stands for 11 kHz and 2 for 22 kHz
 * throughout.
 */
#include "editor/sounds/SoundManagerFixture.h"

#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/IniFile.h"
#include "core/shell/ResourceClipboard.h"
#include "core/sounds/SoundFile.h"
#include "core/sounds/SoundLevels.h"
#include "core/sounds/SoundManagerLogic.h"
#include "core/sounds/SoundVolume.h"
#include "core/sounds/Wav.h"
#include "audio/Player.h"
#include "editor/KeyTyping.h"
#include "editor/platform/AdjustVolumeDialog.h"
#include "editor/platform/DragTestSupport.h"
#include "editor/sounds/WaveStrip.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QApplication>
#include <QTest>

#include "editor/platform/Help.h"
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <map>

namespace zev::editor::test {
namespace {

using zev::test::ReadBytes;

// The group SoundGroupOf must give for a sound, by category index in the order of the Show:
// buttons. The hoard's entry is never compared, because the loop that reads the table skips that
// category.
const char* const Categories[] = {"W", "E", "V", "F", "D", "", "?"};

class SoundManagerPairs : public SoundManagerTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        // StartOn can return false for the demo files alone. Skipping in SetUp keeps the test body
        // from running without a main window.
        if (!StartOn(GetParam()))
            GTEST_SKIP() << "real game data not found at " ZEV_REALDATA_DIR "/d2demo; real-data test skipped";
    }
};

INSTANTIATE_TEST_SUITE_P(Pairs, SoundManagerPairs, ::testing::Values("sample", "demo"));

} // namespace

TEST_F(SoundManagerTest, OpensOnWeaponsAt22KHzWithAlignedLengths)
{
    // The result can go unread here: on the sample data StartOn returns true, and a failed tool
    // run is already recorded as a failure.
    StartOn("sample");
    auto form = MainManager();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sound Manager - ") + QString::fromStdString(Game("descent2.s22")));
    EXPECT_GE(form->width(), 537);
    EXPECT_GE(form->height(), 393);
    EXPECT_EQ(List(*form)->TabStops(), (std::vector<int>{128, 160, 200, 248}));
    for (const auto& [label, text] : std::vector<std::pair<const char*, const char*>>{
             {"descriptionHeading", "Description"}, {"lengthHeading", "Length"}, {"nameHeading", "Name"}, {"repHeading", "Rep"},
             {"playerState", "Time:"}, {"playerPosition", "0:00.00"}})
        EXPECT_EQ(Text(*form, label), QString::fromLatin1(text)) << label;
    // The texts are compared with their ampersands, so a changed access key fails the test as well
    // as a changed word.
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"showButton0", "&Weapons"}, {"showButton5", "&Hoard mode"}, {"showButton6", "O&ther"},
             {"rateButton1", "&11 kHz"}, {"rateButton2", "&22 kHz"}, {"saveButton", "&Save..."},
             {"replaceButton", "&Replace..."}, {"adjustVolumeButton", "&Adjust volume..."}, {"okButton", "&Done"}})
        EXPECT_EQ(Button(*form, name)->text(), QString::fromLatin1(text)) << name;
    EXPECT_TRUE(Button(*form, "rateButton2")->isChecked());
    EXPECT_TRUE(Button(*form, "showButton0")->isChecked());
    // The rows go by description, not by the order in the sound file: laser01 is entry 0 of the
    // list but row 1 here. The last column is empty because no sound has been replaced yet; a
    // sound held in memory shows R there.
    const std::vector<QString> weapons = {
        QStringLiteral("Fusion cannon fire\t0:00.60\tfusion\t"), QStringLiteral("Laser fire 1\t0:00.30\tlaser01\t"),
        QStringLiteral("Laser fire 2\t0:00.30\tlaser02\t"), QStringLiteral("Plasma cannon fire\t0:00.40\tplasma\t"),
        QStringLiteral("Vulcan cannon fire\t0:00.25\tvulcan\t")};
    EXPECT_EQ(Rows(*form), weapons);
    EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(form->focusWidget(), List(*form));
    EXPECT_TRUE(Action(*form, "copyItem")->isEnabled());
    EXPECT_TRUE(Action(*form, "copyPopupItem")->isEnabled());
    // Delete stays off although a row is selected, because this manager was not opened in patch
    // mode.
    EXPECT_FALSE(Action(*form, "deleteItem")->isEnabled());
    // The 11 kHz sounds have half the samples: the same durations.
    ShowRate(*form, 1);
    // For example, 0:00.60 is 13230 samples at 22050 Hz and 6615 at 11025 Hz.
    EXPECT_EQ(Rows(*form), weapons);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sound Manager - ") + QString::fromStdString(Game("descent2.s11")));
}

// Counts every name over the separate categories, then compares the counts with the list itself
// and with the "All sounds" view, for both rates.
TEST_P(SoundManagerPairs, EverySoundIsInExactlyOneCategory)
{
    auto form = MainManager();
    for (int k = 1; k <= 2; ++k) {
        ShowRate(*form, k);
        std::map<std::string, int> seen;
        for (int c = 0; c < SoundCategoryCount; ++c) {
            // The hoard rows come from another file, so counting them would make the total differ
            // from the main list's size.
            if (c == HoardCategoryIndex)
                continue;
            ShowCategory(*form, c);
            for (int row = 0; row < List(*form)->count(); ++row) {
                const QStringList cols = List(*form)->RowText(row).split(QLatin1Char('\t'));
                // The row text ends in a tab, and split keeps empty parts, so an unmarked sound
                // still gives four columns. The lines below index them, hence the assertion.
                ASSERT_EQ(cols.size(), 4);
                const std::string name = cols[2].toStdString();
                ++seen[name];
                EXPECT_EQ(SoundGroupOf(name), Categories[c]) << name;
                EXPECT_EQ(cols[0].toStdString(), SoundDescriptionOf(name));
                // The decimal points line up: every length is eight characters or more, the point third from the end.
                EXPECT_GE(cols[1].size(), 7) << name;
                EXPECT_EQ(cols[1][cols[1].size() - 3], QLatin1Char('.')) << name;
                EXPECT_EQ(cols[3], QString()) << name;
            }
            // One expectation covers both cases: an empty category turns all four controls off,
            // while a filled one must open with a single row selected, since replacing, adjusting
            // and playing are refused for several.
            const bool empty = List(*form)->count() == 0;
            EXPECT_EQ(Button(*form, "saveButton")->isEnabled(), !empty);
            EXPECT_EQ(Button(*form, "replaceButton")->isEnabled(), !empty);
            EXPECT_EQ(Button(*form, "adjustVolumeButton")->isEnabled(), !empty);
            EXPECT_EQ(form->findChild<MediaPlayer*>(QStringLiteral("player"))->isEnabled(), !empty);
        }
        // Equal sizes show that no sound is missing from the categories, and the counts of 1 below
        // that none is shown twice.
        EXPECT_EQ(seen.size(), Sounds().SoundList[static_cast<std::size_t>(k)].size());
        for (const auto& [name, n] : seen)
            EXPECT_EQ(n, 1) << name;
        // "All sounds" lists each of them once.
        ShowCategory(*form, AllSoundsIndex);
        // value(2) gives an empty name for a row that is too short, which then shows up as a
        // difference between the two maps.
        std::map<std::string, int> all;
        for (int row = 0; row < List(*form)->count(); ++row)
            ++all[List(*form)->RowText(row).split(QLatin1Char('\t')).value(2).toStdString()];
        EXPECT_EQ(all, seen);
        EXPECT_TRUE(Button(*form, "saveButton")->isEnabled());
    }
}

// Switching the rate refills the same list widget, so whatever the user had selected, focused and
// scrolled to has to be put back each time.
TEST_P(SoundManagerPairs, TheRateChangeKeepsSelectionFocusAndTopRow)
{
    auto form = MainManager();
    TabStopList* list = List(*form);
    // The longest category, so the list can scroll.
    int longest = 0;
    // Starting below zero lets the first category win even when it is empty; on a tie the earlier
    // one is kept.
    int most = -1;
    for (int c = 0; c < SoundCategoryCount; ++c) {
        ShowCategory(*form, c);
        if (list->count() > most) {
            most = list->count();
            longest = c;
        }
    }
    ShowCategory(*form, longest);
    // Rows 0 and last have to be two different rows for the checks on a multiple selection to mean
    // anything.
    ASSERT_GE(list->count(), 2);
    const int last = list->count() - 1;
    Select(*form, {0, last});
    list->scrollToBottom();
    // The item at the top left corner of the view is the first visible row, which stands for the
    // scroll position.
    const int top = list->row(list->itemAt(0, 0));
    // The sample data's lists may fit the window without scrolling, so a top row of 0 is accepted
    // there.
    if (GetParam() == "demo") {
        EXPECT_GT(top, 0) << "the demo's longest category scrolls";
    }
    std::vector<QString> names;
    for (int r : {0, last})
        names.push_back(list->RowText(r).split(QLatin1Char('\t'))[2]);
    // The window opens on 22 kHz, so starting with 1 makes each of the three steps a real change,
    // in both directions.
    for (int k : {1, 2, 1}) {
        ShowRate(*form, k);
        EXPECT_EQ(list->SelectedRows(), (std::vector<int>{0, last})) << k;
        EXPECT_EQ(list->currentRow(), last) << k;
        EXPECT_EQ(list->row(list->itemAt(0, 0)), top) << k;
        // The same name in the same row shows that the selection was kept on the sound, and not
        // just on a row number.
        EXPECT_EQ(list->RowText(last).split(QLatin1Char('\t'))[2], names[1]) << k;
        // Two rows are still selected after the switch, so Replace must remain off.
        EXPECT_FALSE(Button(*form, "replaceButton")->isEnabled());
    }
}

// Dragging a row out of the list offers a file on disk, which has to hold the same bytes as
// BuildWavImage makes for that sound.
TEST_F(SoundManagerTest, ADraggedRowArrivesAsTheWavFileSaveWrites)
{
    StartOn("sample");
    auto form = MainManager();
    ShowRate(*form, 1);
    Select(*form, {RowOf(*form, "plasma")});
    const auto data = test::DragDataOf(*List(*form));
    ASSERT_TRUE(data);
    // Checked before front() is called, which must not be used on an empty list.
    ASSERT_EQ(data->urls().size(), 1);
    const std::string path = data->urls().front().toLocalFile().toStdString();
    EXPECT_EQ(std::filesystem::path(path).filename(), "plasma.wav");
    // The 11 kHz version, as the rate chosen shows it.
    EXPECT_EQ(ReadBytes(path), BuildWavImage(Sounds().Source(1), 1, *Sounds().SoundList[1][3]));

    // Each selected row becomes a file of its own.
    Select(*form, {RowOf(*form, "laser01"), RowOf(*form, "vulcan")});
    const auto two = test::DragDataOf(*List(*form));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->urls().size(), 2);
}

// Follows one window through a multiple save, a single save and a cancelled replace, because each
// dialog's starting folder depends on the ones before it.
TEST_F(SoundManagerTest, SeveralRowsDisableReplaceVolumeAndThePlayerAndSaveWritesEach)
{
    StartOn("sample");
    auto form = MainManager();
    auto* player = form->findChild<MediaPlayer*>(QStringLiteral("player"));
    EXPECT_TRUE(player->isEnabled());
    // All rows selected while the focus stays put: the buttons still follow the selection.
    List(*form)->selectAll();
    // The Weapons category of the sample data has five sounds, all selected now.
    EXPECT_EQ(form->SelCount, 5);
    EXPECT_FALSE(Button(*form, "replaceButton")->isEnabled());
    EXPECT_FALSE(Button(*form, "adjustVolumeButton")->isEnabled());
    EXPECT_FALSE(player->isEnabled());
    EXPECT_TRUE(Button(*form, "saveButton")->isEnabled());

    Select(*form, {RowOf(*form, "laser01"), RowOf(*form, "vulcan")});
    EXPECT_EQ(form->SelCount, 2);
    EXPECT_FALSE(Button(*form, "replaceButton")->isEnabled());
    EXPECT_FALSE(player->isEnabled());
    std::filesystem::create_directories(Dir.File("out"));
    // The answers are used up in this order: the folder first, then the message that reports the
    // count.
    Prompts.ExpectSaveDir(QString::fromStdString(Dir.File("out")))
        .ExpectMessage(MessageKind::Information, QStringLiteral("2 sounds saved to disk."));
    Button(*form, "saveButton")->click();
    EXPECT_TRUE(Prompts.AllMet());
    // Without a SaveDir yet the folder dialog starts in the game folder, not the current one.
    ASSERT_GE(Prompts.Shown().size(), 2u);
    EXPECT_FALSE(Form->GameDir().isEmpty());
    // The last prompt is the message with the count, so the folder dialog is the one before it;
    // its Text holds the folder it started in.
    EXPECT_EQ(Prompts.Shown()[Prompts.Shown().size() - 2].Text, Form->GameDir());
    EXPECT_EQ(Form->SaveDir(), QString::fromStdString(Dir.File("out")));
    // Entries 0 and 4 of the sound list are laser01 and vulcan. These are places in the list, not
    // rows of the window.
    for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
        const Sound& s = *Sounds().SoundList[2][i];
        const zev::Bytes file = ReadBytes(Dir.File("out/" + s.Name + ".wav"));
        WavInfo info;
        ASSERT_EQ(CheckWav(file, &info), WavCheck::Ok) << s.Name;
        // The window still shows 22 kHz, and Save writes the rate shown.
        EXPECT_EQ(info.SamplesPerSec, 22050u);
        EXPECT_EQ(zev::Bytes(info.Data.begin(), info.Data.end()), ReadSoundSamples(s, Sounds().Source(2)));
    }

    // One row: the save dialog proposes the name; the 11 kHz version is written at 11 kHz.
    ShowRate(*form, 1);
    Select(*form, {RowOf(*form, "plasma")});
    Prompts.ExpectSave(QStringLiteral("Save sound"), QString::fromStdString(Dir.File("out/p.wav")));
    Button(*form, "saveButton")->click();
    ASSERT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("plasma.wav"));
    EXPECT_EQ(Prompts.Shown().back().Dialog.Filter, QStringLiteral("Sounds (*.wav)|*.wav"));
    EXPECT_EQ(ReadBytes(Dir.File("out/p.wav")), BuildWavImage(Sounds().Source(1), 1, *Sounds().SoundList[1][3]));
    // The folder just chosen for several sounds is kept as SaveDir and does not move the file
    // dialogs: this one still starts in the game folder.
    EXPECT_EQ(Prompts.Shown().back().Dialog.InitialDir, Form->GameDir());
    // Replace, a sound dialog too, starts where that sound went; the folder is kept in zev2.ini.
    Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), std::nullopt);
    // The dialog is cancelled, as only its starting folder matters here.
    Button(*form, "replaceButton")->click();
    EXPECT_EQ(Prompts.Shown().back().Dialog.InitialDir, QString::fromStdString(Dir.File("out")));
    // The manager is closed before the main window finishes, and zev2.ini is read only after that.
    form.reset();
    Finish();
    EXPECT_NE(IniText().find("[Folders]\nSounds=" + Dir.File("out") + "\n"), std::string::npos) << IniText();
}

// Export all writes every sound of the rate shown, whatever category is chosen, as the WAV file
// the single Save would write for it.
TEST_F(SoundManagerTest, ExportAllWritesEverySoundOfTheRateAsItsWavFile)
{
    StartOn("sample");
    auto form = MainManager();
    const std::string dir = Dir.File("all");
    std::filesystem::create_directories(dir);
    for (int k : {2, 1}) {
        SCOPED_TRACE(k);
        // Both rates write files of the same names, so the folder is emptied first; otherwise the
        // files of the previous round could hide one that was not written.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ShowRate(*form, k);
        const auto& list = Sounds().SoundList[static_cast<std::size_t>(k)];
        Prompts.ExpectSaveDir(QString::fromStdString(dir))
            .ExpectMessage(MessageKind::Information,
                           QStringLiteral("%1 files written to %2.").arg(list.size()).arg(QString::fromStdString(dir)));
        Button(*form, "exportAllButton")->click();
        Prompts.Finish();
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
            ++files;
        // The count catches files too many, and the loop below catches missing or wrong ones.
        EXPECT_EQ(files, list.size());
        // The whole list is checked, although the window still shows the Weapons category alone.
        for (const auto& s : list)
            EXPECT_EQ(ReadBytes(dir + "/" + s->Name + ".wav"), BuildWavImage(Sounds().Source(static_cast<std::size_t>(k)), k, *s))
                << s->Name;
    }
}

// Copies in a manager on the main pair and pastes in one on a patch document. A name the patch
// already has takes the new samples in its old place; a new name goes to the end.
TEST_F(SoundManagerTest, CopyThenPasteIntoAPatchDocumentReplacesByNameAndAppendsTheRest)
{
    StartOn("sample");
    PatchDocument doc;
    // Both rates get the same names in the same order, as the two lists of a pair describe the
    // same sounds.
    for (std::size_t k = 1; k <= 2; ++k) {
        doc.PatchSounds[k].push_back(Sound::CreateWithData("laser02", zev::Bytes(k * 100, 1)));
        // 12.34 s at 22 kHz, 12.35 at 11 kHz: the two-space rule.
        doc.PatchSounds[k].push_back(Sound::CreateWithData("zzz", zev::Bytes(k * 136048, 2)));
    }
    // The clipboard is shared by the whole process, so a copy left by an earlier test would turn
    // Paste on too soon.
    ResourceClipboard().Clear();
    {
        // This manager is closed before the patch document's opens, so what is pasted later has to
        // outlive the window it was copied in.
        auto main = MainManager();
        EXPECT_FALSE(Action(*main, "pasteItem")->isEnabled());
        Select(*main, {RowOf(*main, "laser01"), RowOf(*main, "laser02"), RowOf(*main, "vulcan")});
        Action(*main, "copyItem")->trigger();
        // Copying turns Paste on at once, in the window that is already open.
        EXPECT_TRUE(Action(*main, "pasteItem")->isEnabled());
        EXPECT_TRUE(Action(*main, "pastePopupItem")->isEnabled());
        EXPECT_FALSE(Sounds().SoundsChanged) << "Copy changes nothing";
    }
    auto patch = PatchManager(doc);
    EXPECT_EQ(patch->windowTitle(), QStringLiteral("Sound Manager - untitled"));
    ShowCategory(*patch, 6);
    // zzz has no description of its own, so it appears under "Other" as an unknown sound. Its
    // 272096 samples at 22050 Hz last 12.33995 seconds, shown as 0:12.34.
    EXPECT_EQ(Rows(*patch), std::vector<QString>{QStringLiteral("Unknown sound\t0:12.34\tzzz\tR")});
    ASSERT_TRUE(Action(*patch, "pasteItem")->isEnabled());
    Action(*patch, "pasteItem")->trigger();
    EXPECT_TRUE(doc.Modified());
    for (std::size_t k = 1; k <= 2; ++k) {
        const SoundRecords& list = doc.PatchSounds[k];
        ASSERT_EQ(list.size(), 4u) << k;
        // laser02 keeps place 0 and zzz is left alone; laser01 and vulcan follow in the order they
        // were selected.
        const std::vector<std::string> names = {list[0]->Name, list[1]->Name, list[2]->Name, list[3]->Name};
        EXPECT_EQ(names, (std::vector<std::string>{"laser02", "zzz", "laser01", "vulcan"})) << k;
        const SoundRecords& main = Sounds().SoundList[k];
        // Each pair is a place in the patch and the entry of the main list it came from: laser02
        // is 0 from 1, laser01 is 2 from 0, vulcan is 3 from 4. Both rates are checked, though the
        // copy was made with 22 kHz showing.
        for (const auto& [at, from] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {2, 0}, {3, 4}})
            EXPECT_EQ(*list[at]->Data, ReadSoundSamples(*main[from], Sounds().Source(k))) << k << " " << at;
    }
    ShowCategory(*patch, 0);
    // All three carry the R mark, because a patch document's sounds are held in memory.
    EXPECT_EQ(Rows(*patch), (std::vector<QString>{QStringLiteral("Laser fire 1\t0:00.30\tlaser01\tR"),
                                                  QStringLiteral("Laser fire 2\t0:00.30\tlaser02\tR"),
                                                  QStringLiteral("Vulcan cannon fire\t0:00.25\tvulcan\tR")}));
    ResourceClipboard().Clear();
}

TEST_F(SoundManagerTest, DeleteIsOnlyOfferedInAPatchDocumentAndAsksFirst)
{
    StartOn("sample");
    {
        auto main = MainManager();
        Select(*main, {0, 1});
        for (const char* item : {"deleteItem", "deletePopupItem"})
            EXPECT_FALSE(Action(*main, item)->isEnabled()) << item;
        // Called directly, past the disabled menu items, the method itself must refuse. No prompt
        // is queued, as it must not even ask.
        main->DeleteSelected();
        EXPECT_EQ(Sounds().SoundList[1].size(), 15u);
    }
    PatchDocument doc;
    // A sound is added to both rates before the next name, so the two lists stay in step.
    for (const char* name : {"laser01", "laser02", "vulcan"})
        for (std::size_t k = 1; k <= 2; ++k)
            doc.PatchSounds[k].push_back(Sound::CreateWithData(name, zev::Bytes(k * 50, 7)));
    auto patch = PatchManager(doc);
    EXPECT_TRUE(Action(*patch, "deleteItem")->isEnabled());
    Select(*patch, {RowOf(*patch, "laser01"), RowOf(*patch, "vulcan")});
    EXPECT_TRUE(Action(*patch, "deleteItem")->isEnabled());
    EXPECT_TRUE(Action(*patch, "deletePopupItem")->isEnabled());
    // Answering No must leave both the list and the document's modified flag as they were.
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 2 resources?"), PromptAnswer::No);
    Action(*patch, "deleteItem")->trigger();
    EXPECT_EQ(doc.PatchSounds[1].size(), 3u);
    EXPECT_FALSE(doc.Modified());
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 2 resources?"), PromptAnswer::Yes);
    Action(*patch, "deleteItem")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_TRUE(doc.Modified());
    // The deletion reaches both rates, although the window shows just one of them.
    for (std::size_t k = 1; k <= 2; ++k) {
        ASSERT_EQ(doc.PatchSounds[k].size(), 1u);
        EXPECT_EQ(doc.PatchSounds[k][0]->Name, "laser02");
    }
    // The 100 samples left at 22050 Hz last 0.0045 seconds, which shows as 0:00.00.
    EXPECT_EQ(Rows(*patch), std::vector<QString>{QStringLiteral("Laser fire 2\t0:00.00\tlaser02\tR")});
}

// Without a hoard file a second button lies over the "Hoard mode" item and catches the mouse, but
// the keyboard can still reach the item beneath. The window then has to go back to "Doors" by
// itself.
TEST_F(SoundManagerTest, TheCoveredHoardItemReachedByKeyboardFallsBackToDoors)
{
    // StartOn gives up on missing demo files before it starts the main window, so the sample data
    // can still be tried afterwards.
    StartOn("demo") || StartOn("sample");
    Form->Files().HoardLoaded = false; // as without a hoard file
    auto form = MainManager();
    auto* cover = Button(*form, "hoardCover");
    auto* hoard = Button(*form, "showButton5");
    EXPECT_TRUE(cover->isVisible());
    // The two must match exactly, or a click near the edge would reach the item below.
    EXPECT_EQ(cover->geometry(), hoard->geometry());
    // A click lands on the cover, which never stays checked.
    QTest::mouseClick(cover, Qt::LeftButton);
    EXPECT_FALSE(cover->isChecked());
    EXPECT_TRUE(Button(*form, "showButton0")->isChecked());
    // The arrow key from "Doors" reaches the real item: the list shows the doors again.
    auto* doors = Button(*form, "showButton4");
    doors->click();
    const std::vector<QString> doorRows = Rows(*form);
    doors->setFocus();
    // Down moves from item 4 to item 5, the covered one, and the window must answer by checking
    // item 4 again.
    QTest::keyClick(doors, Qt::Key_Down);
    EXPECT_TRUE(doors->isChecked());
    EXPECT_FALSE(hoard->isChecked());
    EXPECT_EQ(Rows(*form), doorRows);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sound Manager - ") + QString::fromStdString(Game("descent2.s22")));

    // In a patch document the same.
    PatchDocument doc;
    auto patch = PatchManager(doc);
    EXPECT_TRUE(Button(*patch, "hoardCover")->isVisible());
    // click() goes straight to the item whatever lies on top of it, so it takes the same way in as
    // the arrow key.
    Button(*patch, "showButton5")->click();
    EXPECT_TRUE(Button(*patch, "showButton4")->isChecked());
}

TEST_F(SoundManagerTest, HoardModeShowsThePairsPerRateWithoutCopyPasteOrDelete)
{
    StartOn("sample");
    // The checks below need the hoard file that comes with the sample data.
    ASSERT_TRUE(Form->Files().HoardLoaded);
    auto form = MainManager();
    // Something to paste, which hoard mode must not offer.
    Action(*form, "copyItem")->trigger();
    // With an empty clipboard Paste would be off anyway, and the check in hoard mode would prove
    // nothing.
    ASSERT_TRUE(Action(*form, "pasteItem")->isEnabled());
    EXPECT_FALSE(Button(*form, "hoardCover")->isVisible());
    ShowCategory(*form, HoardCategoryIndex);
    const QString hoardPath = QString::fromStdString(Form->Files().Hoard->Path);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sound Manager - ") + hoardPath);
    // All three share one description, so they stand by length: 0.73, 1.00 and 1.64 seconds, which
    // puts hoard002 before hoard001.
    const std::vector<QString> rows = {QStringLiteral("Unknown sound\t0:00.73\thoard002\t"),
                                       QStringLiteral("Unknown sound\t0:01.00\thoard001\t"),
                                       QStringLiteral("Unknown sound\t0:01.64\thoard003\t")};
    for (int k : {2, 1}) {
        ShowRate(*form, k);
        EXPECT_EQ(Rows(*form), rows) << k;
        // Both rates of the hoard sounds come from one file, so the title stays the same when the
        // rate changes.
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Sound Manager - ") + hoardPath);
        for (const char* item : {"copyItem", "pasteItem", "deleteItem", "copyPopupItem", "pastePopupItem", "deletePopupItem"})
            EXPECT_FALSE(Action(*form, item)->isEnabled()) << item;
        // Replace and Adjust volume are off in hoard mode even for a single row, while Save still
        // works.
        EXPECT_FALSE(Button(*form, "replaceButton")->isEnabled());
        EXPECT_FALSE(Button(*form, "adjustVolumeButton")->isEnabled());
        EXPECT_TRUE(Button(*form, "saveButton")->isEnabled());
    }
    // Saving takes the samples from the hoard file.
    Select(*form, {RowOf(*form, "hoard001")});
    Prompts.ExpectSave(QStringLiteral("Save sound"), QString::fromStdString(Dir.File("h.wav")));
    Button(*form, "saveButton")->click();
    WavInfo info;
    const zev::Bytes file = ReadBytes(Dir.File("h.wav"));
    ASSERT_EQ(CheckWav(file, &info), WavCheck::Ok);
    // The loop above ended on 11 kHz, so the 1.00 second of hoard001 is 11025 samples.
    EXPECT_EQ(info.Data.size(), 11025u);
    EXPECT_EQ(info.SamplesPerSec, 11025u);
    EXPECT_EQ(zev::Bytes(info.Data.begin(), info.Data.end()),
              ReadSoundSamples(*Form->Files().Hoard->Sounds[0], {Form->Files().Hoard->Path, 60677}));
    ResourceClipboard().Clear();
}

// Classic conversion takes the left channel's high bytes and skips frames to reach each rate. The
// ramp makes the frame a byte was taken from visible in its value.
TEST_F(SoundManagerTest, ReplaceFromA44kStereo16BitWavChangesBothRatesAndSurvivesSaveMainSoundAs)
{
    StartOn("sample");
    const std::size_t frames = 66150; // 1.5 s
    // Left channel: a ramp in the high byte; right channel: noise that must not matter.
    const auto left = [](std::size_t f) { return static_cast<int>((f % 256) * 256) - 32768 + 17; };
    // The right channel is a constant 12345, so mixing it in would shift the expected values.
    zev::test::WriteBytes(Dir.File("new.wav"),
                          MakeWav(44100, 2, 16, frames, [&](std::size_t f, int c) { return c == 0 ? left(f) : 12345; }));
    {
        auto form = MainManager();
        Select(*form, {RowOf(*form, "laser01")});
        Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("new.wav")));
        Button(*form, "replaceButton")->click();
        ASSERT_TRUE(Prompts.AllMet());
        EXPECT_EQ(Prompts.Shown().back().Dialog.Filter, QStringLiteral("Sounds (*.wav)|*.wav"));
        // 66150 frames at 44100 Hz last 1.5 seconds, and R marks the samples now held in memory.
        EXPECT_EQ(List(*form)->RowText(RowOf(*form, "laser01")), QStringLiteral("Laser fire 1\t0:01.50\tlaser01\tR"));
        EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{RowOf(*form, "laser01")});
        // A single Replace, made with 22 kHz showing, has to change the 11 kHz version too.
        ShowRate(*form, 1);
        EXPECT_EQ(List(*form)->RowText(RowOf(*form, "laser01")), QStringLiteral("Laser fire 1\t0:01.50\tlaser01\tR"));
    }
    EXPECT_TRUE(Sounds().SoundsChanged);
    // Three entries, so that the rate index 1 or 2 can be used directly; entry 0 stays empty.
    std::array<zev::Bytes, 3> expected;
    for (std::size_t k = 1; k <= 2; ++k) {
        const Sound& s = *Sounds().SoundList[k][0];
        ASSERT_TRUE(s.HasData());
        // Integer division drops the incomplete last step: 66150 / 4 gives 16537 samples at 11
        // kHz, and 132300 / 4 gives 33075 at 22 kHz.
        const std::size_t n = frames * (k == 1 ? 1 : 2) / 4;
        ASSERT_EQ(s.Data->size(), n);
        // 44100 Hz is four times 11025 and twice 22050, so every fourth or every second frame is
        // taken.
        const std::size_t step = k == 1 ? 4 : 2;
        // Checks one byte in 997. For j = 1 at 11 kHz the source would be frame 4: left(4) is
        // -31727, its high byte is -124, and adding 128 gives 4, the frame number modulo 256.
        for (std::size_t j = 0; j < n; j += 997)
            EXPECT_EQ((*s.Data)[j], static_cast<std::uint8_t>(((left(j * step) >> 8) + 128) & 0xFF)) << k << " " << j;
        expected[k] = *s.Data;
    }

    std::filesystem::create_directories(Dir.File("out"));
    // Only the .s22 name is given; the .s11 file has to appear beside it.
    Prompts.ExpectSave(QStringLiteral("Save main sound file"), QString::fromStdString(Dir.File("out/descent2.s22")));
    Command("saveMainSndFileAs")->trigger();
    ASSERT_TRUE(Prompts.AllMet());
    for (std::size_t k = 1; k <= 2; ++k) {
        const std::string path = Dir.File(k == 1 ? "out/descent2.s11" : "out/descent2.s22");
        SoundDirectory dir = ReadSoundDirectory(path);
        // Replacing a sound must not add or drop an entry, so the saved pair still holds the
        // sample data's 15 sounds.
        ASSERT_EQ(dir.Sounds.size(), 15u);
        EXPECT_EQ(dir.Sounds[0]->Name, "laser01");
        // The samples are read back from the saved file at its own data start, not from memory.
        EXPECT_EQ(ReadSoundSamples(*dir.Sounds[0], path, dir.DataStart), expected[k]) << k;
    }
    // Reopened on the saved pair, the row keeps its new length and has lost its mark.
    auto again = MainManager();
    EXPECT_EQ(List(*again)->RowText(RowOf(*again, "laser01")), QStringLiteral("Laser fire 1\t0:01.50\tlaser01\t"));
}

// A stereo 44.1 kHz WAV whose sound is all in its right channel: Classic (the first choice) hears
// the left one only, silence; High quality mixes both into both rates. The choice is the settings':
// the next window, a patch document's among them, starts on it, and zev2.ini keeps it.
TEST_F(SoundManagerTest, HighQualityReplaceHoldsBothChannelsAndTheChoiceIsKept)
{
    StartOn("sample");
    const std::size_t frames = 22050;
    // Half a second of a 440 Hz tone with an amplitude of 16000, in the right channel only.
    zev::test::WriteBytes(Dir.File("right.wav"), MakeWav(44100, 2, 16, frames, [](std::size_t f, int c) {
                              return c == 0 ? 0 : static_cast<int>(std::lround(16000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(f) / 44100.0)));
                          }));
    // The middle value 128 is silence in unsigned 8-bit samples.
    const auto silent = [](const zev::Bytes& b) { return std::all_of(b.begin(), b.end(), [](std::uint8_t v) { return v == 128; }); };
    {
        auto form = MainManager();
        EXPECT_EQ(form->findChild<QGroupBox*>(QStringLiteral("conversionBox"))->title(), QStringLiteral("Conversion:"));
        EXPECT_TRUE(Button(*form, "classicButton")->isChecked());
        EXPECT_EQ(Button(*form, "qualityButton")->text(), QStringLiteral("High &quality"));
        Select(*form, {RowOf(*form, "laser01")});
        Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("right.wav")));
        Button(*form, "replaceButton")->click();
        ASSERT_TRUE(Prompts.AllMet());
        for (std::size_t k = 1; k <= 2; ++k)
            EXPECT_TRUE(silent(*Sounds().SoundList[k][0]->Data)) << "classic, rate " << k;
        // The same window replaces the same sound again, so the choice must be taken at each
        // Replace and not once when the window opens.
        Button(*form, "qualityButton")->click();
        Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("right.wav")));
        Button(*form, "replaceButton")->click();
        ASSERT_TRUE(Prompts.AllMet());
        for (std::size_t k = 1; k <= 2; ++k) {
            const zev::Bytes& made = *Sounds().SoundList[k][0]->Data;
            // 22050 frames give 5512 samples at 11 kHz and 11025 at 22 kHz. The peak expected
            // below is 16000 / 32768 / 2, about 0.244, and the tolerance of 0.02 is some two and a
            // half 8-bit steps.
            EXPECT_EQ(made.size(), frames * k / 4);
            // The right channel's tone at half its level (mixed with the silent left).
            EXPECT_NEAR(MeasureSoundLevels(made).Peak, 16000.0 / 32768 / 2, 0.02) << "quality, rate " << k;
        }
    }
    PatchDocument doc;
    for (std::size_t k = 1; k <= 2; ++k)
        doc.PatchSounds[k].push_back(Sound::CreateWithData("laser01", zev::Bytes(k * 100, 1)));
    {
        auto patch = PatchManager(doc);
        EXPECT_TRUE(Button(*patch, "qualityButton")->isChecked());
        Select(*patch, {RowOf(*patch, "laser01")});
        Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("right.wav")));
        Button(*patch, "replaceButton")->click();
        ASSERT_TRUE(Prompts.AllMet());
        // The same file and the same choice must give the same bytes in a patch document as in the
        // main pair.
        EXPECT_EQ(*doc.PatchSounds[2][0]->Data, *Sounds().SoundList[2][0]->Data);
    }
    // The main window's sounds were changed above, so closing asks about them. Answering No leaves
    // the files alone, yet the conversion choice must still reach zev2.ini.
    Prompts.ExpectMessage(MessageKind::Confirmation,
                          QStringLiteral("Sound resources have changed.\rSave main sound files before closing?"), PromptAnswer::No);
    Finish();
    EXPECT_EQ(IniFile::Load(IniPath()).Get("Misc", "SoundConversion"), "quality");
}

TEST_F(SoundManagerTest, ReplaceRefusesAFileThatIsNotAWavAndChangesNothing)
{
    StartOn("sample");
    // A hundred equal bytes have no RIFF header, so the file cannot pass for a WAV.
    zev::test::WriteBytes(Dir.File("bad.wav"), zev::Bytes(100, 'x'));
    auto form = MainManager();
    const std::vector<QString> before = Rows(*form);
    Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("bad.wav")))
        .ExpectMessage(MessageKind::Information, QString::fromStdString(Dir.File("bad.wav")) +
                                                  QStringLiteral(" is not a WAV sound file"));
    // The window opens with its first row selected, so Replace works without a selection made
    // here.
    Button(*form, "replaceButton")->click();
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(Rows(*form), before);
    EXPECT_FALSE(Sounds().SoundsChanged);
    // Cancelled: nothing either.
    Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), std::nullopt);
    Button(*form, "replaceButton")->click();
    // The flag has stayed false since the window opened, which covers the refused file and the
    // cancelled dialog alike.
    EXPECT_FALSE(Sounds().SoundsChanged);
}

TEST_F(SoundManagerTest, AdjustVolumeChangesTheShownRateOnlyAndCancelNothing)
{
    StartOn("sample");
    auto form = MainManager();
    const int row = RowOf(*form, "laser02");
    Select(*form, {row});
    // Read before the change, since the list holds the louder samples afterwards and the original
    // could not be had from it.
    const zev::Bytes original = ReadSoundSamples(*Sounds().SoundList[2][1], Sounds().Source(2));
    // The click does not return while the dialog is open. The second function works on the dialog
    // meanwhile and has to close it.
    WithModal([&] { Button(*form, "adjustVolumeButton")->click(); },
              [](QDialog& d) {
                  // A cast to a reference throws when some other dialog has opened, so the test
                  // cannot go on with the wrong one.
                  auto& dialog = dynamic_cast<AdjustVolumeDialog&>(d);
                  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Adjust volume"));
                  // The dialog proposes 200 percent until another value is set.
                  EXPECT_EQ(dialog.Percent(), 200);
                  dialog.SetPercent(300);
                  d.findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
              });
    const Sound& s22 = *Sounds().SoundList[2][1];
    ASSERT_TRUE(s22.HasData());
    EXPECT_EQ(*s22.Data, AdjustVolumeSamples(original, 300));
    // The volume changes the sample values and not their number, so the length, and with it the
    // time in the row, stays the same.
    EXPECT_EQ(s22.Length, static_cast<std::int32_t>(original.size()));
    // Replace changes both rates, but a new volume belongs to the rate shown.
    EXPECT_FALSE(Sounds().SoundList[1][1]->HasData()) << "the partner keeps its volume";
    EXPECT_EQ(List(*form)->RowText(row), QStringLiteral("Laser fire 2\t0:00.30\tlaser02\tR"));
    EXPECT_TRUE(Sounds().SoundsChanged);

    // Cleared so that the cancelled dialog can be seen to leave it alone.
    Sounds().SoundsChanged = false;
    Select(*form, {RowOf(*form, "plasma")});
    WithModal([&] { Button(*form, "adjustVolumeButton")->click(); },
              [](QDialog& d) { d.findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click(); });
    // A sound without data in memory still takes its samples from the file, so nothing was stored
    // for plasma.
    EXPECT_FALSE(Sounds().SoundList[2][3]->HasData());
    EXPECT_FALSE(Sounds().SoundsChanged);
}

// The strip says how loud the sound is and marks where it is clipped; Adjust volume says what the
// percentage would make of it before OK.
TEST_F(SoundManagerTest, TheStripShowsLevelsAndAdjustVolumePreviewsTheNewPeak)
{
    StartOn("sample");
    auto form = MainManager();
    auto* strip = form->findChild<WaveStrip*>(QStringLiteral("waveStrip"));
    Select(*form, {RowOf(*form, "laser02")});
    const zev::Bytes samples = ReadSoundSamples(*Sounds().SoundList[2][1], Sounds().Source(2));
    const SoundLevels levels = MeasureSoundLevels(samples);
    EXPECT_DOUBLE_EQ(strip->Levels().Peak, levels.Peak);
    EXPECT_TRUE(strip->LevelText().startsWith(QStringLiteral("Peak "))) << strip->LevelText().toStdString();
    EXPECT_EQ(strip->toolTip(), strip->LevelText());
    // Marked columns have to appear exactly when the measurement finds clipped samples; the check
    // holds for a sound with or without them.
    EXPECT_EQ(strip->ClippedColumns().empty(), levels.Clipped == 0);
    std::vector<QString> previews;
    WithModal([&] { Button(*form, "adjustVolumeButton")->click(); },
              [&](QDialog& d) {
                  auto& dialog = dynamic_cast<AdjustVolumeDialog&>(d);
                  EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("previewLabel"))->isVisible());
                  // 300 comes last, so that is the volume the OK below applies.
                  for (int percent : {100, 300}) {
                      dialog.SetPercent(percent);
                      previews.push_back(dialog.PreviewText());
                  }
                  d.findChild<QAbstractButton*>(QStringLiteral("okButton"))->click();
              });
    ASSERT_EQ(previews.size(), 2U);
    EXPECT_TRUE(previews[0].endsWith(QStringLiteral(", nothing clipped"))) << previews[0].toStdString();
    const SoundLevels loud = LevelsAfterVolume(samples, 300);
    // The sound must be loud enough to clip at 300 percent, or the preview's count and the marks
    // on the strip would go untested.
    ASSERT_GT(loud.Clipped, 0U);
    EXPECT_TRUE(previews[1].endsWith(QStringLiteral(", %1 samples clipped").arg(loud.Clipped))) << previews[1].toStdString();
    // After OK the strip shows the louder sound, clipped where the preview said.
    EXPECT_DOUBLE_EQ(strip->Levels().Peak, MeasureSoundLevels(AdjustVolumeSamples(samples, 300)).Peak);
    // The strip has to be drawn anew from the changed samples without another selection.
    EXPECT_FALSE(strip->ClippedColumns().empty());
}

TEST_F(SoundManagerTest, TheVolumeTestPlaysWhileTheWindowHasASoundLoadedAndTheWindowReloadsAfter)
{
    // SDL's dummy driver, like some real ones, opens one device at a time: the window must let go of
    // its own for the dialog's test.
    StartOn("sample");
    auto form = MainManager();
    Select(*form, {RowOf(*form, "laser02")});
    // The window's own player, not the Adjust Volume dialog's: it stands in the window's body.
    auto* player = form->findChild<QWidget*>(QStringLiteral("body"))
                       ->findChild<MediaPlayer*>(QStringLiteral("player"), Qt::FindDirectChildrenOnly);
    // Selecting a single row has already opened the sound in the window's player.
    ASSERT_TRUE(player->isOpen());
    // The device message is given once and then held back. The reset lets it appear again, so a
    // device still in use would be noticed below.
    zev::audio::ResetAudioDeviceMessage();
    // Both ways out are tried: Cancel leaves the sound as it was and OK changes it, and after
    // either the window must load it again.
    for (const char* close : {"cancelButton", "okButton"}) {
        WithModal([&] { Button(*form, "adjustVolumeButton")->click(); },
                  [close](QDialog& d) {
                      auto* test = d.findChild<QAbstractButton*>(QStringLiteral("testButton"));
                      test->click();
                      // One button starts and stops the test, and its text follows the state.
                      EXPECT_EQ(test->text(), QStringLiteral("&Stop")) << close;
                      EXPECT_EQ(d.findChild<MediaPlayer*>(QStringLiteral("player"))->mode(), MediaMode::Playing)
                          << close;
                      // The test sound is stopped before the dialog closes.
                      test->click();
                      d.findChild<QAbstractButton*>(QString::fromLatin1(close))->click();
                  });
        EXPECT_TRUE(Prompts.Shown().empty()) << "no message about the device";
        EXPECT_TRUE(player->isOpen()) << close;
        EXPECT_TRUE(player->isEnabled()) << close;
        // Once reloaded, the sound stands at its beginning.
        EXPECT_EQ(Text(*form, "playerPosition"), QStringLiteral("0:00.00"));
    }
}

// Plays one short sound to its end while noting what the window shows, then checks that everything
// is back at rest. The second half goes through play, pause, resume and stop.
TEST_F(SoundManagerTest, ASoundPlaysToItsEndWithTheTimeAndTheStripMoving)
{
    StartOn("sample");
    auto form = MainManager();
    auto* player = form->findChild<MediaPlayer*>(QStringLiteral("player"));
    auto* strip = form->findChild<WaveStrip*>(QStringLiteral("waveStrip"));
    Select(*form, {RowOf(*form, "fusion")});
    EXPECT_TRUE(strip->HasSound());
    EXPECT_EQ(strip->LengthMs(), 600);
    ASSERT_TRUE(player->isOpen());
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Play));
    EXPECT_FALSE(player->isButtonEnabled(MediaButton::Stop));
    // The spy is attached before the start so that the signal at the end cannot be missed.
    QSignalSpy ended(player, &MediaPlayer::notify);
    std::vector<QString> times;
    std::vector<int> lines;
    // Notes the time and the line's place at each tick. They are judged after the end, when the
    // window itself shows neither any more.
    QObject::connect(form->findChild<QTimer*>(QStringLiteral("playTimer")), &QTimer::timeout, [&] {
        times.push_back(Text(*form, "playerPosition"));
        lines.push_back(strip->PositionX());
    });
    form->PlaySelected();
    EXPECT_EQ(player->mode(), MediaMode::Playing);
    EXPECT_FALSE(player->isButtonEnabled(MediaButton::Play));
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Pause));
    // The sound lasts 600 ms, so five seconds leave ample room; wait() returns false if no signal
    // comes in that time.
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(Text(*form, "playerPosition"), QStringLiteral("0:00.00"));
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Play));
    EXPECT_FALSE(player->isButtonEnabled(MediaButton::Pause));
    // -1 means that the strip shows no line.
    EXPECT_EQ(strip->PositionX(), -1);
    // One moving value is enough, because the number of ticks in 600 ms depends on how busy the
    // machine is.
    EXPECT_TRUE(std::any_of(times.begin(), times.end(), [](const QString& t) { return t != QStringLiteral("0:00.00"); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](int x) { return x > 0; }));

    // Space plays, pauses and resumes; the list keeps the focus.
    List(*form)->setFocus();
    QTest::keyClick(List(*form), Qt::Key_Space);
    EXPECT_EQ(player->mode(), MediaMode::Playing);
    // The second press pauses, and the third goes on from there.
    QTest::keyClick(List(*form), Qt::Key_Space);
    EXPECT_EQ(player->mode(), MediaMode::Paused);
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Play));
    QTest::keyClick(List(*form), Qt::Key_Space);
    EXPECT_EQ(player->mode(), MediaMode::Playing);
    // In a plain list Space can change the selection; here it must leave the playing row selected.
    EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{RowOf(*form, "fusion")});
    // Stop goes back to the beginning, while a pause keeps its place.
    player->button(MediaButton::Stop)->click();
    EXPECT_EQ(player->mode(), MediaMode::Stopped);
    EXPECT_EQ(Text(*form, "playerPosition"), QStringLiteral("0:00.00"));
}

TEST_F(SoundManagerTest, F1OpensTheSoundManagersOwnPage)
{
    StartOn("sample");
    auto form = MainManager();
    Prompts.ExpectHelp(HelpSoundManager);
    // The key is sent to the list, where the focus is when the window opens, and has to lead to
    // the window's own help topic.
    QTest::keyClick(List(*form), Qt::Key_F1);
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_EQ(HelpTopicUrl(HelpSoundManager), QStringLiteral("qrc:/help/soundmanager.html#ctx-204"));
}

TEST_F(SoundManagerTest, TheFilterShowsMatchingNamesOrDescriptionsOnly)
{
    StartOn("sample");
    auto form = MainManager();
    auto* filter = form->findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    const std::vector<QString> all = Rows(*form);
    // LASER shows that case does not matter; cannon occurs in the descriptions alone, as the names
    // are fusion, plasma and vulcan; zzz matches nothing. The empty text comes last and must bring
    // back all the rows.
    for (const auto& [text, names] : std::vector<std::pair<const char*, std::vector<std::string>>>{
             {"LASER", {"laser01", "laser02"}}, {"cannon", {"fusion", "plasma", "vulcan"}}, {"zzz", {}}, {"", {}}}) {
        filter->setText(QString::fromLatin1(text));
        if (std::string(text).empty()) {
            EXPECT_EQ(Rows(*form), all);
            continue;
        }
        std::vector<std::string> shown;
        for (const QString& r : Rows(*form))
            shown.push_back(r.split(QLatin1Char('\t'))[2].toStdString());
        // The matches keep the order of the full list.
        EXPECT_EQ(shown, names) << text;
        // With no row left there is nothing to save, so Save goes off as it does in an empty
        // category.
        EXPECT_EQ(Button(*form, "saveButton")->isEnabled(), !names.empty()) << text;
    }

    // Typed key by key, every key refills the list; the keys still all reach the filter.
    ASSERT_NO_FATAL_FAILURE(TypeKeyByKey(*form, filter, QStringLiteral("laser02")));
    // laser02 matches a single sound by its name.
    EXPECT_EQ(Rows(*form).size(), 1u);
}

TEST_F(SoundManagerTest, WithoutAnAudioDeviceItSaysSoOnceAndStillBrowsesSavesAndReplaces)
{
    StartOn("sample");
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    const std::string saved = old != nullptr ? old : "";
    // SDL cannot open a driver that does not exist, which makes the machine look as if it had no
    // sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    zev::audio::ResetAudioDeviceMessage();
    // Exactly one warning is queued, whatever its text. The rate and category changes below try
    // other sounds and must not bring a second.
    Prompts.ExpectMessage(MessageKind::Warning, std::nullopt);
    {
        auto form = MainManager();
        EXPECT_TRUE(Prompts.AllMet());
        auto* player = form->findChild<MediaPlayer*>(QStringLiteral("player"));
        // The player is off although one row is selected, so the missing device alone decides
        // here.
        EXPECT_FALSE(player->isEnabled());
        ShowRate(*form, 1);
        ShowCategory(*form, 6);
        EXPECT_FALSE(Rows(*form).empty());
        Select(*form, {0});
        Prompts.ExpectSave(QStringLiteral("Save sound"), QString::fromStdString(Dir.File("s.wav")));
        Button(*form, "saveButton")->click();
        EXPECT_TRUE(std::filesystem::exists(Dir.File("s.wav")));
        // 2205 frames at 22050 Hz last a tenth of a second, in 8-bit mono this time.
        zev::test::WriteBytes(Dir.File("new.wav"), MakeWav(22050, 1, 8, 2205, [](std::size_t f, int) { return static_cast<int>(f % 200); }));
        Prompts.ExpectOpen(QStringLiteral("Replace sound with:"), QString::fromStdString(Dir.File("new.wav")));
        Button(*form, "replaceButton")->click();
        EXPECT_TRUE(Prompts.AllMet());
        // The time shown is that of the 11 kHz version: about 1102 samples at 11025 Hz, which
        // rounds to 0:00.10. The name is taken from the row itself, so the test does not depend on
        // which sound stands first.
        EXPECT_TRUE(List(*form)->RowText(0).endsWith(QStringLiteral("\t0:00.10\t") +
                                                     List(*form)->RowText(0).split(QLatin1Char('\t'))[2] +
                                                     QStringLiteral("\tR")));
    }
    // Later tests in this process use the same variable. If it was not set before, the dummy
    // driver is chosen, which needs no real device.
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
    // The warning has been given in this test, so the reset lets a later one get its own.
    zev::audio::ResetAudioDeviceMessage();
}

} // namespace zev::editor::test

namespace zev::editor::test {
namespace {

// The mission gets a whole sound pair of its own: the game's sounds in their usual order, with the
// selected ones exchanged. vulcan is in the patch too but left unselected, to show that the
// selection decides.
TEST_F(SoundManagerTest, UseInAMissionHogPutsOnlyTheSelectedSoundsIntoTheMissionsPair)
{
    StartOn("sample");
    PatchDocument doc;
    for (const char* name : {"laser01", "vulcan"})
        for (std::size_t k = 1; k <= 2; ++k)
            doc.PatchSounds[k].push_back(Sound::CreateWithData(name, zev::Bytes(k * 50, 7)));
    const std::string hog = Dir.File("game/missions/mine.hog");
    std::filesystem::create_directories(Dir.File("game/missions"));
    // The signature alone makes a HOG without entries, so the pair found later must have been
    // added by the command.
    zev::test::WriteBytes(hog, zev::test::ToBytes("DHF"));
    auto patch = PatchManager(doc);
    Select(*patch, {RowOf(*patch, "laser01")});
    // Three prompts follow one another: the HOG to use, a question whose text is not checked, and
    // the report with the count.
    Prompts.ExpectOpen(QStringLiteral("Use in a mission HOG"), QString::fromStdString(hog))
        .ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes)
        .ExpectMessage(MessageKind::Information, QStringLiteral("The mission's sound files now hold the 1 selected sounds."));
    Action(*patch, "useInMissionItem")->trigger();
    Prompts.Finish();
    // Read back from disk, so the check covers what was really written.
    const HogArchive archive = ReadHogArchive(hog);
    for (std::size_t k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        // The selection was made with 22 kHz showing, yet the HOG needs an entry for each rate.
        const HogEntry* e = FindEntry(archive.Entries, k == 1 ? "descent2.s11" : "descent2.s22");
        ASSERT_TRUE(e);
        const zev::Bytes data = HogEntryData(*e, archive.Songs, hog);
        // The entry's bytes are parsed as a sound file of their own.
        const SoundDirectory pair = ParseSoundDirectory(data, data.size(), "pair");
        const SoundRecords& stock = Sounds().SoundList[k];
        ASSERT_EQ(pair.Sounds.size(), stock.size());
        for (std::size_t i = 0; i < stock.size(); ++i) {
            // The names must match place by place, so a sound is exchanged where it stands and not
            // appended.
            EXPECT_EQ(pair.Sounds[i]->Name, stock[i]->Name) << i;
            // The selected sound in place, the one left unselected as the game has it.
            const auto want = stock[i]->Name == "laser01" ? static_cast<std::int32_t>(k * 50) : stock[i]->Length;
            EXPECT_EQ(pair.Sounds[i]->Length, want) << stock[i]->Name;
        }
    }
}

} // namespace
} // namespace zev::editor::test

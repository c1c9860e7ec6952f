/*
 * Drives the music manager window through its real widgets and checks what each command does to
 * the list, the player, the archive in memory and the files on disk. A test loads a small HOG into
 * the shared Archive, opens a window on it, queues the dialogs it expects in Prompts, clicks, and
 * then calls Finish before it looks at the outcome. The queue has to be filled before the click,
 * because the dialogs come up inside it. An edit reports itself through the Changed flag, or
 * through an undo stack once SetHistory has attached one, and then Changed stays false.
 */
#include "editor/music/MusicManager.h"

#include "addons/DxaArchive.h"
#include "audio/SongSynth.h"
#include "core/hog/HogEditing.h"

#include "core/hog/HogArchive.h"
#include "core/music/Music.h"
#include "core/hog/MusicEditing.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "audio/Player.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/platform/Help.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/ScriptedPrompts.h"
#include "editor/platform/AdjustVolumeDialog.h"
#include "core/music/HmpToMidi.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/KeyTyping.h"
#include "editor/platform/DocumentTestHost.h"
#include "editor/platform/DragTestSupport.h"
#include "editor/music/MusicTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace zev::editor {
namespace {

using zev::test::Bytes;
using zev::test::Cat;
using namespace zev::editor::test;

QString L(const char* s) { return QString::fromLatin1(s); }

// One expected list for a song source and a group. Group is an index shared by ChooseGroup and the
// name table in CaseName, so it has to stay within 0 to 2.
struct GroupCase {
    SongSourceKind Source;
    int Group;                 // 0 Levels, 1 Intermission, 2 Other
    std::vector<QString> Names; // the lines' song names, in list order
};

// Builds the readable part of a test's name, such as the sample source's name followed by Levels.
// GoogleTest accepts only unique names of letters, digits and underscores here, so a second case
// with the same source and group would clash.
std::string CaseName(const GroupCase& c)
{
    const char* groups[] = {"Levels", "Intermission", "Other"};
    return SourceName(c.Source) + groups[c.Group];
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GroupCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << CaseName(c); }

class MusicFormGroups : public MusicManagerTest, public testing::WithParamInterface<GroupCase> {};

// Runs once for each source and group pair. The order it expects is that of the descriptions, not
// of the names: descent.hmp comes after endlevel.hmp in the Intermission group.
TEST_P(MusicFormGroups, EachGroupListsItsSongsSortedByDescription)
{
    const GroupCase& c = GetParam();
    if (c.Source == SongSourceKind::Demo) {
        ZEV_REQUIRE_REALDATA();
        LoadFile(zev::test::RealDataFile("D2DEMO.HOG"));
    } else {
        LoadSample();
    }
    auto form = Manager(false);
    ChooseGroup(*form, c.Group);
    EXPECT_EQ(Names(*form), c.Names);
    // One flag drives the expectations for both outcomes. A group with songs has its first line
    // selected and loaded without a click, and an empty group has to switch off every command that
    // needs a song.
    const bool any = !c.Names.empty();
    EXPECT_EQ(Player(*form)->isEnabled(), any);
    EXPECT_EQ(Player(*form)->isButtonEnabled(MediaButton::Play), any);
    // A song that has just been loaded stands stopped at its start, so there is nothing to pause,
    // stop or go back from. The same holds when the group is empty.
    for (MediaButton b : {MediaButton::Pause, MediaButton::Stop, MediaButton::Prev})
        EXPECT_FALSE(Player(*form)->isButtonEnabled(b));
    for (const char* b : {"saveHmpButton", "saveMidiButton", "replaceButton", "adjustVolumeButton", "saveWavButton"})
        EXPECT_EQ(Button(*form, b)->isEnabled(), any) << b;
    EXPECT_EQ(Action(*form, "copyItem")->isEnabled(), any);
    EXPECT_EQ(Action(*form, "copyPopupItem")->isEnabled(), any);
    EXPECT_FALSE(Action(*form, "deleteItem")->isEnabled()) << "never in the main HOG";
    // The count is the window's own record of the selection. The selected rows and the loaded
    // index are checked beside it, since the three could drift apart.
    EXPECT_EQ(form->SelectedCount, any ? 1 : 0);
    if (any) {
        EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{0});
        EXPECT_EQ(form->LoadedIndex, 0);
        EXPECT_TRUE(Player(*form)->isOpen());
        // The total in the time label has to read exactly like the Length column of the line, so
        // both need the same rounding and format.
        EXPECT_EQ(TimeLabel(*form), QStringLiteral("0:00 / ") + LengthColumn(*form, 0));
    } else {
        EXPECT_EQ(form->LoadedIndex, -1);
        EXPECT_FALSE(Player(*form)->isOpen());
    }
}

// In the demo's lists each .hmp stands directly before the .hmq of the same stem. The Other group
// is empty for both sources, which covers the branch with no selection and no open player.
INSTANTIATE_TEST_SUITE_P(
    Music, MusicFormGroups,
    testing::Values(
        GroupCase{SongSourceKind::Sample, 0, {L("game01.hmp"), L("game02.hmp")}},
        GroupCase{SongSourceKind::Sample, 1, {L("briefing.hmp"), L("credits.hmp"), L("endlevel.hmp"), L("descent.hmp")}},
        GroupCase{SongSourceKind::Sample, 2, {}},
        GroupCase{SongSourceKind::Demo, 0,
                   {L("game01.hmp"), L("game01.hmq"), L("game02.hmp"), L("game02.hmq"), L("game03.hmp"),
                    L("game03.hmq")}},
        GroupCase{SongSourceKind::Demo, 1,
                   {L("briefing.hmp"), L("briefing.hmq"), L("credits.hmp"), L("credits.hmq"), L("endgame.hmp"),
                    L("endgame.hmq"), L("endlevel.hmp"), L("endlevel.hmq"), L("descent.hmp"), L("descent.hmq")}},
        GroupCase{SongSourceKind::Demo, 2, {}}),
    [](const testing::TestParamInfo<GroupCase>& p) { return CaseName(p.param); });

// Pins down the fixed look of the window: caption, columns, button texts, shortcuts and the help
// key. A changed object name fails here too, since the widgets are looked up by name.
TEST_F(MusicManagerTest, TheWindowHasItsCaptionColumnsAndSizes)
{
    LoadSample();
    auto form = Manager(false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Music Manager - ") + QString::fromStdString(ArchivePath));
    // The three stops begin the second to fourth columns of a row, in the order length, name and
    // replacement mark. The description needs no stop because it starts at the left edge.
    EXPECT_EQ(List(*form)->TabStops(), (std::vector<int>{128, 160, 209}));
    EXPECT_TRUE(List(*form)->IsSorted());
    EXPECT_GE(form->width(), 553);
    EXPECT_GE(form->height(), 314);
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"descriptionHeading", "Description"}, {"lengthHeading", "Length"}, {"nameHeading", "Name"}, {"repHeading", "Rep"}}) {
        auto* label = form->findChild<QLabel*>(L(name));
        // Stops the test at a heading that is not there, because the next line would otherwise
        // follow a null pointer. The loop also covers the headings used for the position check
        // further down.
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), L(text));
    }
    // Each heading starts where its column does.
    const int unit = List(*form)->BaseUnit();
    const int descriptionX = form->findChild<QLabel*>(L("descriptionHeading"))->x();
    // Tab stops count in quarters of the list's base unit. With a unit of 8 pixels the name column
    // starts 160 * 8 / 4 = 320 pixels to the right of the description. Multiplying before dividing
    // keeps the integer result from losing a remainder.
    EXPECT_EQ(form->findChild<QLabel*>(L("nameHeading"))->x() - descriptionX, 160 * unit / 4);
    // A row is one string with tabs between its columns. It ends in a tab because the replacement
    // column is there but empty; a replaced song has an R after that tab.
    EXPECT_EQ(Row(*form, 0), QStringLiteral("Level song 1\t") + LengthColumn(*form, 0) + QStringLiteral("\tgame01.hmp\t"));
    EXPECT_EQ(form->findChild<QRadioButton*>(L("levelsButton"))->text(), L("&Levels"));
    EXPECT_EQ(form->findChild<QRadioButton*>(L("intermissionButton"))->text(), L("&Intermission"));
    EXPECT_EQ(form->findChild<QRadioButton*>(L("otherButton"))->text(), L("O&ther"));
    EXPECT_EQ(Button(*form, "saveHmpButton")->text(), L("Save &HMP..."));
    EXPECT_EQ(Button(*form, "okButton")->text(), L("&Done"));
    EXPECT_TRUE(Button(*form, "okButton")->isDefault());
    for (const char* a : {"copyItem", "pasteItem", "deleteItem", "copyPopupItem", "pastePopupItem", "deletePopupItem"})
        ASSERT_NE(Action(*form, a), nullptr) << a;
    EXPECT_EQ(Action(*form, "copyItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(Action(*form, "pastePopupItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(Action(*form, "deleteItem")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_FALSE(Action(*form, "pasteItem")->isEnabled()) << "the clipboard is empty";

    // The help topic is scripted before the key press. F1 goes to the list and not to the window
    // itself, so this also shows that the key works while the list has the focus.
    Prompts.ExpectHelp(HelpMusicManager);
    QTest::keyClick(List(*form), Qt::Key_F1);
    Prompts.Finish();
}

// The filter works inside the chosen group and ignores case: CRED in capitals finds credits.hmp.
// The text "title and" is no part of the name descent.hmp, so that hit can come only from the
// description.
TEST_F(MusicManagerTest, TheFilterNarrowsTheGroupByNameOrDescriptionAndEmptyShowsAll)
{
    LoadSample();
    auto form = Manager(false);
    ChooseGroup(*form, 1);
    auto* filter = form->findChild<QLineEdit*>(L("filterEdit"));
    ASSERT_NE(filter, nullptr);
    filter->setText(L("CRED"));
    EXPECT_EQ(Names(*form), std::vector<QString>{L("credits.hmp")});
    filter->setText(L("title and"));
    EXPECT_EQ(Names(*form), std::vector<QString>{L("descent.hmp")});
    filter->setText(L("nothing like it"));
    EXPECT_TRUE(Names(*form).empty());
    // A filter without a match leaves no line selected, so the commands have to go off just as
    // they do in an empty group.
    EXPECT_FALSE(Button(*form, "saveMidiButton")->isEnabled());
    filter->clear();
    // Four is the full Intermission group of the sample, not the number of songs in the archive.
    // Clearing the filter also has to select a line again, which the next check covers.
    EXPECT_EQ(Names(*form).size(), 4u);
    EXPECT_EQ(form->SelectedCount, 1);

    // Typed key by key, every key refills the list; the keys still all reach the filter.
    ASSERT_NO_FATAL_FAILURE(TypeKeyByKey(*form, filter, L("cred")));
    EXPECT_EQ(Names(*form), std::vector<QString>{L("credits.hmp")});
}

// Several selected lines can be saved together, but playing, replacing and adjusting the volume
// work on one song and have to be off.
TEST_P(MusicFormSources, ThreeSelectedLinesSaveAsMidiIntoAFolder)
{
    // The loader reports whether the source could be had, so a machine without the real data skips
    // this case and does not fail it.
    if (!LoadSource(GetParam()))
        GTEST_SKIP() << "real game data not found; real-data case skipped";
    auto form = Manager(false);
    ChooseGroup(*form, 1);
    Select(*form, {0, 1, 2});
    EXPECT_EQ(form->SelectedCount, 3);
    EXPECT_FALSE(Player(*form)->isEnabled());
    EXPECT_FALSE(Button(*form, "replaceButton")->isEnabled());
    EXPECT_FALSE(Button(*form, "adjustVolumeButton")->isEnabled());
    EXPECT_TRUE(Button(*form, "saveMidiButton")->isEnabled());
    const std::string out = Dir.File("out");
    std::filesystem::create_directories(out);
    // With more than one line selected the command asks for a folder instead of a file name, and
    // it reports the number of files at the end.
    Prompts.ExpectSaveDir(QString::fromStdString(out))
        .ExpectMessage(MessageKind::Information, L("3 music files saved to disk."));
    Button(*form, "saveMidiButton")->click();
    Prompts.Finish();
    // The chosen folder is kept in the host, which is where the window leaves it after the save.
    EXPECT_EQ(Host.Save, QString::fromStdString(out));
    // The demo's briefing.hmp and briefing.hmq would both be briefing.mid: each keeps a file.
    const std::vector<std::string> files =
        GetParam() == SongSourceKind::Demo ? std::vector<std::string>{"briefing.hmq.mid", "briefing.mid", "credits.mid"}
                                    : std::vector<std::string>{"briefing.mid", "credits.mid", "endlevel.mid"};
    // The demo's first three lines are briefing.hmp, briefing.hmq and credits.hmp. The first
    // becomes briefing.mid; the second would get the same name, so it keeps its old extension and
    // becomes briefing.hmq.mid. That name is listed first because h sorts before m.
    EXPECT_EQ(zev::test::ListDir(out), files);
    for (const std::string& f : files)
        EXPECT_TRUE(IsMidiFile(out + "/" + f, RefusalMessage::Quiet)) << f;
}

// The fixture is shared with other tests of the window, and this runs its parameterized tests for
// both sources. The source's name alone is enough to make the test names unique.
INSTANTIATE_TEST_SUITE_P(Music, MusicFormSources, testing::Values(SongSourceKind::Sample, SongSourceKind::Demo),
                         [](const testing::TestParamInfo<SongSourceKind>& p) { return SourceName(p.param); });

// Dragging a line out of the list has to deliver the same bytes as the Save MIDI button, so that
// the two ways of exporting a song cannot drift apart.
TEST_F(MusicManagerTest, ADraggedSongArrivesAsTheMidiFileSaveMidiWrites)
{
    const Bytes song = NoteHmp(2);
    // The entry is the song followed by 400 zero bytes, so it is longer than the song in it. Many
    // of the tests load their songs this way.
    Load({{"game01.hmq", Cat({song, Bytes(400, 0)})}});
    auto form = Manager(false);
    const auto data = test::DragDataOf(*List(*form));
    ASSERT_TRUE(data);
    // The drag carries one URL to a local file, and that file has to be complete by the time the
    // drag data exists, because it is read right away below.
    ASSERT_EQ(data->urls().size(), 1);
    const std::string path = data->urls().front().toLocalFile().toStdString();
    // An .hmq entry is converted too, and the dragged file takes the entry's stem with the .mid
    // extension.
    EXPECT_EQ(std::filesystem::path(path).filename(), "game01.mid");
    EXPECT_TRUE(IsMidiFile(path, RefusalMessage::Quiet));
    const std::string saved = Dir.File("saved.mid");
    Prompts.ExpectSave(L("Save music"), QString::fromStdString(saved));
    Button(*form, "saveMidiButton")->click();
    Prompts.Finish();
    EXPECT_EQ(zev::test::ReadBytes(path), zev::test::ReadBytes(saved));
}

// Export all writes every song of the file, whatever group is shown, as HMP (No) or MIDI (Yes) files.
TEST_F(MusicManagerTest, ExportAllWritesEverySongAsHmpOrMidi)
{
    // The songs belong to different groups: descent.hmp is an Intermission song, the other two are
    // Levels. The text entry has to be left out, so three files are expected from four entries.
    Load({{"game01.hmp", NoteHmp(2)}, {"game02.hmp", NoteHmp(3)}, {"descent.hmp", NoteHmp(1)}, {"a.txt", {1}}});
    auto form = Manager(false);
    // The answer to the first question selects the format. Each row pairs an answer with the
    // complete content expected in the folder, in sorted order.
    const struct {
        PromptAnswer Answer;
        std::vector<std::string> Files;
    } cases[] = {
        {PromptAnswer::No, {"descent.hmp", "game01.hmp", "game02.hmp"}},
        {PromptAnswer::Yes, {"descent.mid", "game01.mid", "game02.mid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Files.front());
        // Each round gets a folder of its own. With a shared one the MIDI round would also list
        // the HMP files of the round before.
        zev::test::TempDir out;
        const QString folder = QString::fromStdString(out.Path());
        // The order of the script is the order in which the window asks: the format, the folder,
        // and then the report with the number of files.
        Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, c.Answer)
            .ExpectSaveDir(folder)
            .ExpectMessage(MessageKind::Information, QStringLiteral("3 files written to %1.").arg(folder));
        Button(*form, "exportAllButton")->click();
        Prompts.Finish();
        EXPECT_EQ(zev::test::ListDir(out.Path()), c.Files);
        // The names alone would also pass if the format were wrong, so the content is tested by
        // type. For No, descent.hmp has to be recognized as HMP; for Yes, descent.mid has to be
        // recognized as MIDI.
        for (const std::string& f : c.Files)
            EXPECT_EQ(c.Answer == PromptAnswer::Yes ? IsMidiFile(out.File(f), RefusalMessage::Quiet)
                                                    : IsHmpFile(out.File(f), RefusalMessage::Quiet),
                      true)
                << f;
    }
    // Cancel at the format question writes nothing.
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Cancel);
    // Only the format question is scripted here, so a folder question after the cancel would have
    // no answer waiting.
    Button(*form, "exportAllButton")->click();
    Prompts.Finish();
}

// The proposed file name takes its extension from the format being saved, not from the entry:
// game01.hmq is offered as game01.hmp and then as game01.mid.
TEST_F(MusicManagerTest, SaveHmpProposesHmpForAnHmqEntryAndWritesTheSongAsHeld)
{
    const Bytes song = NoteHmp(2);
    Load({{"game01.hmq", Cat({song, Bytes(400, 0)})}});
    auto form = Manager(false);
    const std::string target = Dir.File("saved.hmp");
    Prompts.ExpectSave(L("Save music"), QString::fromStdString(target));
    Button(*form, "saveHmpButton")->click();
    Prompts.Finish();
    // The last prompt shown holds what the dialog was opened with. It has to be looked at before
    // the next save, because back() then refers to the MIDI dialog.
    const auto& shown = Prompts.Shown().back();
    EXPECT_EQ(shown.Dialog.FileName, L("game01.hmp"));
    EXPECT_EQ(shown.Dialog.Filter, L("HMP files (*.hmp)|*.hmp"));
    EXPECT_EQ(shown.Dialog.DefaultExt, L("HMP"));
    // The entry held the song and 400 zero bytes after it, and the saved file has to be exactly
    // the song. The padding is therefore cut off on the way.
    EXPECT_EQ(zev::test::ReadBytes(target), song);

    const std::string mid = Dir.File("saved.mid");
    Prompts.ExpectSave(L("Save music"), QString::fromStdString(mid));
    Button(*form, "saveMidiButton")->click();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, L("game01.mid"));
    EXPECT_EQ(Prompts.Shown().back().Dialog.Filter, L("MIDI files (*.mid)|*.mid"));
    EXPECT_TRUE(IsMidiFile(mid, RefusalMessage::Quiet));
}

// Follows a replacement through every place that has to change: the line, the changed flag, the
// player, the entry, and finally a HOG written out and read back.
TEST_F(MusicManagerTest, ReplaceFromMidiMarksTheLineAndTheSavedHogHoldsTheConvertedSong)
{
    Load({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}, {"game02.hmp", Cat({NoteHmp(3), Bytes(400, 0)})}});
    const std::string mid = Write("new.mid", NoteMidi(5));
    auto form = Manager(false);
    // The argument of NoteHmp shows up as the song's length in seconds, so 2 gives 0:02. The tests
    // use different lengths to tell which song a line or the player holds.
    EXPECT_EQ(Row(*form, 0), L("Level song 1\t0:02\tgame01.hmp\t"));
    Prompts.ExpectOpen(L("Replace music with:"), QString::fromStdString(mid));
    Button(*form, "replaceButton")->click();
    Prompts.Finish();
    const auto& dialog = Prompts.Shown().back().Dialog;
    EXPECT_EQ(dialog.Filter, L("Music (*.mid, *.hm?)|*.mid;*.hm?|MIDI Music (*.mid)|*.mid|HMP Music (*.hm?)|*.hm?"));
    EXPECT_EQ(dialog.DefaultExt, L("MID"));
    // The new length of five seconds and the R both appear, while the entry keeps its name and its
    // .hmp extension although the chosen file was MIDI.
    EXPECT_EQ(Row(*form, 0), L("Level song 1\t0:05\tgame01.hmp\tR"));
    EXPECT_TRUE(Changed);
    EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(form->LoadedIndex, 0);
    // The player counts in milliseconds, and the integer division drops the part below a second. A
    // length of 5000 to 5999 passes, so a short tail after the last note does no harm.
    EXPECT_EQ(Player(*form)->length() / 1000, 5) << "the player holds the new song";
    // The entry is marked with this fixed text and not with the path of the chosen file. The
    // converted song itself is held by the song record.
    EXPECT_EQ(Archive.Entries[0]->RepFile, "dummy");

    const std::string saved = Dir.File("saved.hog");
    // The archive goes to a second file while ArchivePath names the one it was read from, so the
    // source is still whole when the untouched second song is needed.
    WriteHogArchive(saved, ArchivePath, Archive);
    const HogArchive back = ReadHogArchive(saved);
    ASSERT_EQ(back.Songs.size(), 2u);
    EXPECT_EQ(back.Songs[0]->Name, "game01.hmp");
    EXPECT_EQ(back.Songs[0]->LengthSeconds, 5u);
    // The song is loaded with the path of the new file, since the archive it belongs to was read
    // from there.
    const HmpFile hmp = back.Songs[0]->LoadHmp(saved);
    EXPECT_EQ(hmp.PlayingTime(), 5);
    EXPECT_EQ(back.Songs[1]->LengthSeconds, 3u) << "the other song is untouched";
}

// A failed replacement has to leave the earlier one in place, not fall back to the song of the
// file. That is why a good replacement is made first.
TEST_F(MusicManagerTest, AReplaceThatFailsHalfWayKeepsTheSongItHad)
{
    Load({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}});
    const std::string good = Write("new.mid", NoteMidi(5));
    // A MIDI header that passes the test, then a track that ends long before it says.
    zev::Bytes cutBytes = NoteMidi(7);
    // A MIDI header chunk takes 14 bytes and a track header 8, so a cut at 30 bytes leaves only 8
    // bytes of a track that announces far more. The file type test still passes, and the
    // conversion fails later.
    cutBytes.resize(30);
    const std::string cut = Write("cut.mid", cutBytes);
    auto form = Manager(false);
    Prompts.ExpectOpen(L("Replace music with:"), QString::fromStdString(good));
    Button(*form, "replaceButton")->click();
    Prompts.Finish();
    const QString replaced = Row(*form, 0);
    ASSERT_EQ(replaced, L("Level song 1\t0:05\tgame01.hmp\tR"));

    // The error box is the only sign of the failure that the user gets. The checks after it show
    // that nothing else has moved.
    Prompts.ExpectOpen(L("Replace music with:"), QString::fromStdString(cut)).ExpectErrorBox();
    Button(*form, "replaceButton")->click();
    Prompts.Finish();
    EXPECT_EQ(Row(*form, 0), replaced);
    ASSERT_TRUE(Archive.Songs[0]->HasReplacement());
    EXPECT_EQ(Archive.Songs[0]->LengthSeconds, 5u);
    // The size is kept both in the entry and in the song record, and the two have to agree. A
    // replacement that stopped between the two updates would show here.
    EXPECT_EQ(Archive.Entries[0]->Size, Archive.Songs[0]->Size);
    // Selects the line again and has the window show the selection, so that the player has to load
    // the song anew. This proves that the record can still be played, not just that the old player
    // was left open.
    List(*form)->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    form->ShowSelection();
    EXPECT_EQ(Player(*form)->length() / 1000, 5) << "the song it had still plays";
}

// Unlike the cut MIDI file, this one is turned down by the file type test, so the user gets a
// plain message with the path and no error box.
TEST_F(MusicManagerTest, ReplaceFromATextFileIsRefusedAndChangesNothing)
{
    Load({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}});
    const std::string text = Write("notes.txt", zev::test::ToBytes("just some notes, no music"));
    auto form = Manager(false);
    // Taken before the attempt, so that the last check compares the line with its own earlier text
    // and not with a literal.
    const QString before = Row(*form, 0);
    Prompts.ExpectOpen(L("Replace music with:"), QString::fromStdString(text))
        .ExpectMessage(MessageKind::Information, QString::fromStdString(text) + L(" is not a music file"));
    Button(*form, "replaceButton")->click();
    Prompts.Finish();
    ExpectFirstSongUnchanged(*form, before, "the song is loaded again");
}

// The volume can be adjusted for HMP songs only, while a MIDI entry can still be played and
// replaced. Going back to a group with an HMP song has to switch the button on again.
TEST_F(MusicManagerTest, AdjustVolumeIsOffForAMidiEntry)
{
    Load({{"title.mid", NoteMidi(1)}, {"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}});
    auto form = Manager(false);
    ChooseGroup(*form, 2);
    ASSERT_EQ(Names(*form), std::vector<QString>{L("title.mid")});
    EXPECT_FALSE(Button(*form, "adjustVolumeButton")->isEnabled());
    EXPECT_TRUE(Button(*form, "replaceButton")->isEnabled());
    EXPECT_TRUE(Player(*form)->isButtonEnabled(MediaButton::Play));
    ChooseGroup(*form, 0);
    EXPECT_TRUE(Button(*form, "adjustVolumeButton")->isEnabled());
}

// Runs `act` on the Adjust volume dialog once Adjust volume has opened it.
void WithVolumeDialog(MusicManager& form, const std::function<void(AdjustVolumeDialog&)>& act)
{
    // The click below does not return until the dialog is closed, so the work is queued first and
    // runs in the dialog's own event loop. The action passed in has to close the dialog, or the
    // test would hang. An ASSERT inside the lambda leaves just the lambda, so this flag tells the
    // caller whether the dialog was reached.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<AdjustVolumeDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no Adjust volume dialog";
        seen = true;
        act(*dialog);
    });
    form.findChild<QPushButton*>(L("adjustVolumeButton"))->click();
    EXPECT_TRUE(seen);
}

// Trying out a volume has to leave no trace: the dialog plays the adjusted song in a player of its
// own, and Cancel keeps the song record as it was.
TEST_F(MusicManagerTest, AdjustVolumeTestPlaysThenStopsAndCancelChangesNothing)
{
    Load({{"game01.hmp", Cat({NoteHmp(3, 50), Bytes(400, 0)})}});
    auto form = Manager(false);
    const QString before = Row(*form, 0);
    WithVolumeDialog(*form, [](AdjustVolumeDialog& d) {
        EXPECT_EQ(d.windowTitle(), L("Adjust volume"));
        EXPECT_EQ(d.Percent(), 200);
        auto* test = d.findChild<QPushButton*>(L("testButton"));
        // One button both starts and stops the trial. Its text shows what the next click will do,
        // so it reads Stop while the song plays.
        test->click();
        EXPECT_EQ(test->text(), L("&Stop"));
        EXPECT_EQ(d.Player()->mode(), MediaMode::Playing);
        EXPECT_EQ(d.Player()->length() / 1000, 3) << "the adjusted song plays";
        test->click();
        EXPECT_EQ(test->text(), L("&Test"));
        // Stopping closes the dialog's player altogether and does not merely rewind it, so the
        // next trial has to open the song again.
        EXPECT_FALSE(d.Player()->isOpen());
        d.findChild<QPushButton*>(L("cancelButton"))->click();
    });
    ExpectFirstSongUnchanged(*form, before, "the song is back in the player");
}

TEST_F(MusicManagerTest, AdjustVolumeOkGivesTheSongItsScaledVersion)
{
    Load({{"game01.hmp", Cat({NoteHmp(3, 50), Bytes(400, 0)})}});
    auto form = Manager(false);
    // The expected bytes are made before the dialog opens, while the song is still the one from
    // the file. Made afterwards, they would start from a song that already holds its replacement.
    const Bytes expected = MakeVolumeAdjustedSong(*Archive.Songs[0], 150, ArchivePath)->ToBytes();
    WithVolumeDialog(*form, [](AdjustVolumeDialog& d) {
        d.SetPercent(150);
        d.findChild<QPushButton*>(L("okButton"))->click();
    });
    EXPECT_TRUE(Changed);
    // The replacement is a pointer that stays empty if OK did nothing, so the test has to stop
    // here before the next line follows it.
    ASSERT_TRUE(Archive.Songs[0]->ReplacementHmp);
    EXPECT_EQ(Archive.Songs[0]->ReplacementHmp->ToBytes(), expected);
    // Guards the comparison above: if scaling to 150 percent changed nothing, the test could pass
    // without showing that the volume was applied.
    EXPECT_NE(expected, NoteHmp(3, 50));
    EXPECT_EQ(Archive.Entries[0]->RepFile, "dummy");
    EXPECT_EQ(Row(*form, 0), L("Level song 1\t0:03\tgame01.hmp\tR"));
    EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{0});
    EXPECT_TRUE(Player(*form)->isOpen());
}

// Walks the player through its states with the real buttons. Play is enabled exactly when nothing
// is playing, and both Stop and the natural end lead back to position 0.
TEST_F(MusicManagerTest, PlayingFollowsTheButtonsAndTheEndReturnsToPlay)
{
    Load({{"game01.hmp", Cat({NoteHmp(1), Bytes(400, 0)})}});
    auto form = Manager(false);
    MediaPlayer* player = Player(*form);
    ASSERT_TRUE(player->isOpen());
    EXPECT_EQ(TimeLabel(*form), L("0:00 / 0:01"));

    // Emits the list's signal directly instead of sending mouse events. A double click on a line
    // has to start the song just as the Play button does.
    List(*form)->itemDoubleClicked(List(*form)->item(0));
    EXPECT_EQ(player->mode(), MediaMode::Playing);
    EXPECT_FALSE(player->isButtonEnabled(MediaButton::Play));
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Pause));
    // Pause is a toggle: the first click goes from Playing to Paused, the second one back to
    // Playing. Play becomes available in between, so either button can resume.
    player->button(MediaButton::Pause)->click();
    EXPECT_EQ(player->mode(), MediaMode::Paused);
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Play));
    player->button(MediaButton::Pause)->click();
    EXPECT_EQ(player->mode(), MediaMode::Playing);
    EXPECT_FALSE(player->isButtonEnabled(MediaButton::Play));
    player->button(MediaButton::Stop)->click();
    EXPECT_EQ(player->mode(), MediaMode::Stopped);
    EXPECT_EQ(player->position(), 0);
    EXPECT_EQ(TimeLabel(*form), L("0:00 / 0:01"));
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Play));
    EXPECT_FALSE(player->isButtonEnabled(MediaButton::Stop));

    // The spy is set up before Play so that the notification cannot be missed. The wait runs the
    // event loop, which the player needs to reach the end, and five seconds leave ample room for a
    // song of one second.
    QSignalSpy ended(player, &MediaPlayer::notify);
    player->button(MediaButton::Play)->click();
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(player->mode(), MediaMode::Stopped);
    EXPECT_EQ(player->position(), 0) << "back to the start";
    EXPECT_TRUE(player->isButtonEnabled(MediaButton::Play));
    EXPECT_FALSE(player->isButtonEnabled(MediaButton::Pause));
    EXPECT_EQ(TimeLabel(*form), L("0:00 / 0:01"));
}

// The song lasts three seconds, so the label has a whole second in which to show 0:01 before it
// moves on.
TEST_F(MusicManagerTest, TheTimerShowsThePositionWhilePlaying)
{
    Load({{"game01.hmp", Cat({NoteHmp(3), Bytes(400, 0)})}});
    auto form = Manager(false);
    List(*form)->itemDoubleClicked(List(*form)->item(0));
    // Wait for the player to pass the first second, then let the window's timer show it.
    QTRY_VERIFY_WITH_TIMEOUT(Player(*form)->position() >= 1000, 5000);
    // The label reads "0:01 / 0:03", and its first four characters are the position. The macro
    // keeps the event loop running until the text fits, which is what lets the window's timer
    // fire.
    QTRY_COMPARE_WITH_TIMEOUT(TimeLabel(*form).left(4), L("0:01"), 1000);
    EXPECT_TRUE(TimeLabel(*form).endsWith(L(" / 0:03")));
}

// A machine without sound has to keep every command that does not play. The warning comes once,
// even though each selection tries to load a song.
TEST_F(MusicManagerTest, WithoutAnAudioDeviceItSaysSoOnceAndTheOtherCommandsWork)
{
    Load({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}, {"game02.hmp", Cat({NoteHmp(3), Bytes(400, 0)})}});
    // The value is copied into a string because the pointer from getenv may no longer hold after
    // setenv. If the variable was not set, the tests go on with SDL's dummy driver.
    const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy";
    // From here to the restore at the end the checks are EXPECTs. An ASSERT would leave the test
    // early with the broken driver still set for the tests that follow.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The warning is shown once per process until it is reset. Without this call an earlier test
    // could have used it up, and the expected prompt would not come.
    audio::ResetAudioDeviceMessage();
    {
        Prompts.ExpectMessage(MessageKind::Warning, std::nullopt);
        auto form = Manager(false);
        Prompts.Finish();
        EXPECT_TRUE(Prompts.Shown().back().Text.contains(L("no audio device"))) << Prompts.Shown().back().Text.toStdString();
        EXPECT_FALSE(Player(*form)->isOpen());
        EXPECT_FALSE(Player(*form)->isButtonEnabled(MediaButton::Play));
        Select(*form, {1}); // no second box
        // The index follows the selection even though no player could be opened, so the commands
        // still know which song they work on.
        EXPECT_EQ(form->LoadedIndex, 1);
        EXPECT_TRUE(Button(*form, "saveMidiButton")->isEnabled());
        EXPECT_TRUE(Button(*form, "replaceButton")->isEnabled());

        const std::string mid = Dir.File("saved.mid");
        Prompts.ExpectSave(L("Save music"), QString::fromStdString(mid));
        Button(*form, "saveMidiButton")->click();
        const std::string replacement = Write("new.mid", NoteMidi(4));
        Prompts.ExpectOpen(L("Replace music with:"), QString::fromStdString(replacement));
        Button(*form, "replaceButton")->click();
        Prompts.Finish();
        EXPECT_TRUE(IsMidiFile(mid, RefusalMessage::Quiet));
        EXPECT_EQ(Row(*form, 1), L("Level song 2\t0:04\tgame02.hmp\tR"));
    }
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    // Allows the message again, so a later test starts with the same state as this one did.
    audio::ResetAudioDeviceMessage();
}

// Copies from one archive and pastes into another that already has a song of that name. There has
// to be one game01.hmp afterwards, holding the pasted seven seconds.
TEST_F(MusicManagerTest, PastingASongWhoseNameExistsReplacesIt)
{
    Load({{"game01.hmp", Cat({NoteHmp(7), Bytes(400, 0)})}});
    auto source = Manager(false);
    Prompts.Finish();
    source->CopySelected();
    ASSERT_TRUE(ResourceClipboard().CanPaste(ClipMusic));
    EXPECT_TRUE(Action(*source, "pasteItem")->isEnabled());
    // The window that copied is gone before the paste, so the clipboard must not depend on it.
    source.reset();

    // A document that has its own game01.hmp and another song.
    HogArchive doc = ReadHogArchive(Write("doc.hog", zev::test::MakeHog({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})},
                                                                         {"game02.hmp", Cat({NoteHmp(3), Bytes(400, 0)})}})));
    bool docChanged = false;
    // This window works on its own archive and reports through its own callback, so the fixture's
    // Changed flag says nothing here. The archive and the flag are declared earlier and thus
    // outlive the window.
    MusicManager form(Host, Dir.File("doc.hog"), L("doc.hog"), doc, [&] { docChanged = true; }, ManagedFile::Document);
    EXPECT_TRUE(Action(form, "pasteItem")->isEnabled());
    Action(form, "pasteItem")->trigger();
    EXPECT_TRUE(docChanged);
    auto named = [&](const std::string& name) {
        return std::count_if(doc.Entries.begin(), doc.Entries.end(), [&](const auto& e) { return e->Name == name; });
    };
    // Entries and songs are separate lists, so both are counted. A paste that added a record
    // without removing the old one would give 2 in one of them.
    EXPECT_EQ(named("game01.hmp"), 1);
    EXPECT_EQ(std::count_if(doc.Songs.begin(), doc.Songs.end(), [](const auto& s) { return s->Name == "game01.hmp"; }), 1);
    // The pasted entry goes to the end of the archive instead of taking the old one's place. The
    // window still shows it first, because its list is sorted by description.
    EXPECT_EQ(doc.Entries.back()->Name, "game01.hmp");
    EXPECT_EQ(doc.Entries.back()->RepFile, "dummy");
    EXPECT_EQ(Names(form), (std::vector<QString>{L("game01.hmp"), L("game02.hmp")}));
    EXPECT_EQ(Row(form, 0), L("Level song 1\t0:07\tgame01.hmp\tR"));
}

// Covers both sides of the rule: a main file refuses to delete, and a document deletes after a
// question whose wording follows the number of selected songs.
TEST_F(MusicManagerTest, DeleteIsOfferedOnlyInADocumentAndAsksFirst)
{
    Load({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}, {"game02.hmp", Cat({NoteHmp(3), Bytes(400, 0)})}});
    {
        auto main = Manager(false);
        Select(*main, {0, 1});
        EXPECT_FALSE(Action(*main, "deleteItem")->isEnabled());
        EXPECT_FALSE(Action(*main, "deletePopupItem")->isEnabled());
        // Calls the command directly, past the disabled menu items. No prompt is scripted, so the
        // refusal has to sit in the command itself and come before the question.
        main->DeleteSelected();
        EXPECT_EQ(Archive.Songs.size(), 2u);
        EXPECT_FALSE(Changed);
    }
    auto form = Manager(true);
    Select(*form, {0, 1});
    EXPECT_TRUE(Action(*form, "deleteItem")->isEnabled());
    // Two lines give "resources" and one line gives "resource". Answering No has to leave both the
    // archive and the changed flag alone.
    Prompts.ExpectMessage(MessageKind::Confirmation, L("Delete 2 resources?"), PromptAnswer::No);
    Action(*form, "deleteItem")->trigger();
    Prompts.Finish();
    EXPECT_EQ(Archive.Songs.size(), 2u);
    EXPECT_FALSE(Changed);

    Select(*form, {1});
    Prompts.ExpectMessage(MessageKind::Confirmation, L("Delete 1 resource?"), PromptAnswer::Yes);
    Action(*form, "deleteItem")->trigger();
    Prompts.Finish();
    EXPECT_TRUE(Changed);
    ASSERT_EQ(Archive.Songs.size(), 1u);
    EXPECT_EQ(Archive.Songs[0]->Name, "game01.hmp");
    // The song's entry has to go together with its song record, or the archive would keep an entry
    // for a song that is no longer there.
    ASSERT_EQ(Archive.Entries.size(), 1u);
    EXPECT_EQ(Names(*form), std::vector<QString>{L("game01.hmp")});
    // After the deletion the remaining line is selected, so the commands stay usable without
    // another click.
    EXPECT_EQ(form->SelectedCount, 1);
}

// Renders a short song to the end and checks the sound file's header, then cancels the rendering
// of a long one. The thirty seconds of the second song leave time for the cancel.
TEST_F(MusicManagerTest, SaveWavRendersTheSongAndCancelLeavesNoFile)
{
    Load({{"game01.hmp", Cat({NoteHmp(1), Bytes(400, 0)})}, {"game02.hmp", Cat({NoteHmp(30), Bytes(400, 0)})}});
    auto form = Manager(false);
    const std::string wav = Dir.File("song.wav");
    Prompts.ExpectSave(L("Save music"), QString::fromStdString(wav));
    Button(*form, "saveWavButton")->click();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, L("game01.wav"));
    const Bytes bytes = zev::test::ReadBytes(wav);
    // The plain WAV header takes 44 bytes, so a longer file has some sound in it, and the reads
    // below stay inside the data.
    ASSERT_GT(bytes.size(), 44u);
    // Reads n bytes, at most 4, as a little-endian number, starting from the highest. The bytes 44
    // AC 00 00 in hex give 0, 0, AC and then AC44, which is 44100.
    auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | bytes[at + static_cast<std::size_t>(i)];
        return v;
    };
    EXPECT_EQ(le(22, 2), 2u) << "stereo";
    EXPECT_EQ(le(24, 4), 44100u);
    EXPECT_EQ(le(34, 2), 16u);
    // Offset 40 holds the size of the sound data. Two channels of two bytes each at 44100 samples
    // make 176400 bytes a second, so the quotient is the length in seconds and may be off by 0.05.
    EXPECT_NEAR(static_cast<double>(le(40, 4)) / (44100.0 * 4), 1.0, 0.05) << "one second of sound";

    // Cancel as soon as the progress window is up: the long song leaves nothing behind.
    Select(*form, {1});
    const std::string cancelled = Dir.File("cancelled.wav");
    Prompts.ExpectSave(L("Save music"), QString::fromStdString(cancelled));
    bool sawProgress = false;
    // Queued before the click, because the rendering runs inside it and this can act only while
    // the window serves events. If the progress window were not there yet, the flag would stay
    // false and the test would fail.
    QTimer::singleShot(0, [&] {
        if (auto* p = form->findChild<QProgressDialog*>(L("wavProgress"))) {
            sawProgress = true;
            p->cancel();
        }
    });
    Button(*form, "saveWavButton")->click();
    Prompts.Finish();
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    // The two files are the archive under test and song.wav from the first half. A temporary file
    // from the cancelled rendering would make it three.
    EXPECT_EQ(zev::test::ListDir(Dir.Path()).size(), 2u) << "no scratch file is left either";
}

// Answers the format and target box of "Make music pack..." once it is up.
void AnswerMusicPackDialog(const char* format, const char* target, bool* targetEnabled = nullptr)
{
    // Everything is captured by value because this function returns before the timer fires. The
    // bool behind targetEnabled belongs to the caller and has to live until the click that opens
    // the dialog has returned.
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d && d->objectName() == QStringLiteral("MusicPackDialog"));
        // Read before any box is checked, so it tells how the dialog came up: the archive can be a
        // target for a document but not for a main file.
        if (targetEnabled)
            *targetEnabled = d->findChild<QRadioButton*>(QStringLiteral("archiveButton"))->isEnabled();
        d->findChild<QRadioButton*>(QString::fromLatin1(format))->setChecked(true);
        d->findChild<QRadioButton*>(QString::fromLatin1(target))->setChecked(true);
        // Accepting ends the dialog's event loop, so the click that opened it can go on to make
        // the pack.
        d->accept();
    });
}

// In a document the pack can go straight into the archive: one encoded entry for each song and a
// dxx-r.sng that names them.
TEST_F(MusicManagerTest, MakeMusicPackPutsTheEncodedSongsAndTheirListIntoTheDocument)
{
    // The songs are rendered with a soundfont, so without one there is nothing to encode and the
    // test is skipped. The other music pack tests begin with the same check.
    if (audio::SongSoundFont(Host.SoundFont()).empty())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    // The descent.sng entry lists the songs of the pack, one name to a line. The new list keeps
    // the order and the line ends and changes just the extensions.
    Load({{"descent.sng", zev::test::ToBytes("game01.hmp\r\ngame02.hmp\r\n")}, {"game01.hmp", NoteHmp(1)}, {"game02.hmp", NoteHmp(2)}});
    auto form = Manager(true);
    bool intoArchive = false;
    AnswerMusicPackDialog("flacButton", "archiveButton", &intoArchive);
    Prompts.ExpectMessage(MessageKind::Information,
                          QStringLiteral("2 songs as FLAC and dxx-r.sng put into main.hog.\rSave the HOG file to keep them."));
    Button(*form, "musicPackButton")->click();
    Prompts.Finish();
    EXPECT_TRUE(intoArchive);
    EXPECT_TRUE(Changed);
    const HogEntry* list = FindEntry(Archive.Entries, "dxx-r.sng");
    ASSERT_TRUE(list);
    EXPECT_EQ(HogEntryData(*list, Archive.Songs, ArchivePath), zev::test::ToBytes("game01.flac\r\ngame02.flac\r\n"));
    for (const char* name : {"game01.flac", "game02.flac"}) {
        const HogEntry* song = FindEntry(Archive.Entries, name);
        ASSERT_TRUE(song) << name;
        const auto data = HogEntryData(*song, Archive.Songs, ArchivePath);
        // The size is checked first because the next line reads four bytes. They are the marker at
        // the start of every FLAC stream, so this tells an encoded song from a renamed one.
        ASSERT_GE(data.size(), 4u);
        EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "fLaC") << name;
    }
    // The file itself waits for the document's Save.
    EXPECT_EQ(FindEntry(ReadHogArchive(ArchivePath).Entries, "dxx-r.sng"), nullptr);
}

// Made into the archive, a pack is one step: undone, the archive is as read (and made again in the
// other format, the undo brings the first pack's songs back).
TEST_F(MusicManagerTest, MakeMusicPackIsAStepOfTheArchivesHistory)
{
    if (audio::SongSoundFont(Host.SoundFont()).empty())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    Load({{"descent.sng", zev::test::ToBytes("game01.hmp\r\n")}, {"game01.hmp", Cat({NoteHmp(1), Bytes(400, 0)})}});
    const Bytes original = zev::test::ReadBytes(ArchivePath);
    QUndoStack history;
    auto form = Manager(true);
    // With a history attached, edits become steps on the undo stack instead of calls to the
    // changed callback. The path is passed as a function, so it is asked for when it is needed.
    form->SetHistory({&history, DefaultHistoryLimit}, [this] { return ArchivePath; });
    // Takes the entry names in archive order, so the comparisons below also notice an entry that
    // comes back in the wrong place.
    const auto names = [this] {
        std::vector<std::string> out;
        for (const auto& e : Archive.Entries)
            out.push_back(e->Name);
        return out;
    };
    const auto make = [&](const char* format) {
        AnswerMusicPackDialog(format, "archiveButton");
        Prompts.ExpectMessage(MessageKind::Information, std::nullopt);
        Button(*form, "musicPackButton")->click();
        Prompts.Finish();
    };
    const auto asRead = names();
    make("oggButton");
    EXPECT_EQ(history.undoText(), L("Make music pack"));
    EXPECT_FALSE(Changed) << "the history says it";
    const auto withOgg = names();
    EXPECT_NE(FindEntry(Archive.Entries, "game01.ogg"), nullptr);
    // The second pack is made on top of the first. It has to remove the Ogg song in the same step,
    // so that one undo both takes the FLAC song out and puts the Ogg song back.
    make("flacButton");
    EXPECT_EQ(FindEntry(Archive.Entries, "game01.ogg"), nullptr) << "the other format's song goes";
    history.undo();
    EXPECT_EQ(names(), withOgg);
    history.undo();
    EXPECT_EQ(names(), asRead);
    EXPECT_TRUE(history.isClean());
    // Goes forward and back once more before writing, so the file below comes from an archive that
    // has been through a redo as well.
    history.redo();
    EXPECT_EQ(names(), withOgg);
    history.undo();
    // Has to come before the archive is written while a history is attached. The undone archive
    // then has to give the original file byte for byte.
    PrepareForRewrite(history);
    WriteHogArchive(Dir.File("undone.hog"), ArchivePath, Archive);
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("undone.hog")), original);
}

// With the add-on as target the pack goes to a separate file, and the open archive stays as it is.
TEST_F(MusicManagerTest, MakeMusicPackWritesAnAddOnOfTheEncodedSongsAndTheirList)
{
    if (audio::SongSoundFont(Host.SoundFont()).empty())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    Load({{"descent.sng", zev::test::ToBytes("game01.hmp\r\ngame02.hmp\r\n")}, {"game01.hmp", NoteHmp(1)}, {"game02.hmp", NoteHmp(2)}});
    auto form = Manager(false);
    const std::string out = Dir.File("music.dxa");
    AnswerMusicPackDialog("oggButton", "addonButton");
    // The chosen name has no extension, and the report and the file both have music.dxa, so the
    // window adds the extension itself.
    Prompts.ExpectSave(QStringLiteral("Make music pack"), QString::fromStdString(Dir.File("music")))
        .ExpectMessage(MessageKind::Information,
                       QStringLiteral("2 songs as Ogg Vorbis and dxx-r.sng written to ") + QString::fromStdString(out) + QLatin1Char('.'));
    Button(*form, "musicPackButton")->click();
    Prompts.Finish();
    // Reads the add-on back instead of just checking that it is there. The songs come first in
    // list order and dxx-r.sng is the last member.
    const auto members = addons::ReadDxa(out);
    ASSERT_EQ(members.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(members[i].Name, i == 0 ? "game01.ogg" : "game02.ogg");
        ASSERT_GE(members[i].Data.size(), 4u);
        EXPECT_EQ(std::string(members[i].Data.begin(), members[i].Data.begin() + 4), "OggS");
    }
    EXPECT_EQ(members[2].Name, "dxx-r.sng");
    EXPECT_EQ(members[2].Data, zev::test::ToBytes("game01.ogg\r\ngame02.ogg\r\n"));
    EXPECT_FALSE(Changed) << "the main HOG is not touched";
}

TEST_F(MusicManagerTest, MakeMusicPackOfAMainFileGoesToAnAddOnAndCancelLeavesNothing)
{
    if (audio::SongSoundFont(Host.SoundFont()).empty())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    // Long songs, so that Cancel comes while they are rendered.
    Load({{"descent.sng", zev::test::ToBytes("game01.hmp\r\ngame02.hmp\r\ngame03.hmp\r\n")}, {"game01.hmp", NoteHmp(120)}, {"game02.hmp", NoteHmp(120)}, {"game03.hmp", NoteHmp(120)}});
    const std::size_t entries = Archive.Entries.size();
    auto form = Manager(false);
    const std::string out = Dir.File("music.dxa");
    // Starts as true although false is expected, so the check passes only if the dialog was really
    // reached and its button found disabled.
    bool intoArchive = true;
    AnswerMusicPackDialog("oggButton", "addonButton", &intoArchive);
    Prompts.ExpectSave(QStringLiteral("Make music pack"), QString::fromStdString(out));
    // Cancel as soon as the progress box is up; the window is served meanwhile.
    bool sawProgress = false;
    // Looks again every 5 milliseconds, because the progress box may not be visible at the first
    // try. The timer has to be stopped after the click, since its job is done once the command
    // returns.
    QTimer cancel;
    cancel.setInterval(5);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* p = form->findChild<QProgressDialog*>(QStringLiteral("musicPackProgress")); p && p->isVisible()) {
            sawProgress = true;
            p->cancel();
        }
    });
    cancel.start();
    Button(*form, "musicPackButton")->click();
    cancel.stop();
    Prompts.Finish();
    EXPECT_FALSE(intoArchive) << "a main file is never the pack's target";
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(std::filesystem::exists(out));
    // A cancelled pack must leave neither a half-written file nor a new entry, and the song list
    // must not have been put into the archive either.
    EXPECT_EQ(Archive.Entries.size(), entries);
    EXPECT_FALSE(Changed);
    EXPECT_TRUE(Prompts.Shown().size() == 1) << "no message after a cancel";
}

// Every edit of the Music Manager as a step of the archive's history: done, undone (the same
// records, and the archive written is the file as read), redone, with the changed state and the
// lines of two windows on the archive following; then Revert to saved of a replaced song.
TEST_F(MusicManagerTest, EachEditUndoesToTheArchiveAsReadInBothWindows)
{
    Load({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}, {"game02.hmp", Cat({NoteHmp(3), Bytes(400, 0)})}});
    const Bytes original = zev::test::ReadBytes(ArchivePath);
    const std::string mid = Write("new.mid", NoteMidi(5));
    HogArchive other = ReadHogArchive(Write("other.hog", zev::test::MakeHog({{"game02.hmp", Cat({NoteHmp(9), Bytes(400, 0)})},
                                                                           {"game03.hmp", Cat({NoteHmp(4), Bytes(400, 0)})}})));
    QUndoStack history;
    auto form = Manager(true);
    auto second = Manager(true);
    // Both windows share one history and one archive. The edits are made in the first, and the
    // second has to follow each undo without being told by the test.
    for (MusicManager* f : {form.get(), second.get()})
        f->SetHistory({&history, DefaultHistoryLimit}, [this] { return ArchivePath; });
    // Compares addresses, not contents: an undo has to bring back the very same entry and song
    // records in the same order. Equal copies would fail, and so would the right records in the
    // wrong order.
    auto records = [this] {
        std::vector<const void*> out;
        for (const auto& e : Archive.Entries)
            out.push_back(e.get());
        for (const auto& m : Archive.Songs)
            out.push_back(m.get());
        return out;
    };
    // One edit of the window with the text its undo step has to carry. Do leaves the prompts it
    // queued for the loop to finish.
    struct Case {
        const char* What;
        QString Step;
        std::function<void()> Do;
    };
    // Each edit starts from the archive as read, because the loop undoes the one before. The order
    // of the cases therefore does not matter to their results.
    const Case cases[] = {
        {"replace", L("Replace game01.hmp"),
         [&] {
             Select(*form, {0});
             Prompts.ExpectOpen(L("Replace music with:"), QString::fromStdString(mid));
             Button(*form, "replaceButton")->click();
         }},
        {"volume", L("Adjust volume of game02.hmp"),
         [&] {
             Select(*form, {1});
             WithVolumeDialog(*form, [](AdjustVolumeDialog& d) {
                 d.SetPercent(150);
                 d.findChild<QPushButton*>(L("okButton"))->click();
             });
         }},
        {"paste", L("Paste 2 songs"),
         [&] {
             // Of the two songs one exists in the target and one does not, so this step both
             // replaces game02.hmp and adds game03.hmp. A single undo has to take back both.
             const std::vector<const Music*> songs = {other.Songs[0].get(), other.Songs[1].get()};
             ResourceClipboard().CopySongs(songs, Dir.File("other.hog"));
             form->PasteResources();
         }},
        {"delete", L("Delete 2 songs"),
         [&] {
             Select(*form, {0, 1});
             Prompts.ExpectMessage(MessageKind::Confirmation, L("Delete 2 resources?"), PromptAnswer::Yes);
             Action(*form, "deleteItem")->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto before = records();
        const auto rowsBefore = Names(*second);
        c.Do();
        Prompts.Finish();
        // The step is checked by its text, which shows that the whole edit arrived as one step
        // with the right name.
        EXPECT_EQ(history.undoText(), c.Step);
        EXPECT_FALSE(Changed); // the history says it
        EXPECT_FALSE(history.isClean());
        const auto after = records();
        history.undo();
        // The stack was clean at the start, so undoing the one step makes it clean again. That is
        // how an unchanged archive is recognized when a history is in use.
        EXPECT_TRUE(history.isClean());
        EXPECT_EQ(records(), before);
        EXPECT_EQ(Names(*second), rowsBefore);
        // The names alone would not show a replacement that was left behind, so the second
        // window's lines are also checked for the R in their last column.
        for (int line = 0; line < List(*second)->count(); ++line)
            EXPECT_FALSE(Row(*second, line).endsWith(L("\tR"))) << line;
        history.redo();
        // Redo has to bring back the records made by the first run and not build new ones. The
        // undo after it clears the way for the next case.
        EXPECT_EQ(records(), after);
        history.undo();
    }
    // Undone all, the archive writes as read.
    PrepareForRewrite(history);
    WriteHogArchive(Dir.File("undone.hog"), ArchivePath, Archive);
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("undone.hog")), original);
    // The clipboard is not part of any window, so the copied songs are removed here and do not
    // stay for later tests.
    ResourceClipboard().Clear();
}

// Reverting takes the song from the file on disk again and is a step of its own, on top of the
// replacement. It is offered in a main file too, but only while the line has a replacement.
TEST_F(MusicManagerTest, RevertToSavedBringsBackTheSongOnDiskAsAStep)
{
    Load({{"game01.hmp", Cat({NoteHmp(2), Bytes(400, 0)})}, {"game02.hmp", Cat({NoteHmp(3), Bytes(400, 0)})}});
    const Bytes original = zev::test::ReadBytes(ArchivePath);
    const std::string mid = Write("new.mid", NoteMidi(5));
    QUndoStack history;
    auto form = Manager(false);
    form->SetHistory({&history, DefaultHistoryLimit}, [this] { return ArchivePath; });
    Select(*form, {0});
    EXPECT_FALSE(Action(*form, "revertItem")->isEnabled());
    Prompts.ExpectOpen(L("Replace music with:"), QString::fromStdString(mid));
    Button(*form, "replaceButton")->click();
    Prompts.Finish();
    EXPECT_TRUE(Action(*form, "revertItem")->isEnabled());
    EXPECT_TRUE(Action(*form, "revertPopupItem")->isEnabled());
    Action(*form, "revertItem")->trigger();
    EXPECT_EQ(history.undoText(), L("Revert game01.hmp"));
    EXPECT_EQ(Row(*form, 0), L("Level song 1\t0:02\tgame01.hmp\t"));
    EXPECT_FALSE(Action(*form, "revertItem")->isEnabled());
    // Undoing the revert brings back the replaced song with its five seconds and its R, so a
    // replacement is not lost by reverting it.
    history.undo();
    EXPECT_EQ(Row(*form, 0), L("Level song 1\t0:05\tgame01.hmp\tR"));
    // The archive is written with both steps applied, not undone. It still has to equal the
    // original file, which shows that the revert leaves no trace of the replacement.
    history.redo();
    PrepareForRewrite(history);
    WriteHogArchive(Dir.File("reverted.hog"), ArchivePath, Archive);
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("reverted.hog")), original);
}

} // namespace
} // namespace zev::editor

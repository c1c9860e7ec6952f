/*
 * Tests the HOG manager dialog, which lists an archive's entries and adds, replaces, saves and
 * deletes them. A test builds an archive with Load, opens the form on it with Manager, queues the
 * answers to the coming dialogs in Prompts and then clicks buttons or triggers actions. The form
 * works on the fixture's own Archive and Mission, so results are read from these, from the list
 * rows and from the Changed flag. Load must come before Manager, and a dialog's answer must be
 * queued before the click that opens it. The last test instead reaches the manager through a
 * document's button.
 */
#include "editor/hog/HogResForm.h"

#include "core/hog/HogEditing.h"
#include "editor/hog/HogForm.h"
#include "editor/platform/ListBoxTabs.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/hog/DocumentTestHost.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

using zev::test::Bytes;

class HogResFormTest : public testing::Test {
protected:
    zev::test::TempDir Dir;
    test::TTestHost Host;
    TScriptedPrompts Prompts;
    // Built from Prompts, so it has to be declared after it; it is then also destroyed before it.
    ScopedPrompts Guard{Prompts};
    THogArchive Archive;
    TMission Mission;
    // Set by the callback given to the form and never cleared by it, so a test that checks a
    // second step resets it by hand.
    bool Changed = false;
    std::string ArchivePath;

    std::string Write(const std::string& name, const Bytes& data)
    {
        zev::test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
    void Load(const std::vector<std::pair<std::string, Bytes>>& entries)
    {
        // Written to disk as well as read back, because the form gets the path and unreplaced
        // entry data is read from there.
        ArchivePath = Write("doc.hog", zev::test::MakeHog(entries));
        Archive = ReadHogArchive(ArchivePath);
    }
    // Opens the form as a document's manager or as the main HOG's. Only a document has a mission,
    // so the other case passes null. The form refers to fixture members, and as a local of the
    // test it is gone before they are.
    std::unique_ptr<THogResForm> Manager(bool isDocument)
    {
        auto form = std::make_unique<THogResForm>(Host, ArchivePath, QString::fromStdString(ArchivePath), Archive,
                                                  [this] { Changed = true; }, isDocument,
                                                  isDocument ? &Mission : nullptr);
        form->show();
        return form;
    }
    static TListBoxTabs* List(THogResForm& f) { return f.findChild<TListBoxTabs*>(QStringLiteral("hogResList")); }
    static QPushButton* Button(THogResForm& f, const char* name)
    {
        return f.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QAction* Action(THogResForm& f, const char* name) { return f.findChild<QAction*>(QString::fromLatin1(name)); }
    // Returns the raw row texts, tabs included, in display order: type, name, padded size and the
    // replacement mark.
    static std::vector<QString> Rows(THogResForm& f)
    {
        std::vector<QString> rows;
        for (int i = 0; i < List(f)->count(); ++i)
            rows.push_back(List(f)->RowText(i));
        return rows;
    }
};

// Rows sort by type and then by name, so TEXT, which has no extension, comes first and the levels
// come last, whatever their order in the archive.
TEST_F(HogResFormTest, ListsEveryEntrySortedWithAlignedSizes)
{
    Load({{"level02.rdl", Bytes(123)}, {"TEXT", Bytes(5)}, {"big.pcx", Bytes(123456)}, {"level01.rdl", Bytes(7)}});
    auto form = Manager(true);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("HOG Manager - ") + QString::fromStdString(ArchivePath));
    EXPECT_EQ(form->size(), QSize(401, 249));
    // The stop at 24 starts the name, those from 88 to 108 the size, and 122 the replacement mark.
    // A size gets 6 minus its digit count in padding tabs: one digit takes five, starts at 108 and
    // ends at 112, just as six digits from 88 do. Ending past 108, each size leaves the next tab
    // to land on 122.
    EXPECT_EQ(List(*form)->TabStops(), (std::vector<int>{24, 88, 92, 96, 100, 104, 108, 122}));
    EXPECT_EQ(Rows(*form), (std::vector<QString>{
                               QStringLiteral("\tTEXT\t\t\t\t\t\t5\t"),
                               QStringLiteral("pcx\tbig.pcx\t123456\t"),
                               QStringLiteral("rdl\tlevel01.rdl\t\t\t\t\t\t7\t"),
                               QStringLiteral("rdl\tlevel02.rdl\t\t\t\t123\t"),
                           }));
    // The size column's stops are one character (4 units) apart: after its three padding tabs a
    // three-digit size starts three characters later than a six-digit one and ends where it does.
    const auto& stops = List(*form)->TabStops();
    EXPECT_EQ(stops[1 + 3] + 4 * 3, stops[1] + 4 * 6);
    EXPECT_EQ(form->LevelCount, 2u);
    // The form opens with its first row selected; later tests rely on this or clear it first.
    EXPECT_EQ(form->SelCount, 1);
    EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{0});
    EXPECT_FALSE(Button(*form, "BtnMission")->isEnabled());
    EXPECT_TRUE(Action(*form, "Delete1")->isEnabled());
    EXPECT_TRUE(Action(*form, "Delete2")->isEnabled());
    for (const char* caption : {"Type", "Name", "Size", "Rep"}) {
        bool found = false;
        for (QLabel* l : form->findChildren<QLabel*>())
            found |= l->text() == QString::fromLatin1(caption);
        EXPECT_TRUE(found) << caption;
    }
}

TEST_F(HogResFormTest, OnTheMainHogDeleteStaysDisabled)
{
    Load({{"a.txt", {1}}, {"b.txt", {2}}});
    auto form = Manager(false);
    EXPECT_FALSE(Action(*form, "Delete1")->isEnabled());
    List(*form)->SelectRow(1);
    EXPECT_FALSE(Action(*form, "Delete1")->isEnabled());
    // Calls the handler directly, past the disabled action, to show that the handler itself
    // refuses too. No prompt is queued, as none should appear.
    form->Delete1Click();
    EXPECT_EQ(Archive.Entries.size(), 2u);
    EXPECT_FALSE(Changed);
}

TEST_F(HogResFormTest, AnEmptyArchiveHasNothingToSaveOrDelete)
{
    Load({});
    auto form = Manager(true);
    EXPECT_FALSE(Button(*form, "btnSave")->isEnabled());
    EXPECT_FALSE(Action(*form, "Delete1")->isEnabled());
    EXPECT_EQ(form->SelCount, 0);
}

// Follows one added file through everything it touches: the entry name in lower case, the
// replacement path in its original case, the mission's level list, the level count and the row.
TEST_F(HogResFormTest, AddingALevelInCapitalsMakesALowerCaseEntryAndALevel)
{
    Load({{"a.rdl", {1}}});
    // Load fills only the archive, so the mission's levels are set by hand to match it.
    Mission.Levels = {"a.rdl"};
    auto form = Manager(true);
    const std::string level = Write("LEVEL01.RDL", {4, 5, 6});
    Prompts.ExpectOpen(QStringLiteral("Add/replace resource"), QString::fromStdString(level));
    Button(*form, "btnAdd")->click();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Filter, QStringLiteral("All files (*.*)|*.*|Descent levels (*.rdl)|*.rdl"));
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Name, QStringLiteral("AddResDlg"));
    ASSERT_EQ(Archive.Entries.size(), 2u);
    EXPECT_EQ(Archive.Entries[1]->Name, "level01.rdl");
    EXPECT_EQ(Archive.Entries[1]->RepFile, level);
    EXPECT_EQ(Mission.Levels, (std::vector<std::string>{"a.rdl", "level01.rdl"}));
    // Adding a level marks the document as changed through the callback, but does not set the
    // mission's own flag.
    EXPECT_FALSE(Mission.MissionModified);
    EXPECT_EQ(form->LevelCount, 2u);
    EXPECT_TRUE(Changed);
    // The size shown is that of the new file, 3 bytes, and R marks an entry whose data comes from
    // a replacement.
    EXPECT_EQ(Rows(*form)[1], QStringLiteral("rdl\tlevel01.rdl\t\t\t\t\t\t3\tR"));
    EXPECT_EQ(List(*form)->SelectedRows(), std::vector<int>{0});
    EXPECT_TRUE(Button(*form, "btnSave")->isEnabled());
    EXPECT_FALSE(Button(*form, "BtnMission")->isEnabled());
}

// The limit of 12 is 8 characters, a dot and 3 more. This name has 17 + 4 = 21, and the refusal
// must leave the archive, the list and the Changed flag as they were.
TEST_F(HogResFormTest, AFileWhoseNameDoesNotFitAnEntryIsRefused)
{
    Load({{"a.txt", {1}}});
    auto form = Manager(true);
    const std::string file = Write("averylongfilename.txt", {2});
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(file))
        .ExpectErrorBox(QStringLiteral("averylongfilename.txt: the name has 21 characters, but a HOG entry name holds "
                                       "at most 12 (an 8.3 name such as level01.rdl); rename the file and add it "
                                       "again"));
    Button(*form, "btnAdd")->click();
    Prompts.Finish();
    EXPECT_EQ(Archive.Entries.size(), 1u);
    EXPECT_EQ(Rows(*form).size(), 1u);
    EXPECT_FALSE(Changed);
}

TEST_F(HogResFormTest, AddingAnExistingLowerCaseNameReplacesInPlace)
{
    // The entry to replace sits in the middle, so a removal followed by an append would show as a
    // changed position.
    Load({{"b.txt", {1}}, {"c.txt", {2}}, {"d.txt", {3}}});
    auto form = Manager(true);
    const std::string file = Write("C.TXT", Bytes(1000, 9));
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(file));
    Button(*form, "btnAdd")->click();
    EXPECT_EQ(Archive.Entries.size(), 3u);
    // Four digits take two padding tabs after the column's own tab.
    EXPECT_EQ(Rows(*form)[1], QStringLiteral("txt\tc.txt\t\t\t1000\tR"));
    EXPECT_EQ(HogEntryData(*Archive.Entries[1], Archive.Songs, ArchivePath), Bytes(1000, 9));
    // Cancelling the dialog changes nothing.
    Changed = false;
    Prompts.ExpectOpen(std::nullopt, std::nullopt);
    Button(*form, "btnAdd")->click();
    EXPECT_FALSE(Changed);
}

TEST_F(HogResFormTest, AddingAnHmpOverASongEntryGivesItsSongTheReplacement)
{
    // The two songs differ only in their stated length, so LengthSeconds tells which one is in
    // force.
    const auto hmp = [](std::int32_t seconds) {
        return zev::test::MakeHmp({{0, {0x80, 0x90, 0x3C, 0x40, 0x80, 0xFF, 0x2F, 0x00}}}, seconds);
    };
    Load({{"game01.hmp", hmp(3)}});
    auto form = Manager(true);
    const std::string file = Write("GAME01.HMP", hmp(11));
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(file));
    Button(*form, "btnAdd")->click();
    ASSERT_EQ(Archive.Entries.size(), 1u);
    // The existing song must take the replacement; a second song beside it would leave the entry
    // and its song out of step.
    ASSERT_EQ(Archive.Songs.size(), 1u);
    ASSERT_TRUE(Archive.Songs[0]->ReplacementHMP);
    EXPECT_EQ(Archive.Songs[0]->LengthSeconds, 11u);
    EXPECT_TRUE(Rows(*form)[0].endsWith(QStringLiteral("\tR")));
}

TEST_F(HogResFormTest, SavingThreeEntriesWritesThemIntoSaveDirAndCounts)
{
    Load({{"a.txt", {1}}, {"b.txt", {2, 2}}, {"c.txt", {3, 3, 3}}});
    auto form = Manager(true);
    zev::test::TempDir out;
    // SelectRow adds to the selection, and row 0 is selected from the start, so the count ends at
    // 3 and not 4.
    for (int row = 0; row < 3; ++row)
        List(*form)->SelectRow(row);
    EXPECT_EQ(form->SelCount, 3);
    // Several entries ask for a directory and keep their own names; a single entry asks for a file
    // name instead, as SavingOneEntryProposesItsName shows.
    Prompts.ExpectSaveDir(QString::fromStdString(out.Path()))
        .ExpectMessage(TMsgType::Information, QStringLiteral("3 resources saved to disk."));
    Button(*form, "btnSave")->click();
    Prompts.Finish();
    // The chosen directory is remembered in the host.
    EXPECT_EQ(Host.Save, QString::fromStdString(out.Path()));
    EXPECT_EQ(zev::test::ReadBytes(out.File("a.txt")), Bytes({1}));
    EXPECT_EQ(zev::test::ReadBytes(out.File("b.txt")), Bytes({2, 2}));
    EXPECT_EQ(zev::test::ReadBytes(out.File("c.txt")), Bytes({3, 3, 3}));
}

TEST_F(HogResFormTest, SavingManyRefusesANameThatIsNoPlainFileName)
{
    // As a file name, \"..\" would mean the parent of the chosen directory.
    Load({{"a.txt", {1}}, {"..", {2}}});
    auto form = Manager(true);
    zev::test::TempDir out;
    List(*form)->SelectRow(0);
    List(*form)->SelectRow(1);
    Prompts.ExpectSaveDir(QString::fromStdString(out.Path()))
        .ExpectErrorBox(QStringLiteral("doc.hog: the name \"..\" is not a plain file name (it is empty or holds a path "
                                       "separator, a control character or \"..\"); it is not used as a file name"));
    Button(*form, "btnSave")->click();
    Prompts.Finish();
    // One bad name stops the whole save: a.txt, whose name is fine, is not written either.
    EXPECT_TRUE(zev::test::ListDir(out.Path()).empty());
}

TEST_F(HogResFormTest, SavingOneEntryProposesItsName)
{
    Load({{"only.txt", {7, 7}}});
    auto form = Manager(true);
    // The target differs from the proposed name, which shows that the dialog's answer decides
    // where the data goes.
    const std::string target = Dir.File("copy.bin");
    Prompts.ExpectSave(QStringLiteral("Save resource"), QString::fromStdString(target));
    Button(*form, "btnSave")->click();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown()[0].Dialog.FileName, QStringLiteral("only.txt"));
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Filter, QStringLiteral("All files (*.*)|*.*"));
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Name, QStringLiteral("SaveResDlg"));
    EXPECT_EQ(zev::test::ReadBytes(target), Bytes({7, 7}));
}

TEST_F(HogResFormTest, DeletingRemovesEntriesSongsAndLevels)
{
    const Bytes hmp = zev::test::MakeHmp({{0, {0x80, 0xFF, 0x2F, 0x00}}});
    Load({{"a.rdl", {1}}, {"b.rdl", {2}}, {"s.hmp", hmp}});
    // The capitals are deliberate: deleting the entry a.rdl must also remove the level A.RDL, so
    // the names are matched without regard to case.
    Mission.Levels = {"A.RDL", "b.rdl"};
    auto form = Manager(true);
    // Drops the initial selection, so that exactly the two rows picked below are deleted.
    List(*form)->clearSelection();
    ASSERT_TRUE(Rows(*form)[0].startsWith(QStringLiteral("hmp\ts.hmp\t")));
    List(*form)->SelectRow(0); // s.hmp: songs sort before levels
    List(*form)->SelectRow(1); // a.rdl
    // No, the default answer, keeps everything.
    Prompts.ExpectMessage(TMsgType::Confirmation, QStringLiteral("Delete 2 resources?"), TAnswer::No);
    Action(*form, "Delete1")->trigger();
    // The last dialog shown must offer Yes and No, and nothing may have changed after No.
    EXPECT_EQ(Prompts.Shown().back().Buttons, TButtons::YesNo);
    EXPECT_EQ(Archive.Entries.size(), 3u);
    EXPECT_FALSE(Changed);
    Prompts.ExpectMessage(TMsgType::Confirmation, QStringLiteral("Delete 2 resources?"), TAnswer::Yes);
    Action(*form, "Delete1")->trigger();
    ASSERT_EQ(Archive.Entries.size(), 1u);
    EXPECT_EQ(Archive.Entries[0]->Name, "b.rdl");
    EXPECT_TRUE(Archive.Songs.empty());
    EXPECT_EQ(Mission.Levels, std::vector<std::string>{"b.rdl"});
    EXPECT_EQ(form->LevelCount, 1u);
    EXPECT_TRUE(Changed);
    // The remaining row is selected after the deletion, so the next delete needs no new selection.
    // Its prompt keeps the plural even for 1.
    EXPECT_EQ(form->SelCount, 1);
    Prompts.ExpectMessage(TMsgType::Confirmation, QStringLiteral("Delete 1 resources?"), TAnswer::Yes);
    Action(*form, "Delete1")->trigger();
    EXPECT_EQ(form->SelCount, 0);
    EXPECT_FALSE(Button(*form, "btnSave")->isEnabled());
    EXPECT_FALSE(Action(*form, "Delete1")->isEnabled());
}

TEST_F(HogResFormTest, TheDocumentsButtonOpensItOnTheDocument)
{
    auto* doc = Host.Open(new THogForm(Host, {}));
    const std::string level = Write("L.RDL", {1});
    // The click below runs the manager as a modal dialog and does not return until it closes. The
    // work is therefore queued first and runs inside the dialog's own event loop. Capturing locals
    // by reference is fine, since the test function is still waiting in that click.
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<THogResForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->windowTitle(), QStringLiteral("HOG Manager - untitled"));
        Prompts.ExpectOpen(std::nullopt, QString::fromStdString(level));
        manager->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        // Closes the dialog, which lets the click on speedOther return.
        manager->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    doc->findChild<QToolButton*>(QStringLiteral("speedOther"))->click();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->findChild<QLabel*>(QStringLiteral("numHogRes"))->text(), QStringLiteral("1"));
    // Here the archive and mission belong to the document and not to the fixture; L.RDL arrives as
    // the level l.rdl.
    EXPECT_EQ(doc->Document().Mission.Levels, std::vector<std::string>{"l.rdl"});
}

} // namespace
} // namespace zev::editor

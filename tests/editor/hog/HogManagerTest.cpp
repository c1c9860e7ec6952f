/*
 * Tests the HOG manager window against a real archive file: listing, sorting, filtering, adding,
 * reverting, saving, exporting, deleting and dragging entries. Load writes a HOG to the temporary
 * folder and reads it into Archive; Manager then opens a window that works directly on that
 * Archive and, for a document, on Mission. Load therefore has to come before Manager. Tests act
 * through the window's widgets, then compare the rows shown with the shared Archive, Mission and
 * Changed. Dialog answers are queued in Prompts ahead of the click that needs them.
 */
#include "editor/hog/HogManager.h"

#include "core/hog/HogEditing.h"
#include "editor/documents/HogDocumentWindow.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/platform/DocumentTestHost.h"
#include "editor/platform/DragTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace zev::editor {
namespace {

using zev::test::Bytes;

class HogManagerTest : public testing::Test {
protected:
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    // Declared after Prompts so that it is destroyed first, while the object it refers to still
    // exists.
    ScopedPrompts Guard{Prompts};
    HogArchive Archive;
    MissionFile Mission;
    // Set by the callback handed to the window and not cleared by it, so a test that checks a
    // second action resets it to false in between.
    bool Changed = false;
    // Set by Load. Besides naming the window, it is where the bytes of entries without a
    // replacement are read from, so the file must stay on disk while the test runs.
    std::string ArchivePath;

    std::string Write(const std::string& name, const Bytes& data)
    {
        zev::test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
    // Goes through a file instead of filling Archive in memory, so that entries have stored data
    // to be read, exported or reverted to.
    void Load(const std::vector<std::pair<std::string, Bytes>>& entries)
    {
        ArchivePath = Write("doc.hog", zev::test::MakeHog(entries));
        Archive = ReadHogArchive(ArchivePath);
    }
    // The window edits the fixture's Archive in place, so tests can read the results there. With
    // isDocument false it gets no Mission, as for the main HOG.
    std::unique_ptr<HogManager> Manager(bool isDocument)
    {
        auto form = std::make_unique<HogManager>(Host, ArchivePath, QString::fromStdString(ArchivePath), Archive,
                                                  [this] { Changed = true; },
                                                  isDocument ? HogManagerTarget::Document(&Mission) : HogManagerTarget::MainHog());
        form->show();
        return form;
    }
    static QTreeWidget* List(HogManager& f) { return f.findChild<QTreeWidget*>(QStringLiteral("entryList")); }
    // Adds the row to the selection without clearing what is selected already. Opening the window
    // selects row 0, so a test that wants other rows alone calls clearSelection first. The row
    // must exist, as the item is used unchecked.
    static void SelectRow(HogManager& f, int row) { List(f)->topLevelItem(row)->setSelected(true); }
    // Counts positions in the whole list, hidden rows included, so under a filter these numbers
    // can differ from indexes into Rows.
    static std::vector<int> SelectedRows(HogManager& f)
    {
        std::vector<int> rows;
        for (int i = 0; i < List(f)->topLevelItemCount(); ++i)
            if (List(f)->topLevelItem(i)->isSelected())
                rows.push_back(i);
        return rows;
    }
    static QPushButton* Button(HogManager& f, const char* name)
    {
        return f.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QAction* Action(HogManager& f, const char* name) { return f.findChild<QAction*>(QString::fromLatin1(name)); }
    // The rows as shown, hidden ones left out: "type\tname\tsize\trep".
    static std::vector<QString> Rows(HogManager& f)
    {
        std::vector<QString> rows;
        for (int i = 0; i < List(f)->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = List(f)->topLevelItem(i);
            if (!item->isHidden())
                rows.push_back(item->text(0) + '\t' + item->text(1) + '\t' + item->text(2) + '\t' + item->text(3));
        }
        return rows;
    }
};

TEST_F(HogManagerTest, DescentTwoLevelsCountAndAnEntryCanBeSelectedByName)
{
    Load({{"level01.rl2", Bytes(3)}, {"demo.sl2", Bytes(3)}, {"old.rdl", Bytes(3)}, {"level01.pog", Bytes(3)}});
    auto form = Manager(true);
    // The .rl2, .sl2 and .rdl entries count as levels and the .pog does not, which gives 3 of 4.
    EXPECT_EQ(form->LevelCount, 3u);
    EXPECT_TRUE(form->SelectEntry("level01.pog"));
    ASSERT_NE(form->CurrentEntry(), nullptr);
    EXPECT_EQ(form->CurrentEntry()->Name, "level01.pog");
    EXPECT_EQ(form->SelCount, 1);
    EXPECT_FALSE(form->SelectEntry("absent.txt"));
}

TEST_F(HogManagerTest, DraggedRowsArriveAsFilesHoldingTheEntriesBytes)
{
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    const Bytes data = {0, 1, 2, 0xFF};
    Load({{"briefing.txt", text}, {"level01.rl2", data}, {"other.bin", Bytes(7, 9)}});
    auto form = Manager(true);
    // By type the order is bin, rl2, txt, so other.bin is the row selected on opening. The single
    // URL below thus also shows that SelectEntry replaces the selection.
    ASSERT_TRUE(form->SelectEntry("briefing.txt"));
    const auto one = test::DragDataOf(*List(*form));
    ASSERT_TRUE(one);
    ASSERT_EQ(one->urls().size(), 1);
    const std::string path = one->urls().front().toLocalFile().toStdString();
    EXPECT_EQ(std::filesystem::path(path).filename(), "briefing.txt");
    EXPECT_EQ(zev::test::ReadBytes(path), text);
    // A text entry dragged alone also carries its content as plain text, next to the file.
    EXPECT_EQ(one->data(QStringLiteral("text/plain")), QByteArray("hello"));

    // Selects a second row on top of briefing.txt; column 1 holds the name.
    List(*form)->findItems(QStringLiteral("level01.rl2"), Qt::MatchExactly, 1).front()->setSelected(true);
    const auto two = test::DragDataOf(*List(*form));
    ASSERT_TRUE(two);
    // Keyed by file name, so the comparison does not depend on the order in which the URLs arrive.
    std::map<std::string, Bytes> files;
    for (const QUrl& url : two->urls())
        files[std::filesystem::path(url.toLocalFile().toStdString()).filename()] =
            zev::test::ReadBytes(url.toLocalFile().toStdString());
    EXPECT_EQ(files, (std::map<std::string, Bytes>{{"briefing.txt", text}, {"level01.rl2", data}}));
    EXPECT_FALSE(Changed); // a drag only reads
}

TEST_F(HogManagerTest, ListsEveryEntrySortedWithAlignedSizes)
{
    Load({{"level02.rdl", Bytes(123)}, {"TEXT", Bytes(5)}, {"big.pcx", Bytes(123456)}, {"level01.rdl", Bytes(7)}});
    auto form = Manager(true);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("HOG Manager - ") + QString::fromStdString(ArchivePath));
    EXPECT_GE(form->width(), 401);
    EXPECT_GE(form->height(), 249);
    EXPECT_EQ(form->minimumSize(), QSize(401, 249));
    // Rows are ordered by type and then by name. TEXT has no extension, so its type is empty and
    // comes first; the two rdl entries follow pcx, level01 before level02, though the archive
    // stores them the other way round.
    EXPECT_EQ(Rows(*form), (std::vector<QString>{
                               QStringLiteral("\tTEXT\t5\t"),
                               QStringLiteral("pcx\tbig.pcx\t123456\t"),
                               QStringLiteral("rdl\tlevel01.rdl\t7\t"),
                               QStringLiteral("rdl\tlevel02.rdl\t123\t"),
                           }));
    // Sizes line up on the right.
    EXPECT_TRUE(List(*form)->topLevelItem(0)->textAlignment(2) & Qt::AlignRight);
    EXPECT_EQ(form->LevelCount, 2u);
    // Nothing was selected by the test: the window picks the first row itself, which is why the
    // delete items are enabled right away.
    EXPECT_EQ(form->SelCount, 1);
    EXPECT_EQ(SelectedRows(*form), std::vector<int>{0});
    EXPECT_TRUE(Button(*form, "missionButton")->isEnabled()); // a document has a mission
    EXPECT_TRUE(Action(*form, "deleteItem")->isEnabled());
    EXPECT_TRUE(Action(*form, "deletePopupItem")->isEnabled());
    const QTreeWidgetItem* header = List(*form)->headerItem();
    EXPECT_EQ(header->text(0), QStringLiteral("Type"));
    EXPECT_EQ(header->text(1), QStringLiteral("Name"));
    EXPECT_EQ(header->text(2), QStringLiteral("Size"));
    EXPECT_EQ(header->text(3), QStringLiteral("Rep"));
}

TEST_F(HogManagerTest, HeadersSortTypeAheadFindsNamesAndTheFilterNarrows)
{
    Load({{"level02.rdl", Bytes(123)}, {"TEXT", Bytes(5)}, {"big.pcx", Bytes(123456)}, {"level01.rdl", Bytes(7)},
          {"alpha.txt", Bytes(40)}});
    auto form = Manager(false);
    auto names = [&] {
        std::vector<std::string> out;
        for (const HogEntry* e : form->ListedEntries())
            out.push_back(e->Name);
        return out;
    };
    // The types run empty, pcx, rdl, rdl, txt, which puts alpha.txt last here although it is first
    // by name.
    const std::vector<std::string> typeOrder = {"TEXT", "big.pcx", "level01.rdl", "level02.rdl", "alpha.txt"};
    EXPECT_EQ(names(), typeOrder);
    QHeaderView* header = List(*form)->header();
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
    // Names sort without regard to case: in plain byte order TEXT would lead the first list
    // instead of ending it. Sizes sort as numbers, 5, 7, 40, 123, 123456; compared as text, 123456
    // would come before 40.
    const struct {
        int Column;
        Qt::SortOrder Order;
        std::vector<std::string> Names;
    } cases[] = {
        {1, Qt::AscendingOrder, {"alpha.txt", "big.pcx", "level01.rdl", "level02.rdl", "TEXT"}},
        {2, Qt::AscendingOrder, {"TEXT", "level01.rdl", "alpha.txt", "level02.rdl", "big.pcx"}},
        {2, Qt::DescendingOrder, {"big.pcx", "level02.rdl", "alpha.txt", "level01.rdl", "TEXT"}},
        {0, Qt::AscendingOrder, typeOrder},
    };
    for (const auto& c : cases) {
        List(*form)->sortByColumn(c.Column, c.Order);
        EXPECT_EQ(names(), c.Names) << c.Column;
    }
    // A click on a header sorts by it.
    List(*form)->sortByColumn(0, Qt::AscendingOrder);
    // The point lies 5 pixels past the left edge of section 1, so the click lands on the Name
    // header wherever the column widths have put it.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(List(*form)->sortColumn(), 1);
    EXPECT_EQ(names().front(), "alpha.txt");

    // Typing a name's first letters makes it current; the preview learns of it.
    List(*form)->sortByColumn(0, Qt::AscendingOrder);
    // Collects the names from the signal from here on, with "-" standing for no current entry.
    // Connecting after the sorting keeps earlier changes out of the list.
    std::vector<std::string> followed;
    QObject::connect(form.get(), &HogManager::CurrentEntryChanged,
                     [&](const HogEntry* e) { followed.push_back(e ? e->Name : "-"); });
    // Capitals are used on purpose: the search has to find the lower-case level02.rdl.
    List(*form)->keyboardSearch(QStringLiteral("LEVEL02"));
    ASSERT_NE(form->CurrentEntry(), nullptr);
    EXPECT_EQ(form->CurrentEntry()->Name, "level02.rdl");
    EXPECT_EQ(followed.back(), "level02.rdl");

    // The filter keeps the names that hold its text; empty shows everything again.
    form->findChild<QLineEdit*>(QStringLiteral("filterEdit"))->setText(QStringLiteral("LEV"));
    EXPECT_EQ(names(), (std::vector<std::string>{"level01.rdl", "level02.rdl"}));
    // A row hidden by the filter must not stay selected, or a later delete or save would act on
    // something the user cannot see. The first five letters are enough to tell, since both
    // remaining names start with "level".
    for (const HogEntry* e : form->SelectedEntries())
        EXPECT_EQ(e->Name.substr(0, 5), "level");
    form->findChild<QLineEdit*>(QStringLiteral("filterEdit"))->clear();
    EXPECT_EQ(names(), typeOrder);
}

TEST_F(HogManagerTest, SeveralFilesAtOnceOrDroppedAreAddedAndSelected)
{
    Load({{"a.txt", {1}}, {"z.txt", {2}}});
    Mission.Levels = {};
    auto form = Manager(true);
    const std::string one = Write("ONE.RDL", {1, 1});
    const std::string two = Write("Z.TXT", {2, 2, 2});
    const std::string three = Write("m.pcx", {3});
    Prompts.ExpectOpenFiles(QStringLiteral("Add/replace resource"),
                            QStringList{QString::fromStdString(one), QString::fromStdString(two)});
    Button(*form, "addButton")->click();
    Prompts.Finish();
    // Two files raise the count from 2 to 3: ONE.RDL becomes the new entry one.rdl, while Z.TXT
    // matches z.txt without regard to case and replaces it.
    ASSERT_EQ(Archive.Entries.size(), 3u);
    EXPECT_TRUE(Changed);
    EXPECT_EQ(Mission.Levels, std::vector<std::string>{"one.rdl"});
    std::vector<std::string> selected;
    for (const HogEntry* e : form->SelectedEntries())
        selected.push_back(e->Name);
    // Both the added and the replaced entry end up selected, and a.txt, selected on opening, no
    // longer is.
    EXPECT_EQ(selected, (std::vector<std::string>{"one.rdl", "z.txt"}));
    EXPECT_EQ(form->SelCount, 2);

    // Files dropped on the list go the same way.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(three))});
    // An item view takes its drag events on the viewport, and the enter event comes before the
    // drop as in a real drag. Both events keep a pointer to mime, so it must outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List(*form)->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List(*form)->viewport(), &drop);
    ASSERT_EQ(Archive.Entries.size(), 4u);
    EXPECT_EQ(Archive.Entries[3]->Name, "m.pcx");
    ASSERT_EQ(form->SelectedEntries().size(), 1u);
    EXPECT_EQ(form->SelectedEntries()[0]->Name, "m.pcx");

    // One name that does not fit refuses the whole lot before anything is added.
    Prompts.ExpectOpenFiles(std::nullopt, QStringList{QString::fromStdString(Write("b.txt", {4})),
                                                      QString::fromStdString(Write("thirteen.char", {5}))})
        .ExpectErrorBox(std::nullopt);
    // "thirteen.char" has 13 characters, one more than an entry name holds. b.txt stands before it
    // and would fit, so a count that stays at 4 shows that the names are checked before the first
    // one is added.
    Button(*form, "addButton")->click();
    Prompts.Finish();
    EXPECT_EQ(Archive.Entries.size(), 4u);
}

TEST_F(HogManagerTest, OnTheMainHogDeleteStaysDisabled)
{
    Load({{"a.txt", {1}}, {"b.txt", {2}}});
    auto form = Manager(false);
    EXPECT_FALSE(Action(*form, "deleteItem")->isEnabled());
    EXPECT_FALSE(Button(*form, "missionButton")->isEnabled()); // the main HOG has no mission
    // Selecting another row updates the actions again, and the main HOG has to keep delete off
    // then too.
    SelectRow(*form, 1);
    EXPECT_FALSE(Action(*form, "deleteItem")->isEnabled());
    // Calls the method directly, past the disabled action. No answer is queued because the method
    // must return before it asks anything.
    form->DeleteSelected();
    EXPECT_EQ(Archive.Entries.size(), 2u);
    EXPECT_FALSE(Changed);
}

TEST_F(HogManagerTest, AnEmptyArchiveHasNothingToSaveOrDelete)
{
    Load({});
    auto form = Manager(true);
    // Save and delete depend on a selection, and with no rows there is nothing for the window to
    // select on opening.
    EXPECT_FALSE(Button(*form, "saveButton")->isEnabled());
    EXPECT_FALSE(Action(*form, "deleteItem")->isEnabled());
    EXPECT_EQ(form->SelCount, 0);
}

TEST_F(HogManagerTest, AddingALevelInCapitalsMakesALowerCaseEntryAndALevel)
{
    Load({{"a.rdl", {1}}});
    Mission.Levels = {"a.rdl"};
    auto form = Manager(true);
    const std::string level = Write("LEVEL01.RDL", {4, 5, 6});
    Prompts.ExpectOpen(QStringLiteral("Add/replace resource"), QString::fromStdString(level));
    Button(*form, "addButton")->click();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Filter,
              QStringLiteral("All files (*.*)|*.*|Descent levels (*.rdl *.rl2 *.sl2)|*.rdl;*.rl2;*.sl2"));
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Name, QStringLiteral("AddResDlg"));
    ASSERT_EQ(Archive.Entries.size(), 2u);
    EXPECT_EQ(Archive.Entries[1]->Name, "level01.rdl");
    // The entry keeps the path of the file as it was given, capitals included, while its own name
    // is in lower case.
    EXPECT_EQ(Archive.Entries[1]->RepFile, level);
    EXPECT_EQ(Mission.Levels, (std::vector<std::string>{"a.rdl", "level01.rdl"}));
    // Adding a level extends the mission's list but leaves this flag alone; the change is reported
    // through the callback instead.
    EXPECT_FALSE(Mission.MissionModified);
    EXPECT_EQ(form->LevelCount, 2u);
    EXPECT_TRUE(Changed);
    // The size is that of the added file, 3 bytes, and the "R" marks data that comes from outside
    // the stored archive.
    EXPECT_EQ(Rows(*form)[1], QStringLiteral("rdl\tlevel01.rdl\t3\tR"));
    EXPECT_EQ(SelectedRows(*form), std::vector<int>{1}); // the entry just added
    EXPECT_TRUE(Button(*form, "saveButton")->isEnabled());
    EXPECT_TRUE(Button(*form, "missionButton")->isEnabled());
}

TEST_F(HogManagerTest, AFileWhoseNameDoesNotFitAnEntryIsRefused)
{
    Load({{"a.txt", {1}}});
    auto form = Manager(true);
    const std::string file = Write("averylongfilename.txt", {2});
    // The name counts 17 characters, a dot and 3 more, hence the 21 in the message.
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(file))
        .ExpectErrorBox(QStringLiteral("averylongfilename.txt: the name has 21 characters, but a HOG entry name holds "
                                       "at most 12 (an 8.3 name such as level01.rdl); rename the file and add it "
                                       "again"));
    Button(*form, "addButton")->click();
    Prompts.Finish();
    EXPECT_EQ(Archive.Entries.size(), 1u);
    EXPECT_EQ(Rows(*form).size(), 1u);
    EXPECT_FALSE(Changed);
}

TEST_F(HogManagerTest, AddingAnExistingLowerCaseNameReplacesInPlace)
{
    Load({{"b.txt", {1}}, {"c.txt", {2}}, {"d.txt", {3}}});
    auto form = Manager(true);
    const std::string file = Write("C.TXT", Bytes(1000, 9));
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(file));
    Button(*form, "addButton")->click();
    EXPECT_EQ(Archive.Entries.size(), 3u);
    // The entry keeps its place between b.txt and d.txt, and the size shown changes from 1 to
    // 1000.
    EXPECT_EQ(Rows(*form)[1], QStringLiteral("txt\tc.txt\t1000\tR"));
    EXPECT_EQ(HogEntryData(*Archive.Entries[1], Archive.Songs, ArchivePath), Bytes(1000, 9));
    // Cancelling the dialog changes nothing.
    Changed = false;
    // The empty second value stands for a dialog that was cancelled, so no file comes back.
    Prompts.ExpectOpen(std::nullopt, std::nullopt);
    Button(*form, "addButton")->click();
    EXPECT_FALSE(Changed);
}

TEST_F(HogManagerTest, RevertToSavedBringsBackTheEntryOfTheFileOnDisk)
{
    Load({{"b.txt", {1}}, {"c.txt", {2, 2}}});
    auto form = Manager(true);
    const std::string file = Write("c.txt", Bytes(1000, 9));
    // Two answers are queued at once, one for each of the two clicks below and used in that order.
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(file))
        .ExpectOpen(std::nullopt, QString::fromStdString(Write("new.txt", {7})));
    Button(*form, "addButton")->click();
    Button(*form, "addButton")->click(); // an entry the file on disk does not have
    ASSERT_EQ(Rows(*form), (std::vector<QString>{QStringLiteral("txt\tb.txt\t1\t"), QStringLiteral("txt\tc.txt\t1000\tR"),
                                                 QStringLiteral("txt\tnew.txt\t1\tR")}));
    // The replaced row comes last on purpose: it is still selected after the loop, and the revert
    // below acts on it.
    const struct {
        int Row;
        bool Offered;
    } cases[] = {{0, false}, {2, false}, {1, true}}; // whole, added, replaced
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        // SelectRow only adds to the selection, so without this the earlier rows would still be
        // selected and the offer would not be about one row.
        List(*form)->clearSelection();
        SelectRow(*form, c.Row);
        EXPECT_EQ(Action(*form, "revertItem")->isEnabled(), c.Offered);
        EXPECT_EQ(Action(*form, "revertPopupItem")->isEnabled(), c.Offered);
    }
    Changed = false;
    Action(*form, "revertItem")->trigger();
    EXPECT_TRUE(Changed);
    EXPECT_EQ(Rows(*form)[1], QStringLiteral("txt\tc.txt\t2\t")); // the "R" goes
    // The bytes come from doc.hog, which adding did not rewrite, so the original two are still
    // there.
    EXPECT_EQ(HogEntryData(*Archive.Entries[1], Archive.Songs, ArchivePath), (Bytes{2, 2}));
    EXPECT_FALSE(Action(*form, "revertItem")->isEnabled());
}

TEST_F(HogManagerTest, AddingAnHmpOverASongEntryGivesItsSongTheReplacement)
{
    // Builds a song that lasts the given number of seconds, so the original and its replacement
    // can be told apart by length alone.
    const auto hmp = [](std::int32_t seconds) {
        return zev::test::MakeHmp({{0, zev::test::HmpNoteLasting(seconds)}}, seconds);
    };
    Load({{"game01.hmp", hmp(3)}});
    auto form = Manager(true);
    const std::string file = Write("GAME01.HMP", hmp(11));
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(file));
    Button(*form, "addButton")->click();
    ASSERT_EQ(Archive.Entries.size(), 1u);
    // The capital file name matches game01.hmp, so no second song appears. The existing one takes
    // the replacement, and its length goes from 3 to 11 seconds.
    ASSERT_EQ(Archive.Songs.size(), 1u);
    ASSERT_TRUE(Archive.Songs[0]->ReplacementHmp);
    EXPECT_EQ(Archive.Songs[0]->LengthSeconds, 11u);
    EXPECT_TRUE(Rows(*form)[0].endsWith(QStringLiteral("\tR")));
}

TEST_F(HogManagerTest, SavingThreeEntriesWritesThemIntoSaveDirAndCounts)
{
    Load({{"a.txt", {1}}, {"b.txt", {2, 2}}, {"c.txt", {3, 3, 3}}});
    auto form = Manager(true);
    // A folder apart from Dir, so that source files and saved files do not mix.
    zev::test::TempDir out;
    for (int row = 0; row < 3; ++row)
        SelectRow(*form, row);
    EXPECT_EQ(form->SelCount, 3);
    Prompts.ExpectSaveDir(QString::fromStdString(out.Path()))
        .ExpectMessage(MessageKind::Information, QStringLiteral("3 resources saved to disk."));
    Button(*form, "saveButton")->click();
    Prompts.Finish();
    // The chosen folder is stored in the host as the save folder.
    EXPECT_EQ(Host.Save, QString::fromStdString(out.Path()));
    EXPECT_EQ(zev::test::ReadBytes(out.File("a.txt")), Bytes({1}));
    EXPECT_EQ(zev::test::ReadBytes(out.File("b.txt")), Bytes({2, 2}));
    EXPECT_EQ(zev::test::ReadBytes(out.File("c.txt")), Bytes({3, 3, 3}));
}

TEST_F(HogManagerTest, SavingManyRefusesANameThatIsNoPlainFileName)
{
    Load({{"a.txt", {1}}, {"..", {2}}});
    auto form = Manager(true);
    zev::test::TempDir out;
    SelectRow(*form, 0);
    SelectRow(*form, 1);
    Prompts.ExpectSaveDir(QString::fromStdString(out.Path()))
        .ExpectErrorBox(QStringLiteral("doc.hog: the name \"..\" is not a plain file name (it is empty or holds a path "
                                       "separator, a control character or \"..\"); it is not used as a file name"));
    Button(*form, "saveButton")->click();
    Prompts.Finish();
    // a.txt has a usable name but is not written either: one bad name stops the whole save before
    // the first file. Export all, tested next, skips such entries instead.
    EXPECT_TRUE(zev::test::ListDir(out.Path()).empty());
}

// Export all writes every entry as the window holds it (a replacement included) under its own name;
// a name that would leave the folder, or repeat an earlier one, is left out and named.
TEST_F(HogManagerTest, ExportAllWritesEveryEntryUnderItsNameAndNamesWhatItLeftOut)
{
    Load({{"a.txt", {1}}, {"..", {2}}, {"b.txt", {2, 2}}, {"A.TXT", {9}}});
    auto form = Manager(true);
    Prompts.ExpectOpen(std::nullopt, QString::fromStdString(Write("b.txt", {5, 5, 5})));
    // Replaces b.txt in the window but not in doc.hog, so the exported bytes tell which of the two
    // was used.
    Button(*form, "addButton")->click();
    zev::test::TempDir out;
    const QString folder = QString::fromStdString(out.Path());
    Prompts.ExpectSaveDir(folder).ExpectMessage(MessageKind::Information, std::nullopt);
    Button(*form, "exportAllButton")->click();
    Prompts.Finish();
    // The summary is checked in pieces. Of 4 entries 2 are written; ".." and "A.TXT" are left out
    // and named with their reasons.
    const QString told = Prompts.Shown().back().Text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("2 files written to %1.\r\r2 resources not written:\rdoc.hog: the name \"..\"").arg(folder)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\"A.TXT\" is named like an earlier one"))) << told.toStdString();
    EXPECT_EQ(zev::test::ListDir(out.Path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Still 1 and not 9: A.TXT differs from a.txt in case only, so it counts as a repeat and must
    // not overwrite the earlier file.
    EXPECT_EQ(zev::test::ReadBytes(out.File("a.txt")), Bytes({1}));
    EXPECT_EQ(zev::test::ReadBytes(out.File("b.txt")), Bytes({5, 5, 5}));
}

TEST_F(HogManagerTest, SavingOneEntryProposesItsName)
{
    Load({{"only.txt", {7, 7}}});
    auto form = Manager(true);
    const std::string target = Dir.File("copy.bin");
    Prompts.ExpectSave(QStringLiteral("Save resource"), QString::fromStdString(target));
    // The only row is already selected on opening. With one entry selected the button asks for a
    // file name, where several selected entries lead to a folder dialog.
    Button(*form, "saveButton")->click();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown()[0].Dialog.FileName, QStringLiteral("only.txt"));
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Filter, QStringLiteral("All files (*.*)|*.*"));
    EXPECT_EQ(Prompts.Shown()[0].Dialog.Name, QStringLiteral("SaveResDlg"));
    // The name chosen in the dialog wins over the proposed only.txt.
    EXPECT_EQ(zev::test::ReadBytes(target), Bytes({7, 7}));
}

TEST_F(HogManagerTest, DeletingRemovesEntriesSongsAndLevels)
{
    const Bytes hmp = zev::test::MakeHmp({{0, {0x80, 0xFF, 0x2F, 0x00}}});
    Load({{"a.rdl", {1}}, {"b.rdl", {2}}, {"s.hmp", hmp}});
    // The mission spells the first level in capitals while the entry is a.rdl; deleting the entry
    // must still find and remove it.
    Mission.Levels = {"A.RDL", "b.rdl"};
    auto form = Manager(true);
    // Drops the row selected on opening, so the two selections below are the whole set that gets
    // deleted.
    List(*form)->clearSelection();
    ASSERT_TRUE(Rows(*form)[0].startsWith(QStringLiteral("hmp\ts.hmp\t")));
    SelectRow(*form, 0); // s.hmp: songs sort before levels
    SelectRow(*form, 1); // a.rdl
    // No, the default answer, keeps everything.
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 2 resources?"), PromptAnswer::No);
    Action(*form, "deleteItem")->trigger();
    EXPECT_EQ(Prompts.Shown().back().Buttons, PromptButtons::YesNo);
    EXPECT_EQ(Archive.Entries.size(), 3u);
    EXPECT_FALSE(Changed);
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 2 resources?"), PromptAnswer::Yes);
    Action(*form, "deleteItem")->trigger();
    ASSERT_EQ(Archive.Entries.size(), 1u);
    EXPECT_EQ(Archive.Entries[0]->Name, "b.rdl");
    // The song belonged to s.hmp and goes with its entry, so Archive.Songs does not keep one that
    // no entry uses.
    EXPECT_TRUE(Archive.Songs.empty());
    EXPECT_EQ(Mission.Levels, std::vector<std::string>{"b.rdl"});
    EXPECT_EQ(form->LevelCount, 1u);
    EXPECT_TRUE(Changed);
    // The remaining row is selected by the window after the deletion, so the next delete works
    // without another SelectRow and asks in the singular.
    EXPECT_EQ(form->SelCount, 1);
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 1 resource?"), PromptAnswer::Yes);
    Action(*form, "deleteItem")->trigger();
    // With the last entry gone there is no row left to select, and the buttons fall back to the
    // state of an empty archive.
    EXPECT_EQ(form->SelCount, 0);
    EXPECT_FALSE(Button(*form, "saveButton")->isEnabled());
    EXPECT_FALSE(Action(*form, "deleteItem")->isEnabled());
}

TEST_F(HogManagerTest, TheDocumentsButtonOpensItOnTheDocument)
{
    auto* doc = Host.Open(new HogDocumentWindow(Host, {}));
    const std::string level = Write("L.RDL", {1});
    // Queued before the click, which does not return until the modal manager is closed; the add
    // and the OK have to happen inside that loop. The locals captured by reference are still alive
    // then. A failed ASSERT leaves only this lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->windowTitle(), QStringLiteral("HOG Manager - untitled"));
        Prompts.ExpectOpen(std::nullopt, QString::fromStdString(level));
        manager->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
        manager->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    doc->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click();
    // The manager worked on the document's own archive and mission, so the flag, the counter and
    // the level list have followed by the time the click returns.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->findChild<QLabel*>(QStringLiteral("numHogRes"))->text(), QStringLiteral("1"));
    EXPECT_EQ(doc->Document().Mission.Levels, std::vector<std::string>{"l.rdl"});
}

} // namespace
} // namespace zev::editor

// Every change the HOG Manager makes to a document is a step of its history: done, the archive and
// the list show it and the history is away from its clean point; undone, the archive is as before
// (and saves to the very bytes it was read from); redone, as after.
#include "editor/hog/HogManager.h"

#include "core/hog/HogEditing.h"
#include "editor/documents/HogDocumentWindow.h"
#include "editor/platform/HogEditCommand.h"
#include "editor/platform/ScriptedPrompts.h"
#include "editor/platform/UndoHistory.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/platform/DocumentTestHost.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace zev::editor {
namespace {

using zev::test::Bytes;

// The editor's commit and the rename after it each wait for the event loop.
void Settle()
{
    // Three passes, one more than the two waits named above.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Runs `act` on the modal dialog that `open` shows.
void OnModal(const std::function<void()>& open, const std::function<void(QDialog&)>& act)
{
    // Works like a click by a user: the timer is queued first, `open` then blocks in the dialog's
    // event loop, and the timer runs `act` inside it. `act` has to close the dialog, or `open`
    // would not return. `seen` tells afterwards whether the dialog was reached.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        act(*dialog);
    });
    open();
    EXPECT_TRUE(seen) << "no modal dialog was shown";
}

// Fixture with one HogManager whose edits go to a QUndoStack. Tests call Open() for a fresh
// document, act on it through Select(), Action() or the form, and compare Model() and Rows()
// before and after undo and redo. The members are public because the cases' lambdas use them
// through a HogUndoTest&, which protected access from the derived test class would not allow.
class HogUndoTest : public testing::Test {
public:
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    ScopedPrompts Guard{Prompts};
    HogArchive Archive;
    MissionFile Mission;
    bool Changed = false;
    std::string ArchivePath;
    // The bytes of the HOG as Open() wrote it; a save after undo has to give exactly these.
    Bytes Original;
    QUndoStack History;
    // Declared last and so destroyed first, while the archive, the mission and the history it
    // works with still exist.
    std::unique_ptr<HogManager> Form;

    // Writes a file into the temporary folder and returns its path, ready to be passed on as a
    // file to add. The added entry takes the file's name, so "notes.txt" replaces the entry of
    // that name.
    std::string Write(const std::string& name, const Bytes& data)
    {
        zev::test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
    // Called by the tests and not from SetUp(): one test opens a new document for each of its
    // cases, and others build a HOG of their own. It therefore also resets the mission, the
    // history and the flag left by an earlier case.
    void Open()
    {
        // level01 has a POG of the same name and level02 has none, so a rename can be seen to take
        // the companion along. brief.txt has CRLF line ends for the text edit.
        Original = zev::test::MakeHog({{"level01.rl2", {1, 1}},
                                       {"level01.pog", {2}},
                                       {"level02.rl2", {3, 3, 3}},
                                       {"brief.txt", zev::test::ToBytes("Hello\r\n")},
                                       {"notes.txt", {4, 4}}});
        ArchivePath = Write("doc.hog", Original);
        Archive = ReadHogArchive(ArchivePath);
        Mission = MissionFile();
        Mission.MissionName = "Mine";
        // Both levels are listed, so adding, deleting or renaming a level has to change the
        // mission as well as the archive.
        Mission.Levels = {"level01.rl2", "level02.rl2"};
        History.clear();
        Changed = false;
        Form = std::make_unique<HogManager>(Host, ArchivePath, QString::fromStdString(ArchivePath), Archive,
                                            [this] { Changed = true; }, HogManagerTarget::Document(&Mission));
        // From here on an edit becomes a step in History and the callback that sets Changed is not
        // called. The second argument is a function, so the path is asked for when it is needed.
        Form->SetHistory({&History, DefaultHistoryLimit}, [this] { return ArchivePath; });
        Form->show();
    }
    QTreeWidget* List() const { return Form->findChild<QTreeWidget*>(QStringLiteral("entryList")); }
    QAction* Action(const char* name) const { return Form->findChild<QAction*>(QString::fromLatin1(name)); }
    // Only these rows selected, the first of them current, as a click and Ctrl+clicks leave it.
    void Select(std::initializer_list<const char*> names)
    {
        {
            // Keeps the list silent while the selection is put together, so the form does not
            // react to half of it. The block ends with the inner scope, and ShowSelection() then
            // updates the form once.
            const QSignalBlocker block(List());
            List()->clearSelection();
            for (const char* name : names)
                for (int i = 0; i < List()->topLevelItemCount(); ++i)
                    if (QTreeWidgetItem* item = List()->topLevelItem(i); item->text(1) == QLatin1String(name)) {
                        item->setSelected(true);
                        // Makes the first name's row current. NoUpdate leaves the selection alone;
                        // the plain setCurrentItem() would change it along with the current row.
                        if (name == *names.begin())
                            List()->setCurrentItem(item, 1, QItemSelectionModel::NoUpdate);
                    }
        }
        Form->ShowSelection();
    }
    // The rows in the order shown, each as name, size and mark with tabs between: a one-byte
    // replacement of notes.txt reads "notes.txt\t1\tR".
    std::vector<QString> Rows() const
    {
        std::vector<QString> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = List()->topLevelItem(i);
            rows.push_back(item->text(1) + '\t' + item->text(2) + '\t' + item->text(3));
        }
        return rows;
    }
    // The archive in file order with each entry's bytes, and the mission.
    std::string Model() const
    {
        // After Open() the text starts with "level01.rl2=", the two bytes 1 1 and ";", and ends
        // with " Mine: level01.rl2 level02.rl2". File order, contents and mission are all in it,
        // so comparing two such strings compares the whole state.
        std::string out;
        for (const auto& e : Archive.Entries) {
            const Bytes data = HogEntryData(*e, Archive.Songs, ArchivePath);
            out += e->Name + "=" + std::string(data.begin(), data.end()) + ";";
        }
        out += " " + Mission.MissionName + ":";
        for (const auto& l : Mission.Levels)
            out += " " + l;
        return out;
    }
};

TEST_F(HogUndoTest, EachEditUndoesRedoesAndSavesAsItWas)
{
    // One kind of edit: the text its step must carry, the action itself, and a piece that Model()
    // must contain afterwards. `Do` takes the fixture as a parameter because the table is built
    // before the documents it works on.
    struct Case {
        const char* Step; // the history's text for it
        std::function<void(HogUndoTest&)> Do;
        const char* After; // a piece of the model afterwards
    };
    const std::vector<Case> cases = {
        {"Add/replace level03.rl2",
         [](HogUndoTest& t) {
             // The answer to the file dialog is set before the click that asks for it. A new level
             // is also appended to the mission's list.
             t.Prompts.ExpectOpenFiles(std::nullopt, QStringList{QString::fromStdString(t.Write("level03.rl2", {9}))});
             t.Form->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
         },
         "level03.rl2=\x09; Mine: level01.rl2 level02.rl2 level03.rl2"},
        {"Add/replace 2 resources",
         [](HogUndoTest& t) {
             // One replacement and one new entry in a single call must make a single step.
             // notes.txt keeps its place and extra.txt goes behind it.
             t.Form->AddFiles({QString::fromStdString(t.Write("notes.txt", {8})),
                               QString::fromStdString(t.Write("extra.txt", {7}))});
         },
         "notes.txt=\x08;extra.txt=\x07;"},
        {"Delete 2 resources",
         [](HogUndoTest& t) {
             // Deleting level01.rl2 also takes it off the mission's list, while level01.pog stays
             // in the archive.
             t.Select({"level01.rl2", "notes.txt"});
             t.Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("Delete 2 resources?"), PromptAnswer::Yes);
             t.Action("deleteItem")->trigger();
         },
         "level01.pog=\x02;level02.rl2=\x03\x03\x03;brief.txt=Hello\r\n; Mine: level02.rl2"},
        {"Rename level01.rl2 to canyon.rl2",
         [](HogUndoTest& t) { t.Form->RenameEntry(t.Archive.Entries[0].get(), QStringLiteral("canyon.rl2")); },
         "canyon.rl2=\x01\x01;canyon.pog=\x02;level02.rl2=\x03\x03\x03;brief.txt=Hello\r\n;notes.txt=\x04\x04; Mine: "
         "canyon.rl2 level02.rl2"},
        {"Move up notes.txt",
         [](HogUndoTest& t) {
             // notes.txt is last in the file with brief.txt before it; one move up swaps the two.
             t.Select({"notes.txt"});
             t.Action("moveUpItem")->trigger();
         },
         "notes.txt=\x04\x04;brief.txt="},
        {"Edit text of brief.txt",
         [](HogUndoTest& t) {
             t.Select({"brief.txt"});
             OnModal([&] { t.Action("editTextItem")->trigger(); },
                     [](QDialog& d) {
                         // The editor is given a bare line feed, and the model must show it stored
                         // as CRLF.
                         d.findChild<QPlainTextEdit*>(QStringLiteral("textEdit"))->setPlainText(QStringLiteral("Bye\n"));
                         d.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
                     });
         },
         "brief.txt=Bye\r\n;"},
        {"Change mission details",
         [](HogUndoTest& t) {
             OnModal([&] { t.Form->findChild<QPushButton*>(QStringLiteral("missionButton"))->click(); },
                     [](QDialog& d) {
                         // Changes only the mission, with no entry touched, to show that mission
                         // details are part of the same history.
                         d.findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Other"));
                         d.accept();
                     });
         },
         " Other: level01.rl2 level02.rl2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Step);
        Open();
        const std::string before = Model();
        const std::vector<QString> rowsBefore = Rows();
        c.Do(*this);
        EXPECT_TRUE(Prompts.AllMet());
        const std::string after = Model();
        EXPECT_NE(after.find(c.After), std::string::npos) << after;
        // Exactly one step, however many entries and mission lines the edit touched; otherwise the
        // single undo below could not bring everything back.
        ASSERT_EQ(History.count(), 1);
        EXPECT_EQ(History.undoText(), QString::fromLatin1(c.Step));
        EXPECT_FALSE(History.isClean());
        EXPECT_FALSE(Changed); // the history holds the change, not the flag
        const std::vector<QString> rowsAfter = Rows();

        History.undo();
        EXPECT_EQ(Model(), before);
        EXPECT_TRUE(History.isClean());
        if (std::string(c.Step).rfind("Move", 0) != 0) { // a move leaves the list in file order
            EXPECT_EQ(Rows(), rowsBefore);
        }

        // Saved now, it is the file it was read from.
        PrepareForRewrite(History);
        // Saved to another file, with ArchivePath still the source of the unreplaced entries. The
        // original file is left as it was, so the redo and Model() can go on reading from it.
        const std::string copy = Dir.File("copy.hog");
        WriteHogArchive(copy, ArchivePath, Archive);
        EXPECT_EQ(zev::test::ReadBytes(copy), Original);

        History.redo();
        // The redo comes after the history was prepared for a rewrite and a save was made, so the
        // steps must still hold their data then.
        EXPECT_EQ(Model(), after);
        EXPECT_EQ(Rows(), rowsAfter);
        EXPECT_FALSE(History.isClean());
    }
}

TEST_F(HogUndoTest, RevertToSavedIsAStepBackToTheReplacement)
{
    Open();
    Form->AddFiles({QString::fromStdString(Write("notes.txt", {8}))});
    Select({"notes.txt"});
    ASSERT_TRUE(Action("revertItem")->isEnabled());
    // Reverting is an edit of its own: it drops the replacement and puts a second step on the
    // history. The undo that follows therefore gives back the replacement, byte 8, and not the
    // state before it was added.
    Action("revertItem")->trigger();
    EXPECT_EQ(History.undoText(), QStringLiteral("Revert notes.txt to saved"));
    EXPECT_NE(Model().find("notes.txt=\x04\x04;"), std::string::npos);
    History.undo();
    EXPECT_NE(Model().find("notes.txt=\x08;"), std::string::npos);
    EXPECT_NE(std::find(Rows().begin(), Rows().end(), QStringLiteral("notes.txt\t1\tR")), Rows().end());
    History.undo();
    EXPECT_TRUE(History.isClean());
}

TEST_F(HogUndoTest, F2RenamesInPlaceAndABadNameIsRefusedWithTheReason)
{
    Open();
    Select({"level01.rl2"});
    ASSERT_TRUE(Action("renameItem")->isEnabled());
    // Key events go to the widget with the focus in an active window, so the form is activated and
    // waited for before F2 is sent to the list.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_F2);
    auto* editor = List()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // With everything selected, the typed name replaces the old one instead of being inserted into
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("thirteen1.rl2"));
    // "thirteen1.rl2" has 8 + 1 + 1 + 3 = 13 characters, one over the limit. The message must be
    // expected before Return is pressed, because it appears while the rename is handled.
    Prompts.ExpectMessage(MessageKind::Error,
                          QStringLiteral("level01.rl2 cannot be renamed to thirteen1.rl2: \"thirteen1.rl2\" has 13 "
                                         "characters, but a HOG entry name holds at most 12 (an 8.3 name such as "
                                         "level01.rl2)."));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(Prompts.AllMet());
    // A refused name must leave no step behind, not even one without effect.
    EXPECT_EQ(History.count(), 0);
    EXPECT_EQ(Archive.Entries[0]->Name, "level01.rl2");
    EXPECT_NE(std::find(Rows().begin(), Rows().end(), QStringLiteral("level01.rl2\t2\t")), Rows().end());

    Select({"level01.rl2"});
    Action("renameItem")->trigger();
    // Looked up again, since a new edit has begun and the earlier pointer belongs to the one that
    // ended.
    editor = List()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("mine.rl2"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(History.undoText(), QStringLiteral("Rename level01.rl2 to mine.rl2"));
    // The rename reaches further than the row: the mission's level list and the POG of the same
    // name follow it, all within the one step.
    EXPECT_EQ(Mission.Levels, (std::vector<std::string>{"mine.rl2", "level02.rl2"}));
    EXPECT_EQ(Archive.Entries[1]->Name, "mine.pog");
    // The renamed entry must still be the current one after the list has been updated.
    ASSERT_NE(Form->CurrentEntry(), nullptr);
    EXPECT_EQ(Form->CurrentEntry()->Name, "mine.rl2");
}

TEST_F(HogUndoTest, AMoveShowsTheFileOrderUntilAHeaderIsClicked)
{
    Open();
    // notes.txt is named first here but stands after brief.txt in the file. The move shifts the
    // two as a block and keeps their file order, so level02.rl2 ends up behind both.
    Select({"notes.txt", "brief.txt"});
    Action("moveUpItem")->trigger();
    EXPECT_EQ(Rows(), (std::vector<QString>{QStringLiteral("level01.rl2\t2\t"), QStringLiteral("level01.pog\t1\t"),
                                            QStringLiteral("brief.txt\t7\t"), QStringLiteral("notes.txt\t2\t"),
                                            QStringLiteral("level02.rl2\t3\t")}));
    EXPECT_EQ(History.undoText(), QStringLiteral("Move up 2 resources"));
    EXPECT_EQ(Form->SelectedEntries().size(), 2u);
    Action("moveDownItem")->trigger();
    Action("moveDownItem")->trigger(); // notes.txt is last now: only brief.txt moves on
    EXPECT_EQ(Rows().back(), QStringLiteral("notes.txt\t2\t"));
    // Counted from 0, brief.txt in place 3 and notes.txt in place 4 are back where Open() put
    // them.
    EXPECT_EQ(Rows()[3], QStringLiteral("brief.txt\t7\t"));
    // QUndoStack::undo() does nothing once no step is left, so three calls reach the start even if
    // a move that changed nothing was not recorded.
    History.undo();
    History.undo();
    History.undo();
    EXPECT_TRUE(History.isClean());
    EXPECT_EQ(Archive.Entries[4]->Name, "notes.txt");
    // Emits the header's signal directly, as a click on the name column would.
    List()->header()->sectionClicked(1);
    EXPECT_EQ(Rows().front(), QStringLiteral("brief.txt\t7\t")); // sorted by name again
}

TEST_F(HogUndoTest, ADocumentChangedOnlyByStepsAsksBeforeItCloses)
{
    const std::string path = Write("d.hog", zev::test::MakeHog({{"a.txt", {1}}}));
    auto* doc = Host.Open(new HogDocumentWindow(Host, QString::fromStdString(path)));
    // The edit is built and pushed without a HOG Manager, so nothing but the history can tell the
    // window that something changed.
    HogArchiveEdit edit(doc->Document().Archive, &doc->Document().Mission);
    edit.PutData("b.txt", {2});
    ASSERT_TRUE(PushHogEdit({doc->History(), DefaultHistoryLimit}, QStringLiteral("Put b.txt"), std::move(edit),
                            [path] { return path; }));
    // The document's own flag stays off while the window counts as modified: IsModified() has to
    // look at the history too, and the question before closing depends on it.
    EXPECT_FALSE(doc->Document().Modified());
    EXPECT_TRUE(doc->IsModified());
    // With no text given, any confirmation is accepted. Cancel keeps the document open and its
    // change unsaved, so the same question comes again at the next attempt.
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Cancel);
    EXPECT_FALSE(doc->MayClose());
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes);
    EXPECT_TRUE(doc->MayClose());
    EXPECT_TRUE(Prompts.AllMet());
    EXPECT_FALSE(doc->IsModified());
    // Read from disk again, to show that Yes really saved the entry and did not just clear the
    // modified state.
    EXPECT_NE(FindEntry(ReadHogArchive(path).Entries, "b.txt"), nullptr);
}

TEST_F(HogUndoTest, EntriesDraggedInTheListStandWhereTheyWereDropped)
{
    Open();
    Select({"notes.txt", "brief.txt"}); // in the order of the list
    // The target is passed as an entry, not as a row number, so it still names the same place when
    // the selected entries are taken out of the list.
    Form->MoveSelectedBefore(Archive.Entries[1].get()); // before level01.pog
    EXPECT_EQ(History.undoText(), QStringLiteral("Move 2 resources"));
    EXPECT_EQ(Rows(), (std::vector<QString>{QStringLiteral("level01.rl2\t2\t"), QStringLiteral("brief.txt\t7\t"),
                                            QStringLiteral("notes.txt\t2\t"), QStringLiteral("level01.pog\t1\t"),
                                            QStringLiteral("level02.rl2\t3\t")}));
    EXPECT_EQ(Form->SelectedEntries().size(), 2u);
    // A null target means the end of the file. The pair goes behind level02.rl2, which is the
    // order Open() started with, yet it counts as a second step: the two undos pass through the
    // first drop.
    Form->MoveSelectedBefore(nullptr);
    EXPECT_EQ(Archive.Entries[4]->Name, "notes.txt");
    History.undo();
    History.undo();
    EXPECT_TRUE(History.isClean());
    EXPECT_EQ(Archive.Entries[1]->Name, "level01.pog");
}

TEST_F(HogUndoTest, OnTheMainHogEntriesKeepTheirNamesAndPlaces)
{
    ArchivePath = Write("main.hog", zev::test::MakeHog({{"a.txt", {1}}, {"b.txt", {2}}}));
    Archive = ReadHogArchive(ArchivePath);
    // A form of its own, with a target that has no mission. Form from the fixture stays empty,
    // since Open() is not called here.
    HogManager form(Host, ArchivePath, QString::fromStdString(ArchivePath), Archive, [] {}, HogManagerTarget::MainHog());
    form.SetHistory({&History, DefaultHistoryLimit}, [this] { return ArchivePath; });
    form.show();
    for (const char* name : {"renameItem", "moveUpItem", "moveDownItem"})
        EXPECT_FALSE(form.findChild<QAction*>(QString::fromLatin1(name))->isEnabled()) << name;
    // Add/replace is a step there too.
    form.AddFiles({QString::fromStdString(Write("a.txt", {5}))});
    EXPECT_EQ(History.undoText(), QStringLiteral("Add/replace a.txt"));
    History.undo();
    // Undoing the replacement leaves the entry without a RepFile, so it stands for the bytes in
    // the main HOG again.
    EXPECT_TRUE(Archive.Entries[0]->RepFile.empty());
}

} // namespace
} // namespace zev::editor

// The document windows inside the real main window: its New, Open and Save commands, the save
// items following the active document, and a mission made, saved, closed and opened again.
#include "editor/documents/HogDocumentWindow.h"
#include "editor/hog/HogManager.h"
#include "editor/documents/PogDocumentWindow.h"

#include "core/images/ImageFixtures.h"
#include "core/music/TestSongs.h"
#include "editor/shell/MainWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace zev::editor;
using namespace zev::editor::test;

namespace {

// Adds to the main window fixture what the document tests share: a start with game files in place,
// lookups for the open HOG windows, and a way to run the modal HOG Manager from within a test.
class MainWindowDocumentsTest : public MainWindowTest {
protected:
    // All main files present, so start-up asks nothing.
    MainWindow& StartWithGame()
    {
        MakeMainFiles();
        MakeHoard(Game("hoard.ham"));
        // The settings have to name the main HOG before Start, because the window reads them as it
        // starts.
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        MainWindow& form = Start();
        form.show();
        return form;
    }
    // Goes through the subwindows and keeps those whose widget is a HOG document. Other kinds of
    // document fail the cast and are left out.
    std::vector<HogDocumentWindow*> HogWindows() const
    {
        std::vector<HogDocumentWindow*> forms;
        for (QMdiSubWindow* sub : Form->DocumentArea()->subWindowList())
            if (auto* f = qobject_cast<HogDocumentWindow*>(sub->widget()))
                forms.push_back(f);
        return forms;
    }
    // Gives null both when no subwindow is active and when the active one holds another kind of
    // document.
    HogDocumentWindow* Active() const
    {
        QMdiSubWindow* sub = Form->DocumentArea()->activeSubWindow();
        return sub ? qobject_cast<HogDocumentWindow*>(sub->widget()) : nullptr;
    }
    // The deletion that follows a close is deferred and has to be sent by hand. The form pointer
    // must not be used after this call if the window agreed to close.
    static void CloseWindow(HogDocumentWindow* form)
    {
        qobject_cast<QMdiSubWindow*>(form->parentWidget())->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs the HOG Manager of `form`, adding each file in turn.
    void AddWithManager(HogDocumentWindow* form, const std::vector<std::string>& files)
    {
        // Queued before the click at the end, which blocks in the manager's modal loop until this
        // lambda presses OK. Each file's answer is scripted just before the Add click that asks
        // for it, so the files enter the archive in the order given.
        QTimer::singleShot(0, [this, files] {
            auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
            ASSERT_TRUE(manager);
            for (const std::string& f : files) {
                Prompts.ExpectOpen(QStringLiteral("Add/replace resource"), QString::fromStdString(f));
                manager->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
            }
            manager->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        form->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click();
    }
};

TEST_F(MainWindowDocumentsTest, NewHogFileOpensAnUntitledDocumentWhoseSaveAsStartsInGameDir)
{
    StartWithGame();
    // No document is open yet, so the save item has nothing to act on and is off.
    EXPECT_FALSE(Enabled("saveHogFile"));
    Command("newHogFile")->trigger();
    ASSERT_EQ(HogWindows().size(), 1u);
    EXPECT_EQ(Active(), HogWindows()[0]);
    EXPECT_TRUE(Enabled("saveHogFile"));
    EXPECT_TRUE(Enabled("saveHogFileAs"));
    EXPECT_FALSE(Enabled("savePogFile"));

    // The dialog is cancelled, since the test looks at what it proposes and writes no file.
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), std::nullopt);
    Command("saveHogFile")->trigger();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("untitled.hog"));
    EXPECT_EQ(Prompts.Shown().back().Dialog.InitialDir.toStdString(), GameDir());
}

TEST_F(MainWindowDocumentsTest, OpeningTheSameHogTwiceFocusesTheFirstWindow)
{
    StartWithGame();
    const std::string path = Dir.File("mine.hog");
    zev::test::WriteBytes(path, zev::test::MakeHog({{"a.txt", {1}}}));
    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(path));
    Command("openHogFile")->trigger();
    // The new window takes the focus away from the first one. Without it the first window would
    // still be active, and the check below would pass even if opening the path again did nothing.
    Command("newHogFile")->trigger();
    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(path));
    Command("openHogFile")->trigger();
    // The two are the opened archive and the untitled one. A third would mean that the path had
    // been opened again.
    ASSERT_EQ(HogWindows().size(), 2u);
    EXPECT_EQ(Active()->DocumentPath().toStdString(), path);
    EXPECT_EQ(Active()->findChild<QLabel*>(QStringLiteral("numHogRes"))->text(), QStringLiteral("1"));
}

// A document that could not be read never stays open: saving its empty window would overwrite the
// file with an empty archive, as Ctrl+S once did to a truncated copy of the main HOG.
TEST_F(MainWindowDocumentsTest, AHogThatFailsToOpenLeavesNoWindowAndIsNotRemembered)
{
    StartWithGame();
    const std::string path = Dir.File("cut.hog");
    // The single entry claims 500 bytes and 400 are left. No whole entry comes before it, so there
    // is nothing to rescue and the user gets an error box, not the offer made in the next test.
    zev::test::Bytes cut = zev::test::MakeHog({{"a.rl2", zev::test::Bytes(500, 1)}});
    cut.resize(cut.size() - 100);
    zev::test::WriteBytes(path, cut);
    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(path))
        .ExpectErrorBox();
    Command("openHogFile")->trigger();
    Prompts.Finish();
    // The prompt is scripted without a text, so the wording is checked here on the last box shown.
    EXPECT_NE(Prompts.Shown().back().Text.toStdString().find("runs past the end"), std::string::npos)
        << Prompts.Shown().back().Text.toStdString();
    EXPECT_TRUE(HogWindows().empty());
    EXPECT_FALSE(Enabled("saveHogFile"));
    EXPECT_EQ(zev::test::ReadBytes(path), cut);
    // Recent files appear as actions of the main window, so searching the text of each action
    // shows that the failed file was not added to them.
    for (QAction* a : Form->findChildren<QAction*>())
        EXPECT_FALSE(a->text().contains(QStringLiteral("cut.hog"))) << a->text().toStdString();
}

// A HOG damaged part way offers the entries before the fault; the window that holds them never
// writes over the damaged file, by Save, by Save As or by the close question.
TEST_F(MainWindowDocumentsTest, ADamagedHogOpensItsReadableEntriesReadOnly)
{
    StartWithGame();
    const std::string path = Dir.File("cut.hog");
    // The two entries that come before the damaged one, packed as an archive of their own. These
    // are the exact bytes the rescue is expected to save at the end.
    const zev::test::Bytes rescued = zev::test::MakeHog({{"level01.rdl", {1, 2}}, {"notes.txt", {3}}});
    // The third entry states 500 bytes and keeps 400 after the cut, while the two before it stay
    // whole.
    zev::test::Bytes cut = zev::test::MakeHog({{"level01.rdl", {1, 2}}, {"notes.txt", {3}}, {"d2leva-1.sl2", zev::test::Bytes(500, 1)}});
    cut.resize(cut.size() - 100);
    zev::test::WriteBytes(path, cut);

    // No: nothing opens.
    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(path))
        .ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::No);
    Command("openHogFile")->trigger();
    Prompts.Finish();
    EXPECT_TRUE(HogWindows().empty());
    const QString question = Prompts.Shown().back().Text;
    // The question names the file without its folder, then the entry at fault and its stated size,
    // so the user can see what will be lost.
    EXPECT_TRUE(question.startsWith(QStringLiteral("cut.hog is damaged: entry \"d2leva-1.sl2\" size 500 runs past the end")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Open the 2 readable entries?"))) << question.toStdString();

    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(path))
        .ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes);
    Command("openHogFile")->trigger();
    Prompts.Finish();
    HogDocumentWindow* form = Active();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->ReadOnly());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("cut.hog (read-only)"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("numHogRes"))->text(), QStringLiteral("2"));
    // Makes the close question due further down, as an unmodified document would close without
    // asking.
    form->Document().MarkModified();

    // Save, and Save As onto the damaged file itself, are refused.
    Prompts.ExpectErrorBox();
    Command("saveHogFile")->trigger();
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), QString::fromStdString(path)).ExpectErrorBox();
    Command("saveHogFileAs")->trigger();
    Prompts.Finish();
    EXPECT_TRUE(Prompts.Shown().back().Text.contains(QStringLiteral("read-only"))) << Prompts.Shown().back().Text.toStdString();
    // The last prompt shown is the error box, so the file dialog of Save As is the one before it.
    // It proposes a name other than the damaged file's, cut-rescued.hog for cut.hog.
    EXPECT_EQ(Prompts.Shown()[Prompts.Shown().size() - 2].Dialog.FileName, QStringLiteral("cut-rescued.hog"));
    EXPECT_EQ(zev::test::ReadBytes(path), cut);

    // Closing with Yes asks for another name; cancelling it keeps the window and the file.
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes)
        .ExpectSave(QStringLiteral("Save HOG file"), std::nullopt);
    // Asks the window directly whether it may close, which gives the verdict as a value and leaves
    // the window open for the steps below.
    EXPECT_FALSE(form->MayClose());
    Prompts.Finish();
    EXPECT_EQ(zev::test::ReadBytes(path), cut);

    const std::string other = Dir.File("rescued.hog");
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), QString::fromStdString(other));
    Command("saveHogFileAs")->trigger();
    Prompts.Finish();
    // Once the entries have a file of their own the document is an ordinary one: the read-only
    // state ends and the title follows the new name, while the damaged file keeps its bytes.
    EXPECT_EQ(zev::test::ReadBytes(other), rescued);
    EXPECT_EQ(zev::test::ReadBytes(path), cut);
    EXPECT_FALSE(form->ReadOnly());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("rescued.hog"));
}

TEST_F(MainWindowDocumentsTest, AMissionMadeSavedAndClosedOpensAgainAsItWasLeft)
{
    StartWithGame();
    const std::string level1 = Dir.File("LEVEL01.RDL");
    const std::string level2 = Dir.File("LEVEL02.RDL");
    const std::string song = Dir.File("GAME01.HMP");
    zev::test::WriteBytes(level1, zev::test::Bytes(300, 1));
    zev::test::WriteBytes(level2, zev::test::Bytes(400, 2));
    // The song is built to last 5 seconds, the value that LengthSeconds is checked against after
    // the archive is opened again.
    zev::test::WriteBytes(song, zev::test::MakeHmp({{0, zev::test::HmpNoteLasting(5)}}, 5));

    Command("newHogFile")->trigger();
    HogDocumentWindow* form = Active();
    ASSERT_TRUE(form);
    // The order of this list decides the order of the entries and, for the two levels, of the
    // level list in the mission file.
    AddWithManager(form, {level1, level2, song});
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("numHogRes"))->text(), QStringLiteral("3"));

    const std::string hog = Dir.File("mission.hog");
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), QString::fromStdString(hog));
    // The document is untitled, so the Save button asks for a name first. That name also gives the
    // mission file its own: mission.hog brings mission.msn.
    ToolButton("saveHogFile")->click();
    EXPECT_EQ(form->toolTip().toStdString(), hog);

    // Saving the HOG wrote its mission file with it, so closing asks nothing.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("mission.msn")),
              zev::test::ToBytes("name = untitled\r\ntype = normal\r\nnum_levels = 2\r\nlevel01.rdl\r\nlevel02.rdl\r\n"));
    // The window is deleted in this call, so the test finds the reopened document through Active
    // and does not use the old pointer again.
    CloseWindow(form);
    EXPECT_TRUE(HogWindows().empty());

    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(hog));
    Command("openHogFile")->trigger();
    HogDocumentWindow* again = Active();
    ASSERT_TRUE(again);
    const auto& entries = again->Document().Archive.Entries;
    ASSERT_EQ(entries.size(), 3u);
    // The files were added with upper-case names. The archive holds them in lower case, and so
    // does the level list.
    EXPECT_EQ(entries[0]->Name, "level01.rdl");
    EXPECT_EQ(entries[1]->Name, "level02.rdl");
    EXPECT_EQ(entries[2]->Name, "game01.hmp");
    // The entry is 400 bytes longer than the song file it came from, so its size cannot be
    // compared with the file's directly.
    EXPECT_EQ(entries[2]->Size, zev::test::ReadBytes(song).size() + 400);
    // Songs are kept in a list of their own beside the entries, and of the three entries just the
    // .hmp is one.
    ASSERT_EQ(again->Document().Archive.Songs.size(), 1u);
    EXPECT_EQ(again->Document().Archive.Songs[0]->LengthSeconds, 5u);
    EXPECT_EQ(again->Document().Mission.Levels, (std::vector<std::string>{"level01.rdl", "level02.rdl"}));
    // The level list read from mission.msn agrees with the levels in the archive, so opening
    // leaves nothing to save.
    EXPECT_FALSE(again->Document().MissionNeedsSaving());
    EXPECT_FALSE(again->IsModified());
    CloseWindow(again); // nothing to ask
    Finish();
    // Read after Finish, when the settings have been written. The saved archive stands first in
    // the recent list, under the number 1.
    EXPECT_NE(IniText().find("1=" + hog), std::string::npos) << IniText();
}

TEST_F(MainWindowDocumentsTest, TheHogManagerOnTheMainHogListsItAndCannotDelete)
{
    StartWithGame();
    zev::test::WriteBytes(Game("descent2.hog"), zev::test::MakeHog({{"groupa.256", zev::test::Bytes(768)}}));
    // The start-up files were already read, so the archive written above has to be loaded again to
    // be seen by the manager.
    Form->LoadMainHog(QString::fromStdString(Game("descent2.hog")));
    const std::string extra = Dir.File("extra.txt");
    zev::test::WriteBytes(extra, {1, 2});
    // Runs inside the manager's modal loop, which the click below enters. Pressing OK at the end
    // lets that click return.
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->windowTitle().toStdString(), "HOG Manager - " + Game("descent2.hog"));
        EXPECT_FALSE(manager->findChild<QAction*>(QStringLiteral("deleteItem"))->isEnabled());
        Prompts.ExpectOpen(std::nullopt, QString::fromStdString(extra));
        manager->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
        // Checked again after the add, because the list then holds an entry that did not come from
        // the main HOG and deleting must stay off all the same.
        EXPECT_FALSE(manager->findChild<QAction*>(QStringLiteral("deleteItem"))->isEnabled());
        manager->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    ToolButton("hogManager")->click();
    EXPECT_TRUE(Form->HogChanged());
    ASSERT_EQ(Form->Files().Hog.Entries.size(), 2u);
    // The added entry keeps the path of its source file in RepFile. It stands second, after the
    // one entry that was loaded.
    EXPECT_EQ(Form->Files().Hog.Entries[1]->RepFile, extra);
    // Closing now asks about the main HOG.
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::No);
    Finish();
}

TEST_F(MainWindowDocumentsTest, APogDocumentNamesItsBitmapsAfterTheMainPigAndSavesUnchanged)
{
    MakeHog(Game("descent2.hog"));
    // The files are made one by one here, not by StartWithGame, because the names of the main
    // PIG's bitmaps matter: door is the first and rock the second.
    zev::test::WriteBytes(Game("groupa.pig"),
                          zev::test::MakeBitmapFile("PPIG", 2, {{"door", 0, 2, 2, zev::test::Pattern(2, 2, 1)},
                                                                {"rock", 0, 2, 2, zev::test::Pattern(2, 2, 2)}}));
    MakeSnd(Game("descent2.s22"));
    MakeSnd(Game("descent2.s11"));
    MakeHoard(Game("hoard.ham"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start().show();
    // Written as the editor writes POG files: names "new" + position.
    const zev::test::Bytes pogBytes =
        zev::test::MakeBitmapFile("DPOG", 1, {{"new0000", 0, 2, 2, zev::test::Pattern(2, 2, 9)}}, {2});
    const std::string pog = Dir.File("mine.pog");
    zev::test::WriteBytes(pog, pogBytes);

    Prompts.ExpectOpen(QStringLiteral("Open POG file"), QString::fromStdString(pog));
    Command("openPogFile")->trigger();
    QMdiSubWindow* sub = Form->DocumentArea()->activeSubWindow();
    auto* form = sub ? qobject_cast<PogDocumentWindow*>(sub->widget()) : nullptr;
    ASSERT_TRUE(form);
    ASSERT_EQ(form->Document().PogBitmaps.size(), 1u);
    // The file calls the bitmap new0000, but the window shows the name of the bitmap it replaces.
    EXPECT_EQ(form->Document().PogBitmaps[0]->Name, "rock");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("numPogRes"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(Enabled("savePogFile"));
    EXPECT_FALSE(Enabled("saveHogFile"));

    Prompts.ExpectSave(QStringLiteral("Save POG file"), QString::fromStdString(Dir.File("copy.pog")));
    Command("savePogFileAs")->trigger();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("mine.pog"));
    // The copy still says new0000, since the names shown from the main PIG are not written back.
    // Saving an unchanged document gives the same bytes.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("copy.pog")), pogBytes);
}

// A POG cut short is told once as it opens, with what can be read, like a damaged main PIG; its
// Image Manager marks the rows and asks nothing more.
TEST_F(MainWindowDocumentsTest, ADamagedPogIsToldOnceAtOpenAndItsRowsSayDamaged)
{
    MakeHog(Game("descent2.hog"));
    // The POG below replaces numbers 1, 2 and 3, so its bitmaps take the names door, rock and key
    // in this order.
    zev::test::WriteBytes(Game("groupa.pig"),
                          zev::test::MakeBitmapFile("PPIG", 2, {{"door", 0, 4, 4, zev::test::Pattern(4, 4, 1)},
                                                                {"rock", 0, 4, 4, zev::test::Pattern(4, 4, 2)},
                                                                {"key", 0, 4, 4, zev::test::Pattern(4, 4, 3)}}));
    MakeSnd(Game("descent2.s22"));
    MakeSnd(Game("descent2.s11"));
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start().show();
    zev::test::Bytes pogBytes = zev::test::MakeBitmapFile("DPOG", 1,
                                                          {{"new0000", 0, 4, 4, zev::test::Pattern(4, 4, 7)},
                                                           {"new0001", 0, 4, 4, zev::test::Pattern(4, 4, 8)},
                                                           {"new0002", 0, 4, 4, zev::test::Pattern(4, 4, 9)}},
                                                          {1, 2, 3});
    // Each 4 by 4 bitmap has 16 bytes of data. Cutting 16 + 3 bytes removes the third one whole
    // and the end of the second, which keeps 13 of its 16, so 2 of the 3 are damaged.
    pogBytes.resize(pogBytes.size() - 16 - 3); // the file ends inside the second bitmap's data
    const std::string pog = Dir.File("mine.pog");
    zev::test::WriteBytes(pog, pogBytes);

    // The whole text is matched here. It has to give the count, the names taken from the main PIG
    // and what can still be done with the rest.
    Prompts.ExpectOpen(QStringLiteral("Open POG file"), QString::fromStdString(pog))
        .ExpectMessage(MessageKind::Warning,
                       QStringLiteral("mine.pog is damaged: 2 of its 3 bitmaps lie past the end of the file (rock, "
                                      "key). The other 1 can be shown and saved; the damaged ones are marked "
                                      "\"damaged\" in the Image Manager."));
    Command("openPogFile")->trigger();
    EXPECT_TRUE(Prompts.AllMet());
    // Remembers how many prompts were shown so far. The same count at the end proves that the
    // Image Manager added none.
    const std::size_t told = Prompts.Shown().size();
    QMdiSubWindow* sub = Form->DocumentArea()->activeSubWindow();
    auto* form = sub ? qobject_cast<PogDocumentWindow*>(sub->widget()) : nullptr;
    ASSERT_TRUE(form);
    int damagedRows = 0;
    // The first lambda opens the dialog and blocks until it closes. The second works on the dialog
    // while it is up and must end it, which reject does.
    WithModal([&] { form->findChild<QToolButton*>(QStringLiteral("imageManagerButton"))->click(); },
              [&](QDialog& d) {
                  // The button is found by its text, in which the ampersand marks the shortcut
                  // letter. Choosing it brings the damaged rows into the list along with the
                  // readable one.
                  for (auto* all : d.findChildren<QRadioButton*>())
                      if (all->text() == QStringLiteral("All ima&ges"))
                          all->click();
                  auto* list = d.findChild<QListWidget*>(QStringLiteral("imageList"));
                  ASSERT_NE(list, nullptr);
                  EXPECT_EQ(list->count(), 3);
                  for (int i = 0; i < list->count(); ++i) {
                      list->setCurrentRow(i); // each row shown: never a box
                      damagedRows += list->item(i)->text().endsWith(QStringLiteral("damaged")) ? 1 : 0;
                  }
                  d.reject();
              });
    EXPECT_EQ(damagedRows, 2);
    EXPECT_EQ(Prompts.Shown().size(), told);
}

} // namespace

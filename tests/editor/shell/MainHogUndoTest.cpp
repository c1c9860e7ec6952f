// The main HOG's history: the HOG Manager's changes are steps the main window's Edit menu undoes
// and redoes while the manager is open and after, the main HOG is changed exactly while its history
// is away from where it was saved, and a step undone after a save still brings back the right bytes.
#include "MainWindowFixture.h"

#include "core/music/TestSongs.h"
#include "editor/hog/HogManager.h"

#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace zev::editor::test {
namespace {

class MainHogUndo : public MainWindowTest {
protected:
    zev::test::Bytes Original;

    MainWindow& StartWithEntries()
    {
        MakeMainFiles();
        Original = zev::test::MakeHog({{"a.txt", {1, 1}}, {"b.txt", {2}}});
        zev::test::WriteBytes(Game("descent2.hog"), Original);
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        return Start();
    }
    QUndoStack* History() const { return Form->MainHistory('H'); }
    void SaveMainHogAs(const std::string& path)
    {
        Prompts.ExpectSave(std::nullopt, QString::fromStdString(path));
        Command("saveMainHogFileAs")->trigger();
        ASSERT_TRUE(Prompts.AllMet());
    }
};

TEST_F(MainHogUndo, TheHogManagersChangesAreStepsOfTheMainHogsHistory)
{
    StartWithEntries();
    ASSERT_EQ(Form->Files().Hog.Entries.size(), 2u);
    const std::string file = Dir.File("a.txt");
    zev::test::WriteBytes(file, {9, 9, 9});
    WithModal([&] { Command("hogManager")->trigger(); },
              [&](QDialog& d) {
                  auto* manager = qobject_cast<HogManager*>(&d);
                  ASSERT_NE(manager, nullptr);
                  EXPECT_EQ(Form->Histories()->activeStack(), History());
                  manager->AddFiles({QString::fromStdString(file)});
                  EXPECT_TRUE(Form->HogChanged());
                  // The main window's Undo, in the manager's Edit menu with its keys.
                  QAction* undo = Command("undo");
                  QMenu* edit = d.findChild<QMenuBar*>(QStringLiteral("menuBar"))->actions().front()->menu();
                  EXPECT_TRUE(edit->actions().contains(undo));
                  // Then Redo and the Undo History, as in the other managers; the history opens there.
                  QStringList items;
                  for (QAction* a : edit->actions())
                      items << a->objectName();
                  EXPECT_EQ(items.mid(0, 3), (QStringList{QStringLiteral("undo"), QStringLiteral("redo"),
                                                           QStringLiteral("undoHistoryItem")}));
                  if (QAction* history = d.findChild<QAction*>(QStringLiteral("undoHistoryItem"))) {
                      history->trigger();
                      auto* window = d.findChild<QDialog*>(QStringLiteral("undoHistoryWindow"));
                      ASSERT_NE(window, nullptr);
                      EXPECT_TRUE(window->isVisible());
                      window->close();
                  }
                  EXPECT_EQ(undo->text(), QStringLiteral("&Undo Add/replace a.txt"));
                  undo->trigger();
                  EXPECT_FALSE(Form->HogChanged());
                  EXPECT_EQ(manager->ListedEntries().front()->Size, 2u); // the list follows
                  Command("redo")->trigger();
                  EXPECT_EQ(manager->ListedEntries().front()->Size, 3u);
                  d.accept();
              });
    EXPECT_TRUE(Form->HogChanged());

    // Saved: the clean point. Undone after the save, the entry's bytes come from memory, since the
    // place they had in the old file is gone.
    SaveMainHogAs(Game("descent2.hog"));
    EXPECT_FALSE(Form->HogChanged());
    EXPECT_NE(zev::test::ReadBytes(Game("descent2.hog")), Original);
    History()->undo();
    EXPECT_TRUE(Form->HogChanged());
    SaveMainHogAs(Dir.File("back.hog"));
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("back.hog")), Original);
}

TEST_F(MainHogUndo, LoadingAnotherMainHogClearsItsHistory)
{
    StartWithEntries();
    const std::string file = Dir.File("b.txt");
    zev::test::WriteBytes(file, {7});
    WithModal([&] { Command("hogManager")->trigger(); },
              [&](QDialog& d) {
                  qobject_cast<HogManager*>(&d)->AddFiles({QString::fromStdString(file)});
                  d.accept();
              });
    ASSERT_EQ(History()->count(), 1);
    SaveMainHogAs(Dir.File("other.hog"));
    Form->LoadMainHog(QString::fromStdString(Game("descent2.hog")));
    EXPECT_EQ(History()->count(), 0);
    EXPECT_FALSE(Form->HogChanged());
}

} // namespace
} // namespace zev::editor::test

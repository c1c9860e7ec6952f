// The main window's Edit menu on the histories: the items name the step, follow the history in front,
// and the main PIG is changed exactly while its history is away from where it was saved.
#include "MainWindowFixture.h"

#include "core/images/ImageFixtures.h"
#include "editor/documents/DocumentWindow.h"
#include "core/images/PigFile.h"
#include "editor/images/BitmapSteps.h"
#include "editor/platform/UndoHistory.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QMenuBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QApplication>
#include <QUndoView>
#include <QLineEdit>
#include <QTest>

namespace zev::editor::test {
namespace {

// A step that only counts how often it was done.
class CountCommand : public EditCommand {
public:
    explicit CountCommand(int& count) : EditCommand(QStringLiteral("Count")), Count(count) {}
    std::size_t MemoryCost() const override { return 1; }
    std::unique_ptr<EditCommand> TakeOver() override { return std::make_unique<CountCommand>(Count); }

protected:
    void Redo() override { ++Count; }
    void Undo() override { --Count; }

private:
    int& Count;
};

class UndoCommands : public MainWindowTest {
protected:
    MainWindow& StartWithBitmaps()
    {
        MakeMainFiles();
        std::vector<zev::test::FixtureBitmap> b;
        b.push_back({"rock021", 0, 4, 4, std::vector<std::uint8_t>(16, 3), false});
        b.push_back({"door01", 0, 4, 4, std::vector<std::uint8_t>(16, 5), false});
        zev::test::WriteBytes(Game("groupa.pig"), zev::test::MakeBitmapFile("PPIG", 2, b));
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        return Start();
    }
    // A step of the main PIG's history that fills the first bitmap with `colour`.
    void ReplaceFirst(std::uint8_t colour)
    {
        MainPig& pig = Form->Files().Pig;
        Texture& target = *pig.PigList.front();
        Texture replacement = target;
        replacement.Data = Bytes(16, colour);
        auto step = MakeReplaceStep(QStringLiteral("Replace ") + QString::fromStdString(target.Name),
                                                            [&pig] { return pig.Source(); });
        step->Add(target, std::move(replacement));
        PushEdit(*History(), std::move(step), Form->HistoryLimit());
    }
    QUndoStack* History() const { return Form->MainHistory('P'); }
    QString Text(const char* command) const { return Command(command)->text(); }
};

TEST_F(UndoCommands, TheEditItemsNameTheStepAndHaveTheirKeys)
{
    StartWithBitmaps();
    ASSERT_EQ(Form->Files().Pig.PigList.size(), 2u);
    EXPECT_EQ(Command("undo")->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))}));
    EXPECT_EQ(Command("redo")->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                                                  QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_FALSE(Enabled("undo"));
    EXPECT_FALSE(Enabled("redo"));
    EXPECT_EQ(Text("undo"), QStringLiteral("&Undo"));

    Form->Histories()->setActiveStack(History());
    ReplaceFirst(9);
    EXPECT_TRUE(Enabled("undo"));
    EXPECT_EQ(Text("undo"), QStringLiteral("&Undo Replace rock021"));
    Command("undo")->trigger();
    EXPECT_FALSE(Enabled("undo"));
    EXPECT_TRUE(Enabled("redo"));
    EXPECT_EQ(Text("redo"), QStringLiteral("&Redo Replace rock021"));

    // Another history in front: the items follow it.
    QUndoStack other;
    Form->Histories()->addStack(&other);
    Form->Histories()->setActiveStack(&other);
    EXPECT_FALSE(Enabled("redo"));
    EXPECT_EQ(Text("redo"), QStringLiteral("&Redo"));
    Form->Histories()->removeStack(&other);

    Command("undoHistory")->trigger();
    auto* view = Form->findChild<QUndoView*>(QStringLiteral("undoView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->group(), Form->Histories());
}

// Each step of the PIG's history, and whether the PIG then counts as changed (the close question).
TEST_F(UndoCommands, TheMainPigIsChangedExactlyAwayFromItsCleanPoint)
{
    StartWithBitmaps();
    Form->Histories()->setActiveStack(History());
    EXPECT_FALSE(Form->PigChanged());
    ReplaceFirst(9);
    EXPECT_TRUE(Form->PigChanged());
    Command("undo")->trigger();
    EXPECT_FALSE(Form->PigChanged());
    Command("redo")->trigger();
    EXPECT_TRUE(Form->PigChanged());

    const std::string saved = Game("saved.pig");
    Prompts.ExpectSave(QStringLiteral("Save main PIG file"), QString::fromStdString(saved));
    Command("saveMainPigFileAs")->trigger();
    EXPECT_FALSE(Form->PigChanged());
    Command("undo")->trigger();
    EXPECT_TRUE(Form->PigChanged());
    EXPECT_EQ(Form->Files().Pig.PigList.front()->Data, Bytes(16, 3)); // read in before the file was rewritten
    Command("redo")->trigger();
    EXPECT_FALSE(Form->PigChanged());

    // Another main PIG loaded: the steps were about the records of the old one.
    ReplaceFirst(11);
    Form->LoadMainPig(QString::fromStdString(Game("groupa.pig")));
    EXPECT_EQ(History()->count(), 0);
    EXPECT_FALSE(Form->PigChanged());
}

// The Image Manager works on the PIG's history while it is up, and offers its Undo and Redo.
TEST_F(UndoCommands, TheImageManagerBringsThePigHistoryToTheFront)
{
    StartWithBitmaps();
    QUndoStack* before = Form->Histories()->activeStack();
    bool seen = false;
    WithModal([&] { Command("imageManager")->trigger(); },
              [&](QDialog& d) {
                  seen = true;
                  EXPECT_EQ(Form->Histories()->activeStack(), History());
                  QStringList items;
                  for (QAction* a : d.findChild<QMenuBar*>(QStringLiteral("menuBar"))->actions().front()->menu()->actions())
                      items << a->objectName();
                  EXPECT_TRUE(items.startsWith(QStringLiteral("undo")));
                  EXPECT_EQ(items.value(1), QStringLiteral("redo"));
                  EXPECT_EQ(items.value(2), QStringLiteral("undoHistoryItem"));
                  Click(d, "okButton");
              });
    EXPECT_TRUE(seen);
    EXPECT_EQ(Form->Histories()->activeStack(), before);
}

// Typed into the Image Manager's filter, Ctrl+Z undoes the last change to the PIG and Ctrl+Shift+Z
// redoes it; the filter keeps its text (a field of its own would have undone the letters typed).
TEST_F(UndoCommands, TheUndoKeysInAManagersFilterUndoTheChangeNotTheTyping)
{
    StartWithBitmaps();
    ReplaceFirst(9);
    bool seen = false;
    WithModal([&] { Command("imageManager")->trigger(); },
              [&](QDialog& d) {
                  seen = true;
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  auto* filter = d.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
                  ASSERT_NE(filter, nullptr);
                  filter->setFocus();
                  QTest::keyClicks(filter, QStringLiteral("ro"));
                  QTest::keyClick(filter, Qt::Key_Z, Qt::ControlModifier);
                  EXPECT_EQ(History()->index(), 0);
                  EXPECT_EQ(filter->text(), QStringLiteral("ro"));
                  QTest::keyClick(filter, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                  EXPECT_EQ(History()->index(), 1);
                  EXPECT_EQ(filter->text(), QStringLiteral("ro"));
                  Click(d, "okButton");
              });
    EXPECT_TRUE(seen);
    EXPECT_EQ(Form->Files().Pig.PigList.front()->Data, Bytes(16, 9));
}

// While a manager is modal, its Edit menu opens the Undo History as the manager's own window (the
// modal one's child, which its modality does not shut out), on the same histories; a click on a
// step there goes back to it.
TEST_F(UndoCommands, TheUndoHistoryOpensFromAModalManagerAndWorksThere)
{
    StartWithBitmaps();
    ReplaceFirst(9);
    ReplaceFirst(10);
    bool seen = false;
    WithModal([&] { Command("imageManager")->trigger(); },
              [&](QDialog& d) {
                  seen = true;
                  ASSERT_EQ(QApplication::activeModalWidget(), &d);
                  d.findChild<QAction*>(QStringLiteral("undoHistoryItem"))->trigger();
                  auto* window = d.findChild<QDialog*>(QStringLiteral("undoHistoryWindow"));
                  ASSERT_NE(window, nullptr);
                  EXPECT_EQ(window->parentWidget(), &d);
                  EXPECT_TRUE(window->isVisible());
                  auto* view = window->findChild<QUndoView*>(QStringLiteral("undoView"));
                  ASSERT_NE(view, nullptr);
                  EXPECT_EQ(view->group(), Form->Histories());
                  EXPECT_EQ(view->stack(), History());
                  // "<no changes>", then the two steps: back to the first.
                  view->setCurrentIndex(view->model()->index(1, 0));
                  EXPECT_EQ(History()->index(), 1);
                  Click(d, "okButton");
              });
    EXPECT_TRUE(seen);
    EXPECT_EQ(Form->Files().Pig.PigList.front()->Data, Bytes(16, 9));
}

// A document's history comes to the front with its window; its title's "*" and Save follow the
// history's clean point.
TEST_F(UndoCommands, ADocumentsHistoryFollowsItsWindowAndItsSaves)
{
    StartWithBitmaps();
    Form->show();
    Command("newPogFile")->trigger();
    Command("newHogFile")->trigger();
    auto* area = Form->DocumentArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    auto* pog = qobject_cast<DocumentWindow*>(area->subWindowList().front()->widget());
    auto* hog = qobject_cast<DocumentWindow*>(area->subWindowList().back()->widget());
    ASSERT_TRUE(pog && hog);
    EXPECT_EQ(Form->Histories()->activeStack(), hog->History());
    area->setActiveSubWindow(area->subWindowList().front());
    EXPECT_EQ(Form->Histories()->activeStack(), pog->History());

    int count = 0;
    PushEdit(*pog->History(), std::make_unique<CountCommand>(count), Form->HistoryLimit());
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(pog->IsModified());
    EXPECT_EQ(pog->windowTitle(), QStringLiteral("untitled*"));
    Command("undo")->trigger();
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(pog->IsModified());
    EXPECT_EQ(pog->windowTitle(), QStringLiteral("untitled"));
    Command("redo")->trigger();
    EXPECT_FALSE(hog->IsModified()); // the other document's history is its own

    const std::string path = Dir.File("saved.pog");
    Prompts.ExpectSave(QStringLiteral("Save POG file"), QString::fromStdString(path));
    Command("savePogFileAs")->trigger();
    EXPECT_FALSE(pog->IsModified());
    EXPECT_EQ(pog->windowTitle(), QStringLiteral("saved.pog"));
    Command("undo")->trigger();
    EXPECT_TRUE(pog->IsModified());
    EXPECT_EQ(pog->windowTitle(), QStringLiteral("saved.pog*"));
}

// The memory each history may keep: 256 MB unless zev2.ini or the Options say otherwise.
TEST_F(UndoCommands, TheHistoriesMemoryComesFromTheOptions)
{
    MakeMainFiles();
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    EXPECT_EQ(Form->HistoryLimit(), std::size_t{256} << 20);
    Finish();
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n[Misc]\nUndoMemoryMB=2\n");
    Start();
    EXPECT_EQ(Form->HistoryLimit(), std::size_t{2} << 20);
    WithModal([&] { Command("options")->trigger(); },
              [](QDialog& d) {
                  auto* spin = d.findChild<QSpinBox*>(QStringLiteral("undoMemorySpin"));
                  ASSERT_NE(spin, nullptr);
                  EXPECT_EQ(spin->value(), 2);
                  spin->setValue(3);
                  Click(d, "okButton");
              });
    EXPECT_EQ(Form->HistoryLimit(), std::size_t{3} << 20);
    Finish();
    EXPECT_NE(IniText().find("UndoMemoryMB=3"), std::string::npos) << IniText();
}

} // namespace
} // namespace zev::editor::test

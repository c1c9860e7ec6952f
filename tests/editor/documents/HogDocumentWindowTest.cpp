/*
 * Tests drive a HOG document window the way a user would: a host opens it in an MDI area, named
 * commands are triggered on it, and scripted prompts answer its message boxes and file dialogs.
 * Each test queues the answers it expects before the step that raises them, then compares the
 * window, the recent list and the bytes on disk. The later tests turn on the order of the closing
 * questions, where the archive is asked about first and the mission file after it. A window that
 * is closed has to be deleted by hand-run events before its pointer can be checked.
 */
#include "editor/documents/HogDocumentWindow.h"

#include "core/base/FileIo.h"
#include "core/base/Error.h"
#include "core/hog/HogEditing.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/platform/DocumentTestHost.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

using zev::test::Bytes;

// The window puts the document's title or full path in front of this text. The tests join the two
// and match the whole message, so a changed carriage return or word fails them.
const QString HogQuestion = QStringLiteral("\r\rHOG resources have changed.\rSave HOG file before closing?");
const QString MsnQuestion = QStringLiteral("\r\rMission info has changed.\rSave MSN file before closing?");

class HogDocumentWindowTest : public testing::Test {
protected:
    // Members are destroyed from the last to the first, so Guard lets go of Prompts while Prompts
    // still exists, and the folder outlives the host and its windows.
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    ScopedPrompts Guard{Prompts};

    // Returns the full path, so that a call can be nested directly in Open.
    std::string Write(const std::string& name, const Bytes& data)
    {
        zev::test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
    // An empty path gives a new, untitled document.
    HogDocumentWindow* Open(const std::string& path = {})
    {
        return Host.Open(new HogDocumentWindow(Host, QString::fromStdString(path)));
    }
    // An MDI area wraps the form in a subwindow that becomes its parent, and closing or moving has
    // to go through that wrapper.
    static QMdiSubWindow* Sub(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }
    // Closing merely posts a deferred deletion, which processEvents does not carry out when called
    // from outside an event loop. Sending those events explicitly makes a QPointer to a closed
    // subwindow null by the time this returns, while a refused close leaves it set.
    static void Close(QMdiSubWindow* sub)
    {
        sub->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString Counter(HogDocumentWindow* form) { return form->findChild<QLabel*>(QStringLiteral("numHogRes"))->text(); }
};

TEST_F(HogDocumentWindowTest, ANewDocumentIsAnUntitledBarWithItsButtons)
{
    HogDocumentWindow* form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("untitled"));
    EXPECT_EQ(Sub(form)->windowTitle(), QStringLiteral("untitled"));
    EXPECT_EQ(Counter(form), QStringLiteral("0"));
    EXPECT_EQ(form->size(), QSize(417, 20));
    auto* other = form->findChild<QToolButton*>(QStringLiteral("hogManagerButton"));
    auto* music = form->findChild<QToolButton*>(QStringLiteral("musicManagerButton"));
    ASSERT_TRUE(other && music);
    EXPECT_EQ(other->toolTip(), QStringLiteral("HOG Manager"));
    EXPECT_EQ(other->statusTip(), QStringLiteral("Manage HOG Resources"));
    EXPECT_EQ(music->toolTip(), QStringLiteral("Music Manager"));
    EXPECT_LT(other->x(), music->x());
    bool opened = false;
    // The timer is queued before the click because the click blocks in the dialog's own event
    // loop, and it is that loop which fires the timer. The lambda must close the dialog or the
    // click would not return. An ASSERT inside it leaves just the lambda, so the flag shows that
    // its body ran.
    QTimer::singleShot(0, [&] {
        auto* manager = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(manager, nullptr);
        opened = true;
        EXPECT_EQ(manager->windowTitle(), QStringLiteral("Music Manager - untitled"));
        manager->accept();
    });
    music->click();
    EXPECT_TRUE(opened) << "the music button opens the Music Manager on the document";
    EXPECT_TRUE(Host.Recent.empty());
}

TEST_F(HogDocumentWindowTest, ThreeDocumentsStackDownward)
{
    HogDocumentWindow* a = Open();
    HogDocumentWindow* b = Open();
    HogDocumentWindow* c = Open();
    // The step is the height of the subwindow, frame included, not the 20 pixels of the bar inside
    // it. The three therefore sit at 0, h and 2h.
    const int h = Sub(a)->height();
    EXPECT_GT(h, 20);
    EXPECT_EQ(Sub(a)->pos(), QPoint(0, 0));
    EXPECT_EQ(Sub(b)->pos(), QPoint(0, h));
    EXPECT_EQ(Sub(c)->pos(), QPoint(0, 2 * h));
}

TEST_F(HogDocumentWindowTest, OpeningReadsTheArchiveAndTheRecentListGetsIt)
{
    // Both entries are counted, but just the .rdl one becomes a level of the mission.
    const std::string hog = Write("m.hog", zev::test::MakeHog({{"a.rdl", {1}}, {"b.txt", {2, 3}}}));
    HogDocumentWindow* form = Open(hog);
    EXPECT_EQ(form->toolTip(), QString::fromStdString(hog));
    EXPECT_EQ(Counter(form), QStringLiteral("2"));
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(Host.Recent, std::vector<QString>{QString::fromStdString(hog)});
    EXPECT_EQ(form->Document().Mission.Levels, std::vector<std::string>{"a.rdl"});
}

TEST_F(HogDocumentWindowTest, AFileThatIsNoHogLeavesTheDocumentEmptyAndUnremembered)
{
    // The two bytes are too short for an archive. No error box is scripted here, unlike for the
    // damaged archive in the next test, yet the window keeps the path it was given.
    const std::string path = Write("x.hog", zev::test::ToBytes("DH"));
    HogDocumentWindow* form = Open(path);
    EXPECT_EQ(form->toolTip(), QString::fromStdString(path));
    EXPECT_EQ(Counter(form), QStringLiteral("0"));
    EXPECT_TRUE(Host.Recent.empty());
}

TEST_F(HogDocumentWindowTest, ADamagedArchiveShowsTheErrorAndStaysOpenEmpty)
{
    // The entry claims 100 bytes that are not there.
    Bytes bytes = zev::test::MakeHog({{"a.txt", Bytes(100, 1)}});
    // Takes away the last 50 of the 100 data bytes, so the entry's header is still whole and its
    // stated size no longer fits the file.
    bytes.resize(bytes.size() - 50);
    const std::string path = Write("cut.hog", bytes);
    // Queued ahead of Open, since the box comes up while the window is being opened.
    Prompts.ExpectErrorBox();
    HogDocumentWindow* form = Open(path);
    Prompts.Finish();
    EXPECT_EQ(Counter(form), QStringLiteral("0"));
    EXPECT_TRUE(Host.Recent.empty());
}

TEST_F(HogDocumentWindowTest, ActivationEnablesTheSaveItemsOfItsKindOnly)
{
    // Shows that the item starts disabled, so that the later checks prove a change made by the
    // window.
    EXPECT_FALSE(Host.Enabled("saveHogFile"));
    HogDocumentWindow* form = Open();
    for (const char* name : {"saveHogFile", "saveHogFileAs"})
        EXPECT_TRUE(Host.Enabled(name)) << name;
    for (const char* name : {"savePogFile", "savePogFileAs", "saveZevFile", "saveZevFileAs"})
        EXPECT_FALSE(Host.Enabled(name)) << name;
    Close(Sub(form));
    EXPECT_FALSE(Host.Enabled("saveHogFile"));
    EXPECT_FALSE(Host.Enabled("saveHogFileAs"));
}

TEST_F(HogDocumentWindowTest, SaveOnAnUntitledDocumentRunsSaveAsInGameDir)
{
    HogDocumentWindow* form = Open();
    const std::string level = Write("LEVEL01.RDL", {1, 2, 3});
    // The mission's level list is passed along so that it gains the level together with the
    // archive. The entry is stored in lower case: LEVEL01.RDL becomes level01.rdl in the saved
    // bytes.
    AddOrReplaceHogEntry(form->Document().Archive, level, &form->Document().Mission.Levels);
    // Set here so that the check after saving has a flag to see cleared.
    form->Document().MarkModified();

    // The user types a name without extension; the default extension is added.
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), QString::fromStdString(Dir.File("mymission")));
    Host.Command(QStringLiteral("saveHogFile"))->trigger();
    Prompts.Finish();
    ASSERT_EQ(Prompts.Shown().size(), 1u);
    const FileDialog& dialog = Prompts.Shown()[0].Dialog;
    EXPECT_EQ(dialog.FileName, QStringLiteral("untitled.hog")); // a name to type over, never "*.hog"
    EXPECT_EQ(dialog.InitialDir, Host.Game);
    EXPECT_EQ(dialog.Filter, QStringLiteral("HOG files (*.hog)|*.hog"));
    EXPECT_EQ(dialog.DefaultExt, QStringLiteral("hog"));
    // The extension has to be added before the file is written, so nothing may exist under the
    // bare name.
    EXPECT_FALSE(IsRegularFile(Dir.File("mymission")));

    EXPECT_EQ(form->toolTip(), QString::fromStdString(Dir.File("mymission.hog")));
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(Host.Recent.back(), QString::fromStdString(Dir.File("mymission.hog")));
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("mymission.hog")), zev::test::MakeHog({{"level01.rdl", {1, 2, 3}}}));

    // Save As now proposes the document's own name in its folder; Save writes without asking.
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), std::nullopt);
    // The dialog is cancelled, because just the name and folder it proposes matter here.
    Host.Command(QStringLiteral("saveHogFileAs"))->trigger();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("mymission.hog"));
    EXPECT_EQ(Prompts.Shown().back().Dialog.InitialDir, QString::fromStdString(Dir.Path() + "/"));
    form->Document().MarkModified();
    Host.Command(QStringLiteral("saveHogFile"))->trigger();
    EXPECT_FALSE(form->IsModified());
}

TEST_F(HogDocumentWindowTest, YesThenCancelledSaveAsKeepsTheWindow)
{
    HogDocumentWindow* form = Open();
    form->Document().MarkModified();
    // A QPointer turns null when its object is deleted, which tells a closed window from one that
    // stayed.
    QPointer<QMdiSubWindow> sub = Sub(form);
    // An untitled document has no file to write, so Yes leads on to the Save As dialog. Cancelling
    // that dialog must also stop the close, or the unsaved work would be lost.
    Prompts.ExpectMessage(MessageKind::Confirmation, QStringLiteral("untitled") + HogQuestion, PromptAnswer::Yes)
        .ExpectSave(QStringLiteral("Save HOG file"), std::nullopt);
    Close(sub);
    Prompts.Finish();
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isVisible());

    // The document is still modified after the abandoned save, so a second close asks again.
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Cancel);
    Close(sub);
    Prompts.Finish();
    EXPECT_TRUE(sub);
}

// Fixture for closing with two things that may need saving. It builds on a mission file that no
// longer agrees with its archive, so each test can choose which of the two questions is due.
class HogMissionCloseTest : public HogDocumentWindowTest {
protected:
    // An archive whose MSN file lists a level it lacks, so the mission is changed on opening.
    HogDocumentWindow* OpenWithStaleMission()
    {
        // The mission file must be there before the archive is opened, because opening m.hog reads
        // the m.msn beside it. It lists gone.rdl while the archive holds a.rdl, and that
        // difference sets MissionModified.
        Write("m.msn", zev::test::ToBytes("name = Mine\r\ngone.rdl\r\n"));
        HogDocumentWindow* form = Open(Write("m.hog", zev::test::MakeHog({{"a.rdl", {1}}})));
        EXPECT_TRUE(form->Document().Mission.MissionModified);
        // The archive has its own flag, separate from the mission's. Setting it makes the archive
        // question due as well.
        form->Document().MarkModified();
        return form;
    }
};

TEST_F(HogMissionCloseTest, NoToTheHogQuestionSkipsTheMissionQuestion)
{
    HogDocumentWindow* form = OpenWithStaleMission();
    QPointer<QMdiSubWindow> sub = Sub(form);
    // No discards both changes at once, so this is the one question scripted, and the mission file
    // keeps its stale list.
    Prompts.ExpectMessage(MessageKind::Confirmation, QString::fromStdString(Dir.File("m.hog")) + HogQuestion, PromptAnswer::No);
    Close(sub);
    Prompts.Finish();
    EXPECT_FALSE(sub);
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("m.msn")), zev::test::ToBytes("name = Mine\r\ngone.rdl\r\n"));
}

// Saving the archive saves its mission with it, so Yes to the archive leaves no mission question.
TEST_F(HogMissionCloseTest, YesToTheArchiveWritesTheMissionWithIt)
{
    HogDocumentWindow* form = OpenWithStaleMission();
    QPointer<QMdiSubWindow> sub = Sub(form);
    Prompts.ExpectMessage(MessageKind::Confirmation, std::nullopt, PromptAnswer::Yes);
    Close(sub);
    Prompts.Finish();
    EXPECT_FALSE(sub);
    // The level list is rebuilt from the archive: gone.rdl drops out and a.rdl comes in, which
    // makes num_levels 1. The name is kept from the old file, and the type line is added.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("m.msn")),
              zev::test::ToBytes("name = Mine\r\ntype = normal\r\nnum_levels = 1\r\na.rdl\r\n"));
}

TEST_F(HogMissionCloseTest, SaveWritesTheMissionFileToo)
{
    HogDocumentWindow* form = OpenWithStaleMission();
    Host.Command(QStringLiteral("saveHogFile"))->trigger();
    // One Save has to clear both states, since either one left set would bring up a question on
    // closing.
    EXPECT_FALSE(form->Document().Modified());
    EXPECT_FALSE(form->Document().MissionNeedsSaving());
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("m.msn")),
              zev::test::ToBytes("name = Mine\r\ntype = normal\r\nnum_levels = 1\r\na.rdl\r\n"));
    // Nothing is left to ask on closing.
    QPointer<QMdiSubWindow> sub = Sub(form);
    Close(sub);
    Prompts.Finish();
    EXPECT_FALSE(sub);
}

TEST_F(HogDocumentWindowTest, AWindowWhoseFileCouldNotBeReadNeverWritesIt)
{
    Bytes cut = zev::test::MakeHog({{"a.rl2", Bytes(500, 1)}});
    cut.resize(cut.size() - 100);
    const std::string path = Write("cut.hog", cut);
    Prompts.ExpectErrorBox();
    // Built directly and not through the host's Open, so the test owns the window and deletes it
    // at the end.
    auto* form = new HogDocumentWindow(Host, QString::fromStdString(path));
    Prompts.Finish();
    EXPECT_FALSE(form->Loaded());
    // With Loaded false the window holds no entries, and writing them would replace the file's
    // remaining data with an empty archive. SaveTo throws before it touches the file, as the byte
    // comparison shows.
    EXPECT_THROW(form->SaveTo(QString::fromStdString(path)), zev::Error);
    EXPECT_EQ(zev::test::ReadBytes(path), cut);
    delete form;
}

TEST_F(HogMissionCloseTest, CancelOnTheMissionQuestionKeepsTheWindow)
{
    HogDocumentWindow* form = OpenWithStaleMission();
    // With the archive's flag cleared and the mission still changed, the first question is skipped
    // and the second one comes up, naming the .msn path.
    form->Document().ClearModified();
    QPointer<QMdiSubWindow> sub = Sub(form);
    Prompts.ExpectMessage(MessageKind::Confirmation, QString::fromStdString(Dir.File("m.msn")) + MsnQuestion,
                          PromptAnswer::Cancel);
    Close(sub);
    Prompts.Finish();
    EXPECT_TRUE(sub);
}

TEST_F(HogMissionCloseTest, AnUnchangedHogWithLevelsButNoMissionFileClosesWithoutAsking)
{
    HogDocumentWindow* form = Open(Write("solo.hog", zev::test::MakeHog({{"a.rdl", {1}}})));
    // A level without a mission file does not count as a change by itself, so closing neither asks
    // nor creates solo.msn.
    EXPECT_TRUE(form->Document().Mission.MsnFileName.empty());
    EXPECT_FALSE(form->Document().MissionNeedsSaving());
    QPointer<QMdiSubWindow> sub = Sub(form);
    Close(sub);
    EXPECT_FALSE(sub);
    EXPECT_FALSE(IsRegularFile(Dir.File("solo.msn")));
}

TEST_F(HogMissionCloseTest, AMissionWithoutFileIsWrittenBesideTheArchiveOnceItsLevelsChange)
{
    HogDocumentWindow* form = Open(Write("solo.hog", zev::test::MakeHog({{"a.rdl", {1}}})));
    // Adding b.rdl makes the level list differ from what was read, and from then on the mission
    // needs saving.
    AddOrReplaceHogEntry(form->Document().Archive, Write("b.rdl", {2}), &form->Document().Mission.Levels);
    // Calls the core function instead of the window's Save command, which would write the mission
    // too. The archive is now saved and the mission is not, which leaves the second question alone
    // to be asked.
    SaveHogDocument(form->DocumentPath().toStdString(), form->Document());
    QPointer<QMdiSubWindow> sub = Sub(form);
    Prompts.ExpectMessage(MessageKind::Confirmation, QString::fromStdString(Dir.File("solo.msn")) + MsnQuestion,
                          PromptAnswer::Yes);
    Close(sub);
    Prompts.Finish();
    EXPECT_FALSE(sub);
    // The archive had no mission file to take a name from, so the name is untitled. The levels
    // follow the order of the entries, which gives num_levels = 2 for a.rdl and b.rdl.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("solo.msn")),
              zev::test::ToBytes("name = untitled\r\ntype = normal\r\nnum_levels = 2\r\na.rdl\r\nb.rdl\r\n"));
}

TEST_F(HogDocumentWindowTest, TheDemoHogSavedUnderANewNameIsByteIdentical)
{
    ZEV_REQUIRE_REALDATA();
    HogDocumentWindow* form = Open(zev::test::RealDataFile("D2DEMO.HOG"));
    EXPECT_GT(form->Document().EntryCount(), 0u);
    Prompts.ExpectSave(QStringLiteral("Save HOG file"), QString::fromStdString(Dir.File("copy.hog")));
    Host.Command(QStringLiteral("saveHogFileAs"))->trigger();
    Prompts.Finish();
    EXPECT_EQ(Prompts.Shown().back().Dialog.FileName, QStringLiteral("D2DEMO.HOG"));
    EXPECT_EQ(form->toolTip().toStdString(), Dir.File("copy.hog"));
    // Compared inside EXPECT_TRUE, so a mismatch reports a plain false and does not print bytes of
    // the archives.
    EXPECT_TRUE(zev::test::ReadBytes(Dir.File("copy.hog")) == zev::test::ReadBytes(zev::test::RealDataFile("D2DEMO.HOG")));
}

} // namespace
} // namespace zev::editor

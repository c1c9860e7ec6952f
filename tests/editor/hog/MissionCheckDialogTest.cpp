// Check mission: the findings of a HOG document's mission, gathered in the background, listed, and
// a double-clicked finding opening the HOG Manager on its entry.
#include "editor/documents/HogDocumentWindow.h"
#include "editor/hog/HogManager.h"
#include "editor/hog/MissionChangesDialog.h"
#include "editor/hog/MissionCheckDialog.h"
#include "editor/platform/PictureView.h"

#include "core/mission/MissionFixtures.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "editor/platform/DocumentTestHost.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

// Lets the worker finish; the window keeps handling events meanwhile.
bool WaitUntilFinished(const MissionCheckDialog& dialog)
{
    // Each round handles events for at most 10 ms and then sleeps 5 ms, so a worker that never
    // ends costs a little over ten seconds and a failed assertion, not a hung test run.
    for (int i = 0; i < 2000 && !dialog.Finished(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asked again after the events, so that a check which ended during them is not followed by
        // a needless sleep.
        if (!dialog.Finished())
            QThread::msleep(5);
    }
    return dialog.Finished();
}

class MissionCheckDialogTest : public testing::Test {
protected:
    zev::test::TempDir Dir;
    test::TestHost Host;
    ScriptedPrompts Prompts;
    // Declared after Prompts, which it refers to: members are destroyed in reverse order, so the
    // guard goes while the prompts still exist.
    ScopedPrompts Guard{Prompts};

    // The fixture mission with its POG naming a bitmap past the PIG.
    std::string WriteFaultyMission()
    {
        // Only the POG entry differs from the stock fixture, so bitmap number 9 is the one thing
        // the check can complain of, and the tests can count on exactly one finding.
        zev::test::MissionFixture m;
        m.Set("level01.pog", zev::test::FixturePog({9}));
        const std::string mission = m.Write(Dir.Path());
        Host.Game = QString::fromStdString(Dir.File("game"));
        return mission;
    }
};

TEST_F(MissionCheckDialogTest, ListsTheFindingsAndHandsOnTheOneDoubleClicked)
{
    const std::string mission = WriteFaultyMission();
    const HogArchive archive = ReadHogArchive(Dir.File("game/missions/test.hog"));
    MissionCheckInput input{mission, Dir.File("game/missions/test.hog"), Dir.File("game")};
    std::vector<MissionFinding> opened;
    const Bytes text = zev::test::ReadBytes(mission);
    // The mission text is handed over apart from its path, as is the archive already read, so the
    // caller decides which state of the mission is checked.
    MissionCheckDialog dialog(input, std::string(text.begin(), text.end()), archive,
                              [&](const MissionFinding& f) { opened.push_back(f); });
    // Nothing here calls Start, so showing the dialog has to be enough to set the check going.
    dialog.show();
    ASSERT_TRUE(WaitUntilFinished(dialog));
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("findingList"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("error"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("test.hog:level01.pog @12"));
    EXPECT_TRUE(list->topLevelItem(0)->text(2).contains(QStringLiteral("bitmap number 9 is past")));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("summaryLabel"))->text(),
              QStringLiteral("1 error, 0 warnings, 0 notes"));
    // The signal is emitted directly, without a mouse. The handler runs before emit returns, so
    // `opened` can be looked at on the next line.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Entry, "level01.pog");
    // With the check at its end there is nothing left to stop.
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("stopButton"))->isEnabled());
}

TEST_F(MissionCheckDialogTest, ClosingWhileTheCheckRunsStopsIt)
{
    const std::string mission = WriteFaultyMission();
    const HogArchive archive = ReadHogArchive(Dir.File("game/missions/test.hog"));
    MissionCheckInput input{mission, Dir.File("game/missions/test.hog"), Dir.File("game")};
    {
        // The callback is empty, which is fine here because no finding is ever double-clicked.
        MissionCheckDialog dialog(input, "name = x\r\nnum_levels = 1\r\nlevel01.rl2\r\n", archive, {});
        // The dialog is never shown in this test, so the check has to be started by hand.
        dialog.Start();
        dialog.StopCheck();
    } // joins the worker; nothing is left running
    // Reaching this line is the result: a worker that did not heed the stop would hold up the
    // destructor above.
    SUCCEED();
}

TEST_F(MissionCheckDialogTest, TheDocumentsButtonChecksAndADoubleClickReachesTheEntry)
{
    WriteFaultyMission();
    HogDocumentWindow* doc =
        Host.Open(new HogDocumentWindow(Host, QString::fromStdString(Dir.File("game/missions/test.hog"))));
    bool reached = false;
    // Queued before the click at the end of the test, because that click does not return while the
    // modal dialog is open. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MissionCheckDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(WaitUntilFinished(*dialog));
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("findingList"));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        // The same order one level deeper: the double-click opens the manager modally, so the code
        // that looks at the manager must already be waiting.
        QTimer::singleShot(0, [&] {
            auto* manager = qobject_cast<HogManager*>(QApplication::activeModalWidget());
            ASSERT_TRUE(manager);
            ASSERT_NE(manager->CurrentEntry(), nullptr);
            EXPECT_EQ(manager->CurrentEntry()->Name, "level01.pog");
            EXPECT_EQ(manager->SelectedEntries().size(), 1u);
            reached = true;
            // Only the manager is closed by the test. That the button's click returns at all shows
            // that the check dialog does not stay open after handing on its finding.
            manager->reject();
        });
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    });
    doc->findChild<QToolButton*>(QStringLiteral("checkMissionButton"))->click();
    // A failed ASSERT inside the lambdas leaves only that lambda, so this flag tells whether the
    // innermost one ran to its end.
    EXPECT_TRUE(reached);
    EXPECT_FALSE(doc->Document().Modified());
}

TEST_F(MissionCheckDialogTest, WhatTheMissionChangesListsItAndShowsOldBesideNew)
{
    zev::test::MissionFixture m;
    // The POG replaces bitmaps 1 and 3 by pictures of 16 x 16, and the third entry brings a
    // palette. Each of the three gives one row in the list below.
    m.Entries = {{"level01.rl2", zev::test::FixtureLevel()}, {"level01.pog", zev::test::FixturePog({1, 3}, 16)},
                 {"groupa.256", Bytes(9472, 1)}};
    m.Write(Dir.Path());
    Host.Game = QString::fromStdString(Dir.File("game"));
    HogDocumentWindow* doc =
        Host.Open(new HogDocumentWindow(Host, QString::fromStdString(Dir.File("game/missions/test.hog"))));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MissionChangesDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("changeList"));
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("1 rock1: 64x64 -> 16x16"));
        EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("3 thing: 32x32 -> 16x16"));
        EXPECT_EQ(list->topLevelItem(2)->text(0) + ' ' + list->topLevelItem(2)->text(2), QStringLiteral("palette replaced"));
        const QImage& sheet = dialog->findChild<PictureView*>(QStringLiteral("sheetView"))->Image();
        // The old picture, a gap of 4 and the new one stand side by side; the widest pair is 64 +
        // 4 + 16 = 84.
        EXPECT_EQ(sheet.width(), 64 + 4 + 16);
        // Each pair is as high as its taller picture, 64 and 32, with 4 below it: 104 in all. The
        // palette row adds no height.
        EXPECT_EQ(sheet.height(), 64 + 4 + 32 + 4);
        shown = true;
        dialog->accept();
    });
    doc->findChild<QToolButton*>(QStringLiteral("missionChangesButton"))->click();
    EXPECT_TRUE(shown);

    // A document with changes not written is refused: the changes are read from the file.
    doc->Document().MarkModified();
    // The answer must be in place before the click, which does not return until the message has
    // been dealt with.
    Prompts.ExpectMessage(MessageKind::Error,
                          QStringLiteral("Save the HOG file first: what the mission changes is read from the file."));
    doc->findChild<QToolButton*>(QStringLiteral("missionChangesButton"))->click();
    Prompts.Finish();
}

} // namespace
} // namespace zev::editor

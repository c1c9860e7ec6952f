// The undo keys typed in a filter field reach the window's Undo and Redo, never the field's own.
#include "editor/platform/UndoKeys.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace zev::editor {
namespace {

// A window with Undo and Redo as a manager has them, and a field typed into.
struct Window {
    Window(bool leaveKeys)
    {
        auto* layout = new QVBoxLayout(&Dialog);
        Field = new QLineEdit(&Dialog);
        layout->addWidget(Field);
        if (leaveKeys)
            LeaveUndoKeysToWindow(*Field);
        Undo = new QAction(QStringLiteral("Undo"), &Dialog);
        Undo->setShortcut(QKeySequence::Undo);
        Redo = new QAction(QStringLiteral("Redo"), &Dialog);
        Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
        Dialog.addAction(Undo);
        Dialog.addAction(Redo);
        QObject::connect(Undo, &QAction::triggered, [this] { ++Undone; });
        QObject::connect(Redo, &QAction::triggered, [this] { ++Redone; });
        Dialog.show();
        Dialog.activateWindow();
        Active = QTest::qWaitForWindowActive(&Dialog);
        Field->setFocus();
        QTest::keyClicks(Field, QStringLiteral("rbot"));
        Field->clear();
        QTest::keyClicks(Field, QStringLiteral("rock"));
    }
    QDialog Dialog;
    QLineEdit* Field = nullptr;
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    int Undone = 0;
    int Redone = 0;
    bool Active = false;
};

TEST(UndoKeys, InAFilterFieldTheyUndoAndRedoTheWindowsChangesAndLeaveTheText)
{
    Window w(true);
    ASSERT_TRUE(w.Active);
    QTest::keyClick(w.Field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Undone, 1);
    EXPECT_EQ(w.Field->text(), QStringLiteral("rock"));
    QTest::keyClick(w.Field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w.Field, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.Redone, 2);
    EXPECT_EQ(w.Field->text(), QStringLiteral("rock"));
    // With nothing to undo the key does nothing, rather than undo the typing.
    w.Undo->setEnabled(false);
    QTest::keyClick(w.Field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Undone, 1);
    EXPECT_EQ(w.Field->text(), QStringLiteral("rock"));
    // Other keys still edit the text.
    QTest::keyClick(w.Field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.Field, Qt::Key_Backspace);
    EXPECT_EQ(w.Field->text(), QString());
}

// What a plain field does, and why the filters need the above.
TEST(UndoKeys, APlainFieldTakesCtrlZForItsOwnText)
{
    Window w(false);
    ASSERT_TRUE(w.Active);
    QTest::keyClick(w.Field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Undone, 0);
    EXPECT_NE(w.Field->text(), QStringLiteral("rock"));
}

} // namespace
} // namespace zev::editor

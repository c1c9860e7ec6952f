/*
 * Types into the widget that has the focus once the window is active, then checks that focus and
 * text both ended up in the field.
 */
#include "editor/KeyTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace zev::editor::test {

void TypeKeyByKey(QWidget& window, QLineEdit* field, const QString& text)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), text);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), text);
}

} // namespace zev::editor::test

#include "editor/platform/UndoKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace zev::editor {

namespace {

bool IsUndoKey(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

class UndoKeysToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && IsUndoKey(*static_cast<QKeyEvent*>(event))) {
            // Not accepted: the shortcut of the window's action takes the key. A key press only
            // comes here when no action took it, and then nothing happens.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void LeaveUndoKeysToWindow(QLineEdit& edit) { edit.installEventFilter(new UndoKeysToWindow(&edit)); }

} // namespace zev::editor

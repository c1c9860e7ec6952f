/*
 * Overrides two event handlers of the list: a context menu request runs the given pop-up at the
 * event's position, and only an unmodified Space becomes a signal, so Ctrl+Space still reaches the
 * base class.
 */
#include "editor/sounds/SoundListBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace zev::editor {

SoundListBox::SoundListBox(QWidget* parent, QMenu* popup) : TabStopList(parent), Popup(popup) {}

void SoundListBox::contextMenuEvent(QContextMenuEvent* event) { Popup->exec(event->globalPos()); }

void SoundListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit spacePressed();
        event->accept();
        return;
    }
    TabStopList::keyPressEvent(event);
}

} // namespace zev::editor

/*
 * Builds one edit command twice, as two separate actions that share caption, shortcut and handler,
 * and hands both back so that they can be enabled together.
 */
#include "editor/platform/EditMenuState.h"

#include "editor/platform/CommandGuard.h"

#include <QMenu>

namespace zev::editor {

std::pair<QAction*, QAction*> AddEditCommand(QMenu* edit, QMenu* popup, const char* name, const char* text,
                                             const QKeySequence& key, const std::function<void()>& command)
{
    const QString caption = QString::fromLatin1(text);
    EditItemPair items = {edit->addAction(caption), popup->addAction(caption)};
    items[0]->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    items[1]->setObjectName(QString::fromLatin1(name) + QStringLiteral("PopupItem"));
    for (QAction* a : items) {
        a->setShortcut(key);
        ConnectCommand(a, command);
    }
    // With the default window context on both, the key would be ambiguous between the two actions
    // and Qt would trigger neither.
    items[1]->setShortcutContext(Qt::WidgetShortcut);
    return {items[0], items[1]};
}

} // namespace zev::editor

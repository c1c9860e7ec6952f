/*
 * Gives a window its undo history: a tool window that lists the steps, and the items that lead to
 * it from an Edit menu. A manager hands FollowHistory the history it now works on; that swaps the
 * connection that redraws it and calls AddHistoryItems, whose Undo History item in turn calls
 * ShowUndoHistory. The window is found again by its object name among the owner's direct children,
 * so no pointer to it is kept here.
 */
#include "editor/platform/UndoHistoryWindow.h"

#include "editor/platform/Help.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace zev::editor {

QDialog* ShowUndoHistory(QWidget& owner, QUndoGroup& group)
{
    auto* window = owner.findChild<QDialog*>(QStringLiteral("undoHistoryWindow"), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new QDialog(&owner, Qt::Tool);
        window->setObjectName(QStringLiteral("undoHistoryWindow"));
        SetHelpContext(window, HelpUndoHistory);
        window->setWindowTitle(QStringLiteral("Undo History"));
        auto* layout = new QVBoxLayout(window);
        // The view stays on this group for as long as the window lives; later calls only show the
        // window again.
        auto* view = new QUndoView(&group, window);
        view->setObjectName(QStringLiteral("undoView"));
        view->setEmptyLabel(QStringLiteral("<no changes>"));
        layout->addWidget(view);
        window->resize(280, 360);
    }
    window->show();
    window->raise();
    return window;
}

void AddHistoryItems(QMenu& menu, DocumentHost& host, QWidget& owner)
{
    QAction* undo = host.Command(QStringLiteral("undo"));
    QAction* redo = host.Command(QStringLiteral("redo"));
    if (!undo || !redo || menu.actions().contains(undo))
        return;
    // Null for an empty menu, and inserting before null appends, so the items come out in the same
    // order either way.
    QAction* first = menu.actions().value(0);
    menu.insertAction(first, undo);
    menu.insertAction(first, redo);
    if (QUndoGroup* group = host.Histories()) {
        auto* history = new QAction(QStringLiteral("Undo &History"), &menu);
        history->setObjectName(QStringLiteral("undoHistoryItem"));
        QObject::connect(history, &QAction::triggered, &owner, [&owner, group] { ShowUndoHistory(owner, *group); });
        menu.insertAction(first, history);
    }
    menu.insertSeparator(first);
}

void FollowHistory(QWidget& manager, HistoryTarget& current, const HistoryTarget& next, QMenu& editMenu,
                   DocumentHost& host, std::function<void()> redraw)
{
    // Must come before `current` is overwritten, or the old stack would go on redrawing the
    // manager.
    if (current.Stack)
        QObject::disconnect(current.Stack, nullptr, &manager, nullptr);
    current = next;
    if (!current.Stack)
        return;
    QObject::connect(current.Stack, &QUndoStack::indexChanged, &manager, [redraw = std::move(redraw)] { redraw(); });
    AddHistoryItems(editMenu, host, manager);
}

} // namespace zev::editor

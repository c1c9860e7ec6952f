#pragma once
// The "Undo History" window and the history items of a manager's Edit menu. The window is a child
// of the window it is opened from: opened from a modal manager it belongs to that manager, so the
// manager's modality does not shut it out.
#include "editor/platform/DocumentHost.h"
#include "editor/platform/UndoHistory.h"

#include <functional>

class QDialog;
class QMenu;
class QUndoGroup;
class QWidget;

namespace zev::editor {

// Shows `owner`'s Undo History window on the steps of `group`'s active history, made the first time.
QDialog* ShowUndoHistory(QWidget& owner, QUndoGroup& group);

// Puts the host's Undo and Redo (with their keys) and "Undo History" at the top of `menu`, once.
void AddHistoryItems(QMenu& menu, DocumentHost& host, QWidget& owner);

// Makes `next` the history a manager follows (`current` its member): let go of the one before; on
// each change of the new one `redraw` runs, and the host's history items join `editMenu` (with
// them the manager undoes while it is modal). Nothing more without a history.
void FollowHistory(QWidget& manager, HistoryTarget& current, const HistoryTarget& next, QMenu& editMenu,
                   DocumentHost& host, std::function<void()> redraw);

} // namespace zev::editor

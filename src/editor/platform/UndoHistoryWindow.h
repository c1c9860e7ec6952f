#pragma once
// The "Undo History" window and the history items of a manager's Edit menu. The window is a child
// of the window it is opened from: opened from a modal manager it belongs to that manager, so the
// manager's modality does not shut it out.
#include "editor/platform/DocumentHost.h"

class QDialog;
class QMenu;
class QUndoGroup;
class QWidget;

namespace zev::editor {

// Shows `owner`'s Undo History window on the steps of `group`'s active history, made the first time.
QDialog* ShowUndoHistory(QWidget& owner, QUndoGroup& group);

// Puts the host's Undo and Redo (with their keys) and "Undo History" at the top of `menu`, once.
void AddHistoryItems(QMenu& menu, DocumentHost& host, QWidget& owner);

} // namespace zev::editor

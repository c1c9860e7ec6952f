#pragma once
// A field that only narrows a list (a manager's filter) leaves the undo keys to the window: a user
// who types a filter, replaces a bitmap and presses Ctrl+Z means the replacement, not the letters.
//
//   LeaveUndoKeysToWindow(*filterEdit);
class QLineEdit;

namespace zev::editor {

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in `edit` go to the window's Undo and Redo; the field never undoes
// its own text.
void LeaveUndoKeysToWindow(QLineEdit& edit);

} // namespace zev::editor

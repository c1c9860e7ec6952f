#pragma once
// The boundary of every command: a core error (zev::Error) or exhausted memory ends the command
// with the standard error box instead of ending the program. Whatever the command had not yet
// committed stays as it was; that is the core's promise.
//
//   ConnectCommand(saveAction, [this] { SaveMainHogFileAs(); });
#include <functional>

class QAction;
class QAbstractButton;

namespace zev::editor {

// Runs `command`; on zev::Error or std::bad_alloc shows the standard error box and returns false
// (false without a box for a read-only file the user chose to keep).
bool RunGuarded(const std::function<void()>& command);

// Runs `command` behind the boundary whenever the action is triggered or the button clicked.
void ConnectCommand(QAction* action, std::function<void()> command);
void ConnectCommand(QAbstractButton* button, std::function<void()> command);

} // namespace zev::editor

#pragma once
// The boundary of every command: core errors and exhausted memory end the command with the
// standard error box instead of ending the program.
#include <functional>

class QWidget;

namespace zev::editor {

// Runs `command`; on zev::Error or std::bad_alloc shows the standard error box over `parent` and
// returns false.
bool RunGuarded(QWidget* parent, const std::function<void()>& command);

} // namespace zev::editor

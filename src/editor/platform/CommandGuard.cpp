/*
 * Runs commands behind a single set of exception handlers and ties actions and buttons to it. Both
 * ConnectCommand overloads move the command into a slot that calls RunGuarded and drops its
 * result.
 */
#include "editor/platform/CommandGuard.h"

#include "core/base/Error.h"
#include "core/base/OutputTarget.h"
#include "editor/platform/Prompts.h"

#include <QAbstractButton>
#include <QAction>
#include <new>

namespace zev::editor {

// Exceptions other than the three kinds handled here pass on to the caller.
bool RunGuarded(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const ReadOnlyFileError&) {
        // The user was asked and kept the file: the command ends as a cancel does.
    } catch (const zev::Error& e) {
        Prompts().ErrorBox(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc&) {
        Prompts().ErrorBox(QStringLiteral("Out of memory."));
    }
    return false;
}

void ConnectCommand(QAction* action, std::function<void()> command)
{
    QObject::connect(action, &QAction::triggered, action, [cmd = std::move(command)] { RunGuarded(cmd); });
}

void ConnectCommand(QAbstractButton* button, std::function<void()> command)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [cmd = std::move(command)] { RunGuarded(cmd); });
}

} // namespace zev::editor

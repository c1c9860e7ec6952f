#include "editor/platform/CommandGuard.h"

#include "core/base/Error.h"

#include <QMessageBox>
#include <QString>
#include <new>

namespace zev::editor {

bool RunGuarded(QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const zev::Error& e) {
        QMessageBox::critical(parent, QStringLiteral("Error"), QString::fromStdString(e.what()));
    } catch (const std::bad_alloc&) {
        QMessageBox::critical(parent, QStringLiteral("Error"), QStringLiteral("Out of memory."));
    }
    return false;
}

} // namespace zev::editor

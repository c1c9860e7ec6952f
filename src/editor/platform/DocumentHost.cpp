#include "editor/platform/DocumentHost.h"

#include <QDir>
#include <QFileInfo>

namespace zev::editor {

const GamePaletteData& DocumentHost::GamePalette() const
{
    static const GamePaletteData fallback(FallbackPalette());
    return fallback;
}

QString DocumentHost::StartFolder(FolderKind kind) const
{
    const QString last = LastFolder(kind);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString game = GameDir();
    return !game.isEmpty() ? game : QDir::homePath();
}

void DocumentHost::RememberFolder(FolderKind kind, const QString& chosenFile)
{
    SetLastFolder(kind, QFileInfo(chosenFile).absolutePath());
}

} // namespace zev::editor

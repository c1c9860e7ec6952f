/*
 * Supplies the shared behaviour of the host interface: a default palette, the choice and keeping
 * of dialog folders, and a search of the open document windows.
 */
#include "editor/platform/DocumentHost.h"

#include "core/base/Paths.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFileInfo>

namespace zev::editor {

const GamePaletteData& DocumentHost::GamePalette() const
{
    // Static because callers get a reference, which must outlive the call.
    static const GamePaletteData fallback(FallbackPalette());
    return fallback;
}

QString DocumentHost::StartFolder(FolderKind kind) const
{
    // A remembered folder that no longer exists is skipped; without a game folder either, the home
    // folder is the answer.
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

bool DocumentHost::HoldsOpenDocument(const QString& path) const
{
    QMdiArea* area = DocumentArea();
    if (!area)
        return false;
    // The document windows keep their file as windowFilePath; this folder does not know their type.
    for (QMdiSubWindow* sub : area->subWindowList()) {
        // A subwindow without a widget or a file path never matches.
        const QString file = sub->widget() ? sub->widget()->windowFilePath() : QString();
        if (!file.isEmpty() && (file == path || SameFile(file.toStdString(), path.toStdString())))
            return true;
    }
    return false;
}

} // namespace zev::editor

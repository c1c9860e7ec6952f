// The main window's Window menu: Cascade, Tile, Close (also Ctrl+W and Ctrl+F4), Close All and
// the list of open documents.
#include "editor/shell/MainWindow.h"

#include "editor/documents/DocumentWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace zev::editor {

namespace {

DocumentWindow* DocumentOf(QMdiSubWindow* sub) { return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr; }

} // namespace

void MainWindow::BuildWindowMenu()
{
    // Rebuilding on opening as well as on activation picks up titles that changed in between.
    connect(WindowMenu, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { RebuildWindowMenu(); });
    RebuildWindowMenu();
}

void MainWindow::CascadeDocuments() { MdiArea->cascadeSubWindows(); }

void MainWindow::TileDocuments() { MdiArea->tileSubWindows(); }

void MainWindow::CloseActiveDocument()
{
    if (QMdiSubWindow* sub = MdiArea->activeSubWindow())
        sub->close();
}

void MainWindow::CloseAllDocuments() { MdiArea->closeAllSubWindows(); }

void MainWindow::RebuildWindowMenu()
{
    if (!WindowMenu)
        return;
    // The items are guarded pointers: once one has been destroyed it reads null, and the menu is
    // left as it is instead of being rebuilt without it.
    for (const QPointer<QAction>& a : WindowItems)
        if (!a)
            return;
    // clear() deletes the actions this menu owns, which disposes of the document entries made last
    // time.
    WindowMenu->clear();
    const QList<QMdiSubWindow*> subs = MdiArea->subWindowList();
    ApplyEnabledRules();
    for (QAction* a : WindowItems)
        WindowMenu->addAction(a);
    if (subs.isEmpty())
        return;
    WindowMenu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        ++n;
        const DocumentWindow* doc = DocumentOf(sub);
        QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // A single & would mark a shortcut key: "Cut & Run" has to become "Cut && Run" to show one
        // &.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Digit keys reach only to nine: the third document reads "&3 name", the tenth has its
        // caption alone.
        QAction* a = WindowMenu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setObjectName(QStringLiteral("windowDocument%1").arg(n));
        a->setCheckable(true);
        a->setChecked(sub == MdiArea->activeSubWindow());
        // DocumentOf gives null for a widget of another class, and such an entry gets no path.
        if (doc) {
            a->setToolTip(doc->DocumentPath());
            a->setStatusTip(doc->DocumentPath());
        }
        connect(a, &QAction::triggered, this, [this, sub] { MdiArea->setActiveSubWindow(sub); });
    }
}


} // namespace zev::editor

// The main window's Window menu and the keys desktop editors share: Ctrl+O opens any document,
// Ctrl+S saves the active one, Ctrl+W and Ctrl+F4 close it; Cascade, Tile, Close All and the list
// of open documents.
#include "editor/shell/MainWindow.h"

#include "editor/documents/DocumentCommands.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Prompts.h"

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
    // Only one kind's save items are enabled at a time, so each may carry the same key.
    for (char kind : {HogKind, PogKind, ZevKind}) {
        const SaveCommandTexts names = SaveCommandNames(kind);
        Command(QString::fromLatin1(names.Save))->setShortcut(QKeySequence::Save);
        Command(QString::fromLatin1(names.SaveAs))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    }
    auto* openAny = new QAction(QStringLiteral("Open..."), this);
    openAny->setObjectName(QStringLiteral("openAnyFile"));
    openAny->setShortcut(QKeySequence::Open);
    openAny->setStatusTip(QStringLiteral("Open a HOG, POG or ZEV patch file"));
    addAction(openAny);
    ConnectCommand(openAny, [this] { OpenAnyDocument(); });
    Commands[openAny->objectName()] = openAny;

    WindowMenu = new QMenu(QStringLiteral("&Window"), this);
    WindowMenu->setObjectName(QStringLiteral("windowMenu"));
    QAction* help = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->menu()->objectName() == QStringLiteral("helpMenu"))
            help = a;
    menuBar()->insertMenu(help, WindowMenu);

    auto item = [this](const char* name, const char* text, const char* hint, QList<QKeySequence> keys,
                       std::function<void()> run) {
        auto* a = new QAction(QString::fromLatin1(text), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(QString::fromLatin1(hint));
        a->setShortcuts(keys);
        ConnectCommand(a, std::move(run));
        Commands[a->objectName()] = a;
        return a;
    };
    WindowItems = {
        item("cascadeDocuments", "&Cascade", "Arrange the documents one over the other", {},
             [this] { MdiArea->cascadeSubWindows(); }),
        item("tileDocuments", "&Tile", "Arrange the documents side by side", {}, [this] { MdiArea->tileSubWindows(); }),
        item("closeDocument", "Cl&ose", "Close the active document",
             {QKeySequence(QStringLiteral("Ctrl+F4")), QKeySequence(QStringLiteral("Ctrl+W"))},
             [this] {
                 if (QMdiSubWindow* sub = MdiArea->activeSubWindow())
                     sub->close();
             }),
        item("closeAllDocuments", "Close &All", "Close every document", {}, [this] { MdiArea->closeAllSubWindows(); }),
    };
    // The keys work while the menu is closed, so the items live in the window as well.
    for (QAction* a : WindowItems)
        addAction(a);
    connect(WindowMenu, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { RebuildWindowMenu(); });
    RebuildWindowMenu();
}

void MainWindow::RebuildWindowMenu()
{
    if (!WindowMenu)
        return;
    for (const QPointer<QAction>& a : WindowItems)
        if (!a)
            return;
    WindowMenu->clear();
    const QList<QMdiSubWindow*> subs = MdiArea->subWindowList();
    for (QAction* a : WindowItems) {
        a->setEnabled(!subs.isEmpty());
        WindowMenu->addAction(a);
    }
    if (subs.isEmpty())
        return;
    WindowMenu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        ++n;
        const DocumentWindow* doc = DocumentOf(sub);
        QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = WindowMenu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setObjectName(QStringLiteral("windowDocument%1").arg(n));
        a->setCheckable(true);
        a->setChecked(sub == MdiArea->activeSubWindow());
        if (doc) {
            a->setToolTip(doc->DocumentPath());
            a->setStatusTip(doc->DocumentPath());
        }
        connect(a, &QAction::triggered, this, [this, sub] { MdiArea->setActiveSubWindow(sub); });
    }
}

void MainWindow::OpenAnyDocument()
{
    const auto paths = Prompts().OpenFiles({QStringLiteral("Open file"),
                                            QStringLiteral("ZEV2 documents (*.hog *.pog *.zev)|*.hog;*.pog;*.zev|"
                                                           "All files (*.*)|*.*"),
                                            {}, QStringLiteral("openAnyDlg")});
    if (paths)
        OpenDocuments(*paths);
}

} // namespace zev::editor

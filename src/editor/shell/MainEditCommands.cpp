// The Edit menu of the main window: Undo, Redo and the Undo History, on the history of the window in
// front (the group's active one), and the histories of the main files.
#include "editor/shell/MainWindow.h"

#include "editor/documents/DocumentWindow.h"
#include "editor/platform/Help.h"
#include "editor/platform/UndoHistory.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace zev::editor {

void MainWindow::BuildHistories()
{
    UndoGroup = new QUndoGroup(this);
    UndoGroup->setObjectName(QStringLiteral("undoGroup"));
    for (const MainFileKind kind : {'H', 'P', 'S', 'T'}) {
        auto* stack = new QUndoStack(UndoGroup);
        stack->setObjectName(QStringLiteral("history") + QLatin1Char(kind));
        UndoGroup->addStack(stack);
        MainHistories[kind] = stack;
    }
    for (auto signal : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged})
        connect(UndoGroup, signal, this, [this] { ShowUndoState(); });
    for (auto signal : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged})
        connect(UndoGroup, signal, this, [this] { ShowUndoState(); });
    connect(UndoGroup, &QUndoGroup::activeStackChanged, this, [this] { ShowUndoState(); });
    // The document in front brings its history; with none, the last one stays.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (auto* document = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr)
            UndoGroup->setActiveStack(document->History());
    });
}

QUndoStack* MainWindow::MainHistory(MainFileKind kind) const
{
    const auto it = MainHistories.find(kind);
    return it == MainHistories.end() ? nullptr : it->second;
}

bool MainWindow::HistoryClean(MainFileKind kind) const
{
    const QUndoStack* stack = MainHistory(kind);
    return !stack || stack->isClean();
}

std::size_t MainWindow::HistoryLimit() const
{
    return static_cast<std::size_t>(std::max(Config.UndoMemoryMb, 1)) << 20;
}

void MainWindow::ShowUndoState()
{
    const std::pair<const char*, bool> items[] = {{"undo", true}, {"redo", false}};
    for (const auto& [name, undo] : items) {
        QAction* a = Command(QString::fromLatin1(name));
        if (!a)
            continue;
        const QString step = undo ? UndoGroup->undoText() : UndoGroup->redoText();
        const QString caption = undo ? QStringLiteral("&Undo") : QStringLiteral("&Redo");
        a->setText(step.isEmpty() ? caption : caption + QLatin1Char(' ') + step);
        a->setEnabled(undo ? UndoGroup->canUndo() : UndoGroup->canRedo());
    }
}

void MainWindow::Undo() { UndoGroup->undo(); }

void MainWindow::Redo() { UndoGroup->redo(); }

void MainWindow::ShowUndoHistory()
{
    if (!HistoryWindow) {
        auto* window = new QDialog(this, Qt::Tool);
        window->setObjectName(QStringLiteral("undoHistoryWindow"));
        SetHelpContext(window, HelpUndoHistory);
        window->setWindowTitle(QStringLiteral("Undo History"));
        auto* layout = new QVBoxLayout(window);
        auto* view = new QUndoView(UndoGroup, window);
        view->setObjectName(QStringLiteral("undoView"));
        view->setEmptyLabel(QStringLiteral("<no changes>"));
        layout->addWidget(view);
        window->resize(280, 360);
        HistoryWindow = window;
    }
    HistoryWindow->show();
    HistoryWindow->raise();
}

} // namespace zev::editor

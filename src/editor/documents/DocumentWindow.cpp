#include "editor/documents/DocumentWindow.h"

#include <QUndoGroup>
#include <QUndoStack>

#include "editor/documents/DocumentCommands.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace zev::editor {

DocumentWindow::DocumentWindow(DocumentHost& host, char kind, const QString& label, const char* counterName,
                             const std::vector<BarButton>& buttons, int helpContext, QWidget* parent)
    : QWidget(parent), DocHost(host), Kind(kind)
{
    DocHistory = new QUndoStack(this);
    DocHistory->setObjectName(QStringLiteral("documentHistory"));
    if (QUndoGroup* group = host.Histories())
        group->addStack(DocHistory);
    connect(DocHistory, &QUndoStack::cleanChanged, this, [this] { ShowTitle(); });
    // An undo from anywhere (the main window's Edit menu, a manager) may add or take resources.
    connect(DocHistory, &QUndoStack::indexChanged, this, [this] { RefreshCounter(); });
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setMinimumSize(DocumentClientWidth, DocumentClientHeight);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(2);
    for (const BarButton& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.Name));
        const QStringList hint = QString::fromLatin1(b.Hint).split(QLatin1Char('|'));
        button->setToolTip(hint.value(0));
        button->setStatusTip(hint.value(1, hint.value(0)));
        button->setIcon(ToolIcon(b.Icon));
        button->setAutoRaise(true);
        button->setMinimumSize(24, DocumentClientHeight);
        row->addWidget(button);
        Buttons.push_back(button);
    }
    row->addSpacing(8);
    auto* caption = new QLabel(label, this);
    row->addWidget(caption);
    // A word's gap between the caption and its number, whatever the font.
    row->addSpacing(caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    Counter = new QLabel(QStringLiteral("0"), this);
    Counter->setObjectName(QString::fromLatin1(counterName));
    Counter->setMinimumWidth(Counter->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    row->addWidget(Counter);
    row->addStretch(1);

    popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("popupMenu"));
    pasteItem = popupMenu->addAction(QStringLiteral("&Paste"));
    pasteItem->setObjectName(QStringLiteral("pasteItem"));
    pasteItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    pasteItem->setShortcutVisibleInContextMenu(true);
    ConnectCommand(pasteItem, [this] { PasteResources(); });
    connect(popupMenu, &QMenu::aboutToShow, this, &DocumentWindow::PopupMenu1Popup);
    // The menu's own shortcut only works while it is open; in the window Ctrl+V goes the same way.
    auto* pasteKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+V")), this);
    pasteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(pasteKey, &QShortcut::activated, this, [this] {
        PopupMenu1Popup();
        if (pasteItem->isEnabled())
            pasteItem->trigger();
    });
    SetHelpContext(this, helpContext);
    setFocusPolicy(Qt::StrongFocus);
    // The bar keeps its size, but larger fonts make it larger instead of cutting its text.
    setFixedSize(minimumSizeHint().expandedTo(QSize(DocumentClientWidth, DocumentClientHeight)));
}

DocumentWindow::~DocumentWindow()
{
    // A history going away says it is clean; the window it would retitle is half gone by then.
    disconnect(DocHistory, nullptr, this, nullptr);
    delete DocHistory;
    DocHistory = nullptr;
}

void DocumentWindow::ShowDocument() { RefreshCounter(); }

void DocumentWindow::RefreshCounter()
{
    Counter->setText(QString::number(ResourceCount()));
    ShowTitle();
}

bool DocumentWindow::IsModified() const { return State().Modified() || (DocHistory && !DocHistory->isClean()); }

QString DocumentWindow::Title() const
{
    const QString path = DocumentPath();
    QString name = IsUntitled() ? path : QFileInfo(path).fileName();
    if (ReadOnly())
        name += QStringLiteral(" (read-only)");
    return IsModified() ? name + QLatin1Char('*') : name;
}

void DocumentWindow::ShowTitle()
{
    // The name comes first so that it shows in a narrow title bar; the whole path is a hover away.
    setWindowTitle(Title());
    setToolTip(DocumentPath());
    setWindowFilePath(IsUntitled() ? QString() : DocumentPath());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setToolTip(DocumentPath());
}

bool DocumentWindow::event(QEvent* event)
{
    // Changes made elsewhere (a manager, the clipboard) show in the title once the user is back.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        ShowTitle();
    return QWidget::event(event);
}

void DocumentWindow::SaveTo(const QString& path)
{
    if (LoadFailed)
        throw Error(DocumentPath().toStdString() + " could not be read, so there is nothing of it to save");
    if (ReadOnly() && SameFile(path.toStdString(), DocumentPath().toStdString()))
        throw IoError(QFileInfo(path).fileName().toStdString() +
                      " is damaged and was opened read-only: save it under another name with Save As");
    // Writing a document over a main file would change it under the editor, which keeps reading
    // it from the offsets it loaded.
    if (const QString main = DocHost.MainFileAt(path); !main.isEmpty()) {
        Prompts().Information(QStringLiteral("Saving over the current ") + main + QStringLiteral(" is not allowed"));
        return;
    }
    {
        Hourglass wait;
        PrepareForRewrite(*DocHistory);
        WriteDocument(path.toStdString());
    }
    DocHistory->setClean();
    ShowDocument();
    DocHost.AddRecentFile(path);
}

void DocumentWindow::LoadGuarded(const std::function<bool()>& load)
{
    bool loaded = false;
    RunGuarded([&] { loaded = load(); });
    LoadFailed = !loaded;
    if (!loaded)
        return;
    DocHost.AddRecentFile(DocumentPath());
    ShowDocument();
}

void DocumentWindow::RunManager(const std::function<void()>& run)
{
    RunGuarded(run);
    RefreshCounter();
}

bool DocumentWindow::MayClose()
{
    if (!IsModified())
        return true;
    switch (Prompts().Confirm(DocumentPath() + ChangedQuestion())) {
    case PromptAnswer::Yes:
        if (IsUntitled())
            SaveDocumentAs(*this);
        else
            RunGuarded([this] { SaveTo(DocumentPath()); });
        return !IsModified();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

void DocumentWindow::PopupMenu1Popup()
{
    setFocus();
    pasteItem->setEnabled(PasteAllowed());
}

void DocumentWindow::contextMenuEvent(QContextMenuEvent* event) { popupMenu->exec(event->globalPos()); }

void DocumentWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Placed)
        return;
    Placed = true;
    // Each new document goes below the ones opened before it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setAttribute(Qt::WA_DeleteOnClose); // closing frees the document
        const bool wasVisible = sub->isVisible();
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
        if (wasVisible) // new flags hide a window
            sub->show();
        sub->setOption(QMdiSubWindow::RubberBandResize, false);
        // The main window's Window menu closes documents with Ctrl+W and Ctrl+F4; the frame's own
        // keys for the same would make them ambiguous.
        if (QMenu* system = sub->systemMenu())
            for (QAction* a : system->actions())
                a->setShortcuts({});
        sub->adjustSize();
        sub->setFixedSize(sub->size());
        const int count = sub->mdiArea() ? static_cast<int>(sub->mdiArea()->subWindowList().size()) : 1;
        sub->move(0, (count - 1) * sub->height());
        // A document just opened is the one the save commands work on.
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    }
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!MayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace zev::editor

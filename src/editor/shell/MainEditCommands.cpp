// The Edit menu of the main window: Undo, Redo and the Undo History, on the history of the window in
// front (the group's active one), and the histories of the main files; Find across the files open.
#include "editor/shell/MainWindow.h"

#include "core/base/Paths.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/documents/HogDocumentWindow.h"
#include "editor/documents/PatchDocumentWindow.h"
#include "editor/documents/PogDocumentWindow.h"
#include "editor/shell/FindDialog.h"
#include "editor/platform/Help.h"
#include "editor/platform/UndoHistory.h"
#include "editor/platform/UndoHistoryWindow.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace zev::editor {

// Has to run before any main file is loaded or saved: those methods use the result of MainHistory
// without a test for null. 'T' stands for the tables of the main HAM file.
void MainWindow::BuildHistories()
{
    UndoGroup = new QUndoGroup(this);
    UndoGroup->setObjectName(QStringLiteral("undoGroup"));
    for (const MainFileKind kind : {'H', 'P', 'S', 'T'}) {
        // Children of the group, which is itself a child of the main window, so nothing here is
        // deleted by hand.
        auto* stack = new QUndoStack(UndoGroup);
        stack->setObjectName(QStringLiteral("history") + QLatin1Char(kind));
        UndoGroup->addStack(stack);
        MainHistories[kind] = stack;
    }
    // Two loops because the signals in one list must share a type: these two carry a bool, the
    // next two a QString.
    for (auto signal : {&QUndoGroup::canUndoChanged, &QUndoGroup::canRedoChanged})
        connect(UndoGroup, signal, this, [this] { ShowUndoState(); });
    for (auto signal : {&QUndoGroup::undoTextChanged, &QUndoGroup::redoTextChanged})
        connect(UndoGroup, signal, this, [this] { ShowUndoState(); });
    connect(UndoGroup, &QUndoGroup::activeStackChanged, this, [this] { ShowUndoState(); });
    // The document in front brings its history; with none, the last one stays.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // A subwindow that is no document, or none at all, leaves the active stack alone.
        if (auto* document = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr)
            UndoGroup->setActiveStack(document->History());
    });
}

QUndoStack* MainWindow::MainHistory(MainFileKind kind) const
{
    // Looked up with find, since indexing would add an empty entry for an unknown kind. Null means
    // that the kind has no history.
    const auto it = MainHistories.find(kind);
    return it == MainHistories.end() ? nullptr : it->second;
}

bool MainWindow::HistoryClean(MainFileKind kind) const
{
    // A kind without a history has no steps to save and counts as clean.
    const QUndoStack* stack = MainHistory(kind);
    return !stack || stack->isClean();
}

std::size_t MainWindow::HistoryLimit() const
{
    // Megabytes to bytes: 64 gives 67,108,864. Settings of 0 or below are raised to 1 MB. The cast
    // comes before the shift, as 4096 MB would already overflow an int.
    return static_cast<std::size_t>(std::max(Config.UndoMemoryMb, 1)) << 20;
}

// Runs on every signal connected in BuildHistories, so it must stand being called when nothing has
// changed.
void MainWindow::ShowUndoState()
{
    const std::pair<const char*, bool> items[] = {{"undo", true}, {"redo", false}};
    for (const auto& [name, undo] : items) {
        QAction* a = Command(QString::fromLatin1(name));
        if (!a)
            continue;
        const QString step = undo ? UndoGroup->undoText() : UndoGroup->redoText();
        const QString caption = undo ? QStringLiteral("&Undo") : QStringLiteral("&Redo");
        // A step named "Delete" makes the caption "&Undo Delete"; with no step the bare caption
        // returns.
        a->setText(step.isEmpty() ? caption : caption + QLatin1Char(' ') + step);
        a->setEnabled(undo ? UndoGroup->canUndo() : UndoGroup->canRedo());
    }
}

void MainWindow::Undo() { UndoGroup->undo(); }

void MainWindow::Redo() { UndoGroup->redo(); }

// The namespace is spelled out because the member function of the same name hides the free one.
void MainWindow::ShowUndoHistory() { HistoryWindow = editor::ShowUndoHistory(*this, *UndoGroup); }

void MainWindow::FindResource()
{
    // Who holds each place searched: a main file's manager, or a document's.
    enum class Holder { MainPig, MainSounds, MainHog, Document };
    struct Owner {
        Holder Of;
        QPointer<DocumentWindow> Window;
    };
    // Two lists in step: the owner of places[i] is owners[i]. The places are moved into the
    // dialog, so afterwards only the owners can tell where a result belongs.
    std::vector<SearchPlace> places;
    std::vector<Owner> owners;
    if (MainFiles.PigLoaded) {
        // A place has a label and three list pointers, of which one is set. They point at the live
        // lists, not copies, so the lists must stay put while the dialog is up.
        places.push_back({FileNamePart(MainFiles.Pig.PigPath), &MainFiles.Pig.PigList, nullptr, nullptr});
        owners.push_back({Holder::MainPig, nullptr});
    }
    if (MainFiles.SoundsLoaded) {
        // Of the two sound lists only the one at index 2 is searched, for the main files and for
        // patches alike.
        places.push_back({FileNamePart(MainFiles.Sounds.SoundPath[2]), nullptr, &MainFiles.Sounds.SoundList[2], nullptr});
        owners.push_back({Holder::MainSounds, nullptr});
    }
    if (MainFiles.HogLoaded) {
        places.push_back({FileNamePart(Config.MainHog), nullptr, nullptr, &MainFiles.Hog.Entries});
        owners.push_back({Holder::MainHog, nullptr});
    }
    for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
        auto* document = qobject_cast<DocumentWindow*>(sub->widget());
        if (!document)
            continue;
        SearchPlace place;
        place.Label = document->IsUntitled() ? document->DocumentPath().toStdString()
                                             : QFileInfo(document->DocumentPath()).fileName().toStdString();
        // A document of any other kind is skipped before either push, which keeps both lists the
        // same length.
        if (auto* hog = qobject_cast<HogDocumentWindow*>(document))
            place.Entries = &hog->Document().Archive.Entries;
        else if (auto* pog = qobject_cast<PogDocumentWindow*>(document))
            place.Bitmaps = &pog->Document().PogBitmaps;
        else if (auto* patch = qobject_cast<PatchDocumentWindow*>(document))
            place.Sounds = &patch->Document().PatchSounds[2];
        else
            continue;
        places.push_back(std::move(place));
        owners.push_back({Holder::Document, document});
    }

    std::optional<FoundResource> chosen;
    {
        // The block destroys the dialog before a manager opens; the choice is copied out first.
        FindDialog dialog(std::move(places), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = dialog.Chosen();
    }
    if (!chosen)
        return;
    const Owner& owner = owners[chosen->Place];
    switch (owner.Of) {
    case Holder::MainPig:
        OpenImageManagerAt(chosen->Name);
        return;
    case Holder::MainSounds:
        OpenSoundManagerAt(chosen->Name);
        return;
    case Holder::MainHog:
        OpenHogManagerAt(chosen->Name);
        return;
    case Holder::Document:
        break;
    }
    // The QPointer has turned null if the document was destroyed in the meantime.
    if (!owner.Window)
        return;
    // The document is the subwindow's inner widget, so its parent is what the MDI area can
    // activate.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(owner.Window->parentWidget()))
        MdiArea->setActiveSubWindow(sub);
    if (auto* hog = qobject_cast<HogDocumentWindow*>(owner.Window.data()))
        hog->OpenHogManagerAt(chosen->Name);
    else if (auto* pog = qobject_cast<PogDocumentWindow*>(owner.Window.data()))
        pog->OpenImageManager(chosen->Name);
    else if (auto* patch = qobject_cast<PatchDocumentWindow*>(owner.Window.data()))
        patch->OpenSoundManager(chosen->Name);
}

} // namespace zev::editor

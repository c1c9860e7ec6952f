// The main window's documents: their windows (by kind), the New and Open commands, opening by
// contents (Ctrl+O, the command line, dropped files), the recent list in the File menu, and Exit.
#include "editor/shell/MainWindow.h"

#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/documents/HogDocumentWindow.h"
#include "editor/documents/PatchDocumentWindow.h"
#include "editor/documents/PogDocumentWindow.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace zev::editor {

void MainWindow::InstallDocumentWindows()
{
    // Each factory gets the path as OpenDocument was given it: empty for a new document, a file's
    // path otherwise. The window it returns belongs to OpenDocument, which puts it in the MDI area
    // or deletes it.
    SetDocumentFactory(HogKind, [](MainWindow& main, const QString& path) { return new HogDocumentWindow(main, path); });
    SetDocumentFactory(PogKind, [](MainWindow& main, const QString& path) { return new PogDocumentWindow(main, path); });
    SetDocumentFactory(ZevKind, [](MainWindow& main, const QString& path) { return new PatchDocumentWindow(main, path); });
}

namespace {

// Shows the error itself and returns null, so a caller only has to skip its work. No active
// subwindow and an active POG or patch window end the same way. The command's caption opens the
// sentence: "Check mission works on a HOG document: ...".
HogDocumentWindow* ActiveHogDocument(QMdiArea* area, const QString& command)
{
    QMdiSubWindow* sub = area->activeSubWindow();
    auto* hog = sub ? qobject_cast<HogDocumentWindow*>(sub->widget()) : nullptr;
    if (!hog)
        Prompts().Error(command + QStringLiteral(" works on a HOG document: open or choose one first."));
    return hog;
}

} // namespace

void MainWindow::CheckMission()
{
    if (auto* hog = ActiveHogDocument(MdiArea, QStringLiteral("Check mission")))
        hog->CheckMission();
}

void MainWindow::ShowMissionChanges()
{
    if (auto* hog = ActiveHogDocument(MdiArea, QStringLiteral("What this mission changes")))
        hog->ShowMissionChanges();
}

// Points into MainFiles, so the list stays the main window's own; null as long as no main PIG is
// loaded.
const TextureList* MainWindow::MainPigList() const
{
    return MainFiles.PigLoaded ? &MainFiles.Pig.PigList : nullptr;
}

// Registering a kind a second time replaces its first factory.
void MainWindow::SetDocumentFactory(char kind, DocumentFactory factory)
{
    Factories[kind] = std::move(factory);
}

// Ends in one of three ways: a window already open on the file comes to the front, a new one is
// added, or nothing opens. An empty path means a new document and skips the search, so each New
// command adds another window.
void MainWindow::OpenDocument(char kind, const QString& path)
{
    if (!path.isEmpty()) {
        for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
            auto* doc = qobject_cast<DocumentWindow*>(sub->widget());
            // The kind must match as well as the file. SameFile finds the window under another
            // spelling of the path too; a second window on one file would hold its own copy of the
            // edits, and the later save would undo the earlier.
            if (doc && doc->DocumentKind() == kind && SameFile(ToStd(doc->DocumentPath()), ToStd(path))) {
                MdiArea->setActiveSubWindow(sub);
                return;
            }
        }
    }
    const auto factory = Factories.find(kind);
    if (factory == Factories.end()) {
        // Without its window the document is at least remembered.
        if (!path.isEmpty())
            AddRecentFile(path);
        return;
    }
    DocumentWindow* window = nullptr;
    {
        // The scope ends the hourglass as soon as the window is built.
        Hourglass wait;
        window = factory->second(*this, path);
    }
    if (!window)
        return;
    // Asked before addSubWindow, while the window still has no owner but this function, so a plain
    // delete is right here. Further down the subwindow owns it.
    if (!window->Loaded()) {
        delete window; // the reason has been shown; nothing of the file is open
        return;
    }
    // The MDI area wraps the window in a subwindow that takes ownership. Closing the subwindow
    // deletes both, so a closed document is not found by the search above.
    QMdiSubWindow* sub = MdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    MdiArea->setActiveSubWindow(sub);
}

// True means refused, with the message already shown. The kind of document asked for plays no
// part: a path that is any loaded main file is turned away. MainFileAt supplies the words, as in
// "Opening the current main HOG file is not allowed".
bool MainWindow::RefuseMainFile(const QString& path)
{
    // Any spelling of the path counts ("./", a link, another letter case): a document opened on a
    // main file and saved would change that file under the editor.
    const QString main = MainFileAt(path);
    if (main.isEmpty())
        return false;
    Prompts().Information(QStringLiteral("Opening the current ") + main + QStringLiteral(" is not allowed"));
    return true;
}

// The overloads with a path do not look at the contents; their callers run RecogniseAs first. What
// they add is the check against the main files.
void MainWindow::OpenHogDocument(const QString& path)
{
    if (!RefuseMainFile(path))
        OpenDocument(HogKind, path);
}

void MainWindow::OpenPogDocument(const QString& path)
{
    if (!RefuseMainFile(path))
        OpenDocument(PogKind, path);
}

void MainWindow::OpenZevDocument(const QString& path)
{
    if (!RefuseMainFile(path))
        OpenDocument(ZevKind, path);
}

namespace {

// What the recognisers' short diagnostics ("IsPigFile: fSig") mean, in words for the message.
QString ReasonOf(const std::string& diagnostic, FileKind kind)
{
    // Keeps what follows the last ": ", so "IsPigFile: fSig" gives "fSig"; a text without one is
    // taken whole. An empty result tells RecogniseAs that no wording is known.
    const auto colon = diagnostic.rfind(": ");
    const std::string what = colon == std::string::npos ? diagnostic : diagnostic.substr(colon + 2);
    const std::string signature(KindInfo(kind).Signature);
    if (what == "fSig" && !signature.empty())
        return QStringLiteral("it does not start with ") + FromStd(signature);
    if (what == "fSize")
        return QStringLiteral("it is too short to be one");
    if (what == "num")
        return QStringLiteral("the number of entries it gives does not fit its size");
    return {};
}

} // namespace

// Shows any error itself, so callers act only on true. With namePath the message gives the whole
// path, otherwise just the file name. A missing file is told apart only after the recogniser has
// refused it, and then its diagnostics are dropped for the plainer message.
bool MainWindow::RecogniseAs(const QString& path, bool (*recognise)(const std::string&), const QString& kind,
                            bool namePath)
{
    // The recogniser's own diagnostic ("IsPogFile: fSig") becomes the details of one plain box.
    RecordingMessages diagnostics;
    bool accepted = false;
    {
        // Covers the recogniser's call alone; the capture is over before any of the boxes below is
        // shown.
        ScopedMessages capture(diagnostics);
        accepted = recognise(ToStd(path));
    }
    if (accepted)
        return true;
    const QString name = namePath ? path : FromStd(FileNamePart(ToStd(path)));
    if (!QFileInfo::exists(path)) {
        Prompts().Error(name + QStringLiteral(" does not exist."));
        return false;
    }
    // The kind the recogniser stands for, whose signature the reason names.
    FileKind fileKind = FileKind::Unknown;
    // The recogniser is looked up by its address. One that is not listed leaves the kind Unknown:
    // the signature is then not checked and fSig gets no wording of its own. A new recogniser used
    // with RecogniseAs needs a row here.
    const std::pair<bool (*)(const std::string&), FileKind> kinds[] = {
        {&IsHogFile, FileKind::Hog}, {&IsPigFile, FileKind::Pig}, {&IsPogFile, FileKind::Pog},
        {&IsSndFile, FileKind::Sounds}, {&IsZevFile, FileKind::Patch}};
    for (const auto& [r, k] : kinds)
        if (r == recognise)
            fileKind = k;
    QString reason;
    QString details;
    // The first diagnostic that ReasonOf can word gives the reason; all of them go into the
    // details, one to a line.
    for (const std::string& d : diagnostics.Texts()) {
        if (reason.isEmpty())
            reason = ReasonOf(d, fileKind);
        details += (details.isEmpty() ? QString() : QStringLiteral("\r")) + FromStd(d);
    }
    if (reason.isEmpty() && fileKind != FileKind::Unknown) {
        // Some recognisers say nothing: the first bytes still tell.
        QFile f(path);
        const std::string signature(KindInfo(fileKind).Signature);
        // Reads as many bytes as the signature has. A shorter file yields fewer and so counts as
        // not starting with it; a file that cannot be opened leaves the reason empty.
        if (f.open(QIODevice::ReadOnly) && !f.read(static_cast<qint64>(signature.size())).startsWith(signature.c_str()))
            reason = QStringLiteral("it does not start with ") + FromStd(signature);
    }
    // For "a.hog", the kind "HOG" and a diagnostic ending in "fSize" this reads "a.hog is not a
    // HOG file: it is too short to be one." Without a reason the sentence stops after "file".
    const QString text = name + QStringLiteral(" is not a ") + kind + QStringLiteral(" file") +
                         (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason + QLatin1Char('.'));
    Prompts().ErrorWithDetails(text, details);
    return false;
}

// Each path is handled by itself: a missing or unknown file gets its message and the loop goes on
// to the next.
void MainWindow::OpenDocuments(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path)) {
            Prompts().Error(path + QStringLiteral(" does not exist."));
            continue;
        }
        // The contents decide, not the name: the first bytes pick the recogniser that may speak.
        QFile f(path);
        // Stays empty if the file cannot be opened and is shorter than four bytes for a tiny file.
        // The span below takes its real size, so the sniffing is not handed bytes that were never
        // read.
        QByteArray head;
        if (f.open(QIODevice::ReadOnly))
            head = f.read(4);
        switch (SniffFileKind(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                        static_cast<std::size_t>(head.size())))) {
        case FileKind::Hog:
            if (RecogniseAs(path, &IsHogFile, QStringLiteral("HOG"), true))
                OpenHogDocument(path);
            break;
        case FileKind::Pog:
            if (RecogniseAs(path, &IsPogFile, QStringLiteral("POG"), true))
                OpenPogDocument(path);
            break;
        case FileKind::Patch:
            if (RecogniseAs(path, &IsZevFile, QStringLiteral("ZEV patch"), true))
                OpenZevDocument(path);
            break;
        // Whatever else the sniffing finds ends here, PIG and sound files included: they can be
        // main files but not documents.
        default:
            Prompts().Error(path + QStringLiteral(" is not a HOG, POG or ZEV patch file"));
            break;
        }
    }
}

void MainWindow::NewHogDocument() { OpenDocument(HogKind, {}); }
void MainWindow::NewPogDocument() { OpenDocument(PogKind, {}); }
void MainWindow::NewZevDocument() { OpenDocument(ZevKind, {}); }

void MainWindow::OpenHogDocument()
{
    // The filter only narrows what the dialog lists, so the chosen file still has to pass its
    // recogniser. A cancelled dialog gives no path and ends the command without a message.
    const auto path = Prompts().OpenFile(
        {QStringLiteral("Open HOG file"), QStringLiteral("HOG files (*.hog)|*.hog"), {}, QStringLiteral("openHogDlg")});
    if (path && RecogniseAs(*path, &IsHogFile, QStringLiteral("HOG")))
        OpenHogDocument(*path);
}

void MainWindow::OpenPogDocument()
{
    const auto path = Prompts().OpenFile(
        {QStringLiteral("Open POG file"), QStringLiteral("POG files (*.pog)|*.pog"), {}, QStringLiteral("openPogDlg")});
    if (path && RecogniseAs(*path, &IsPogFile, QStringLiteral("POG")))
        OpenPogDocument(*path);
}

void MainWindow::OpenZevDocument()
{
    const auto path =
        Prompts().OpenFile({QStringLiteral("Open ZEV patch file"), QStringLiteral("ZEV patch files (*.zev)|*.zev"), {},
                            QStringLiteral("openZevDlg")});
    if (path && RecogniseAs(*path, &IsZevFile, QStringLiteral("ZEV patch")))
        OpenZevDocument(*path);
}

// Qt delivers the drop only if the drag was accepted here, so drags without URLs never reach
// dropEvent.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // URLs that are not local files are left out. If none remains, OpenDocuments gets an empty
    // list and does nothing.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    // Guarded because an exception must not leave a Qt event handler.
    RunGuarded([&] { OpenDocuments(paths); });
}

void MainWindow::AddRecentFile(const QString& path)
{
    zev::AddRecentFile(Config.Recent, ToStd(path));
    RebuildRecentMenu();
}

// Changes the list only; the menu still shows the entry until the caller runs RebuildRecentMenu.
void MainWindow::RemoveRecentFile(const QString& path) { zev::RemoveRecentFile(Config.Recent, ToStd(path)); }

// Everything in the File menu from index FixedFileItems on counts as a recent entry and is thrown
// away. A fixed item added to the menu must therefore be counted there, or the first rebuild
// removes it.
void MainWindow::RebuildRecentMenu()
{
    const QList<QAction*> items = FileMenu->actions();
    for (qsizetype i = FixedFileItems; i < items.size(); ++i) {
        FileMenu->removeAction(items[i]);
        // Not deleted at once: OpenRecentFile can rebuild the menu while the action that called it
        // is still sending its signal.
        items[i]->deleteLater();
    }
    ClearUnusedRecentSlots(Config.Recent);
    const int n = Config.Recent.NumRecentFiles;
    if (n <= 0)
        return;
    bool any = false;
    // Slots count from 1 and may be empty in between. The separator is added only if at least one
    // of them holds a path.
    for (int i = 1; i <= n; ++i)
        any = any || !Config.Recent.Slot(i).empty();
    if (!any)
        return;
    FileMenu->addSeparator()->setObjectName(QStringLiteral("recentSeparator"));
    for (int i = 1; i <= n; ++i) {
        const QString path = FromStd(Config.Recent.Slot(i));
        if (path.isEmpty())
            continue;
        QString shown = path;
        // Qt takes a single ampersand as the mark of a shortcut key, so "A&B.hog" has to become
        // "A&&B.hog" to show its name.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The digit is the shortcut key: slot 1 gets 1 and slot 10 gets 0.
        auto* a = FileMenu->addAction(QLatin1Char('&') + QString::number(i % 10) + QLatin1Char(' ') + shown);
        a->setObjectName(QStringLiteral("recentFile%1").arg(i));
        a->setStatusTip(QStringLiteral("Open this file"));
        ConnectCommand(a, [this, i] { OpenRecentFile(i); });
    }
}

void MainWindow::OpenRecentFile(int slot)
{
    // The item knows its slot, so a gap in the list (an empty slot read from zev2.ini) cannot make
    // an item open its neighbour's path.
    const QString path = FromStd(Config.Recent.Slot(slot));
    // The last three letters pick the row, in capitals, so "level.hog" gives "HOG". Here the name
    // chooses the recogniser, whereas OpenDocuments goes by the first bytes.
    const std::string ext = UpperCase(RightStr(ToStd(path), 3));
    struct RecentKind {
        const char* Ext;
        bool (*Recognise)(const std::string&);
        const char* Kind;
        // The type of this member picks the overload that takes a path; the overloads without one
        // show a dialog.
        void (MainWindow::*Open)(const QString&);
    };
    // The extensions differ, so at most one row matches; a path with another extension does
    // nothing.
    static const RecentKind kinds[] = {
        {"HOG", &IsHogFile, "HOG", &MainWindow::OpenHogDocument},
        {"ZEV", &IsZevFile, "ZEV patch", &MainWindow::OpenZevDocument},
        {"POG", &IsPogFile, "POG", &MainWindow::OpenPogDocument},
    };
    for (const RecentKind& k : kinds) {
        if (ext != k.Ext)
            continue;
        // The same plain message as any other open; an entry that no longer opens is forgotten.
        if (RecogniseAs(path, k.Recognise, QString::fromLatin1(k.Kind), true)) {
            (this->*k.Open)(path);
        } else {
            RemoveRecentFile(path);
            RebuildRecentMenu();
        }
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

// Sends the window a close event rather than quitting outright, so a close handler can still
// refuse.
void MainWindow::ExitProgram() { close(); }

} // namespace zev::editor

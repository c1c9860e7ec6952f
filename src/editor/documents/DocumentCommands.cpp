/*
 * Routes the Save and Save As commands of the three document kinds to whichever child window is
 * active. ConnectDocumentCommands wires the actions once; a triggered action finds its window
 * through ActiveDocument and hands it to SaveDocument or SaveDocumentAs, which end in the window's
 * SaveTo. The area's activation signal then keeps the enabling of the actions in step with the
 * active window's kind. What differs between the kinds sits in KindDialogs and SaveCommandNames,
 * so the rest works from the kind alone.
 */
#include "editor/documents/DocumentCommands.h"

#include "core/base/Paths.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <utility>
#include <vector>

namespace zev::editor {

namespace {

// Filter pairs a description with its pattern, split by a bar. DefaultExt goes without the dot,
// since SaveDialogFor puts one in front of it.
struct KindDialog {
    char Kind;
    const char* Title;
    const char* Filter;
    const char* DefaultExt;
    const char* Name;
};
constexpr KindDialog KindDialogs[] = {
    {HogKind, "Save HOG file", "HOG files (*.hog)|*.hog", "hog", "saveHogDlg"},
    {PogKind, "Save POG file", "POG files (*.pog)|*.pog", "pog", "savePogDlg"},
    {ZevKind, "Save ZEV patch file", "ZEV patch files (*.zev)|*.zev", "zev", "saveZevDlg"},
};

// A kind outside the table gets the HOG row, so the reference returned is to a static row in every
// case and callers need no null test.
const KindDialog& DialogOf(char kind)
{
    for (const auto& d : KindDialogs)
        if (d.Kind == kind)
            return d;
    return KindDialogs[0];
}

constexpr char Kinds[] = {HogKind, PogKind, ZevKind};

// A command the host does not have is skipped, so a host may offer just some of them.
void SetEnabled(const DocumentHost& host, char kind, bool enabled)
{
    const SaveCommandTexts names = SaveCommandNames(kind);
    for (const char* name : {names.Save, names.SaveAs})
        if (QAction* a = host.Command(QString::fromLatin1(name)))
            a->setEnabled(enabled);
}

} // namespace

// Whatever is neither PogKind nor ZevKind gives the HOG names, so a caller with no document ('\0')
// must test for that first, as EnableSaveCommands does.
SaveCommandTexts SaveCommandNames(char kind)
{
    switch (kind) {
    case PogKind:
        return {"savePogFile", "savePogFileAs"};
    case ZevKind:
        return {"saveZevFile", "saveZevFileAs"};
    default:
        return {"saveHogFile", "saveHogFileAs"};
    }
}

FileDialog SaveDialogFor(const DocumentWindow& form)
{
    const KindDialog& d = DialogOf(form.DocumentKind());
    FileDialog dialog(QString::fromLatin1(d.Title), QString::fromLatin1(d.Filter), QString::fromLatin1(d.DefaultExt),
                       QString::fromLatin1(d.Name));
    if (form.IsUntitled()) {
        // A name to type over, never a pattern that would be saved as a file called "*".
        dialog.InitialDir = form.Host().GameDir();
        dialog.FileName = form.DocumentPath() + QLatin1Char('.') + dialog.DefaultExt;
    } else {
        // For a read-only document the name changes before its last dot: level.hog is proposed as
        // level-rescued.hog in the same folder.
        const std::string path = form.DocumentPath().toStdString();
        dialog.InitialDir = QString::fromStdString(DirectoryPart(path));
        dialog.FileName = QString::fromStdString(FileNamePart(path));
        // Never the damaged file itself: a name beside it to keep the rescued part in.
        if (form.ReadOnly())
            dialog.FileName = QFileInfo(dialog.FileName).completeBaseName() + QStringLiteral("-rescued.") +
                              QFileInfo(dialog.FileName).suffix();
    }
    return dialog;
}

bool SaveDocumentAs(DocumentWindow& form)
{
    const FileDialog dialog = SaveDialogFor(form);
    const auto chosen = Prompts().SaveFile(dialog);
    if (!chosen)
        return false;
    const QString target = WithDefaultExtension(*chosen, dialog.DefaultExt);
    // SaveTo returns normally when it refuses to write over a main file, so the absence of an
    // error is not enough: a changed document that is still modified counts as not saved.
    return RunGuarded([&] { form.SaveTo(target); }) && !form.IsModified();
}

void SaveDocument(DocumentWindow& form)
{
    if (form.IsUntitled())
        SaveDocumentAs(form);
    else
        RunGuarded([&] { form.SaveTo(form.DocumentPath()); });
}

// Null when no child is active, when it is no document window, or when its kind differs; the
// command then does nothing.
DocumentWindow* ActiveDocument(const DocumentHost& host, char kind)
{
    QMdiArea* area = host.DocumentArea();
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    auto* form = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
    return form && form->DocumentKind() == kind ? form : nullptr;
}

// With no active document the kind is '\0', which matches none of the three, so the commands of
// all kinds end up disabled.
void EnableSaveCommands(const DocumentHost& host, QMdiSubWindow* active)
{
    auto* form = active ? qobject_cast<DocumentWindow*>(active->widget()) : nullptr;
    const char activeKind = form ? form->DocumentKind() : '\0';
    for (char kind : Kinds)
        if (kind != activeKind)
            SetEnabled(host, kind, false);
    if (activeKind)
        SetEnabled(host, activeKind, true);
}

void ConnectDocumentCommands(DocumentHost& host)
{
    for (char kind : Kinds) {
        const SaveCommandTexts names = SaveCommandNames(kind);
        // The host is captured by reference and must outlive the actions; the active document is
        // looked up when the command runs, not here.
        auto save = [&host, kind] {
            if (DocumentWindow* form = ActiveDocument(host, kind))
                SaveDocument(*form);
        };
        auto saveAs = [&host, kind] {
            if (DocumentWindow* form = ActiveDocument(host, kind))
                SaveDocumentAs(*form);
        };
        if (QAction* a = host.Command(QString::fromLatin1(names.Save)))
            ConnectCommand(a, save);
        if (QAction* a = host.Command(QString::fromLatin1(names.SaveAs)))
            ConnectCommand(a, saveAs);
        SetEnabled(host, kind, false);
    }
    // The actions are looked up now: the signal also comes while the host is being torn down.
    std::vector<std::pair<char, QPointer<QAction>>> items;
    for (char kind : Kinds) {
        const SaveCommandTexts names = SaveCommandNames(kind);
        for (const char* name : {names.Save, names.SaveAs})
            if (QAction* a = host.Command(QString::fromLatin1(name)))
                items.emplace_back(kind, a);
    }
    // The area is also the connection's context, so the connection ends with it. A deleted action
    // leaves a null QPointer, which the loop skips.
    if (QMdiArea* area = host.DocumentArea())
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [items](QMdiSubWindow* sub) {
            auto* form = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
            const char activeKind = form ? form->DocumentKind() : '\0';
            for (const auto& [kind, action] : items)
                if (action)
                    action->setEnabled(kind == activeKind);
        });
}

} // namespace zev::editor

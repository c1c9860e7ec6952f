/*
 * Loads a document of replacement bitmaps, takes pasted ones into it and saves it. The host's main
 * PIG list is asked for anew at each load, paste and opening of the manager, and an empty list
 * stands in when there is none. A load that succeeds is followed by a check for bitmaps that
 * cannot be read. A paste becomes a step in the document's history or, failing that, marks the
 * document as changed; the Image Manager is given the same history and the same mark.
 */
#include "editor/documents/PogDocumentWindow.h"

#include "editor/images/BitmapSteps.h"
#include "editor/images/ImageManager.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/hog/DocumentPaste.h"
#include "core/images/PigFile.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Prompts.h"

#include <QToolButton>

namespace zev::editor {

PogDocumentWindow::PogDocumentWindow(DocumentHost& host, const QString& path, QWidget* parent)
    : DocumentWindow(host, PogKind, QStringLiteral("POG Resources:"), "numPogRes",
                    {{"imageManagerButton", "Image Manager|Manage images", ToolIconId::ImageManager}},
                    HelpPogDocument, parent)
{
    setObjectName(QStringLiteral("PogDocumentWindow"));
    Doc.PogBitmaps.reserve(10);
    ConnectCommand(Button(0), [this] { OpenImageManager(); });
    if (path.isEmpty()) {
        ShowDocument();
        return;
    }
    Doc.SetFileName(path.toStdString());
    LoadGuarded([this] {
        // Static, so a reference to it stays good after this call has returned.
        static const TextureList noPig;
        const TextureList* pig = Host().MainPigList();
        return LoadPogDocument(Doc, pig ? *pig : noPig);
    });
    if (!Loaded())
        return;
    // Told once, here, as for the main PIG: the Image Manager marks the rows and never asks again.
    std::vector<const Texture*> damaged;
    try {
        damaged = UnreadableBitmaps(Doc.PogBitmaps, Doc.Source());
    } catch (const Error&) {
        return; // gone since it was read; the manager says so when it reads it
    }
    // With 10 bitmaps of which 2 are damaged, the warning says that the other 8 can be shown and
    // saved.
    if (!damaged.empty())
        Prompts().Warning(
            QString::fromStdString(UnreadableBitmapsText(FileNamePart(Doc.FileName()), damaged, Doc.PogBitmaps.size())) +
            QStringLiteral(". The other %1 can be shown and saved; the damaged ones are marked \"damaged\" in the "
                           "Image Manager.")
                .arg(Doc.PogBitmaps.size() - damaged.size()));
}

void PogDocumentWindow::WriteDocument(const std::string& path) { SavePogDocument(Doc, path, Host().NoPogCompression()); }

QString PogDocumentWindow::ChangedQuestion() const
{
    return QStringLiteral("\r\rPOG resources have changed.\rSave POG file before closing?");
}

bool PogDocumentWindow::PasteAllowed() const { return ResourceClipboard().CanPaste(ClipImages); }

void PogDocumentWindow::PasteResources()
{
    // Any other clipboard content leaves the document as it is, without a step and without a mark.
    if (ResourceClipboard().ClipKind != ClipImages)
        return;
    static const TextureList noPig;
    const TextureList* pig = Host().MainPigList();
    TextureList images = ResourceClipboard().PasteImages();
    // Made before the paste, which moves the images away.
    const QString text = BitmapStepText(QStringLiteral("Paste"), images);
    ListChanges<TextureList> changes;
    PasteDocumentBitmaps(Doc.PogBitmaps, std::move(images), pig ? pig : &noPig, changes);
    // The step gets a way to ask for the document's source, not a copy of it, so it finds the
    // source the document has when it asks.
    if (!PushDone({History(), Host().HistoryLimit()}, text, std::move(changes), TakeInBitmaps([this] { return Doc.Source(); })))
        Doc.MarkModified();
    RefreshCounter();
}

void PogDocumentWindow::OpenImageManager(const std::string& startAt)
{
    static const TextureList noPig;
    const TextureList* pig = Host().MainPigList();
    {
        // The manager gets a pointer to the document's own bitmap list, so nothing has to be
        // copied back when it closes.
        ImageManager form(Host(), DocumentPath(), {&Doc.PogBitmaps, Doc.Source()}, std::nullopt, pig ? *pig : noPig,
                          [this] { Doc.MarkModified(); }, ManagedFile::Document, this);
        form.SetHistory({History(), Host().HistoryLimit()}, [this] { return Doc.Source(); });
        if (!startAt.empty())
            form.StartAt(startAt);
        // Declared after the form, so it ends before the form is destroyed.
        std::optional<ActiveHistory> active;
        if (QUndoGroup* group = Host().Histories())
            active.emplace(*group, History());
        form.exec();
    }
    // The manager worked on the document's own list, so the count shown may no longer fit.
    RefreshCounter();
}

} // namespace zev::editor

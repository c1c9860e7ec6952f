/*
 * Opens a patch document, takes pasted sounds or bitmaps into it and saves it. A new document is
 * shown at once, while an existing file is read under the base window's load guard. A paste is
 * pushed as a step to the document's history or, when no step is kept, marks the document as
 * changed. Pasted sounds go to the document's two lists, one for each rate, and pasted bitmaps to
 * a separate list beside it. The Sound Manager is given the document's sound lists, the same
 * history and a callback that marks the document.
 */
#include "editor/documents/PatchDocumentWindow.h"

#include "core/hog/DocumentPaste.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/images/BitmapSteps.h"
#include "editor/platform/ListChangeCommand.h"
#include "editor/platform/QtText.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/UseInMissionHog.h"
#include "editor/sounds/SoundManager.h"

#include <QToolButton>

namespace zev::editor {

PatchDocumentWindow::PatchDocumentWindow(DocumentHost& host, const QString& path, QWidget* parent)
    : DocumentWindow(host, ZevKind, QStringLiteral("ZEV Patch Resources:"), "numZevRes",
                    {{"soundManagerButton", "Sound Manager|Manage sounds", ToolIconId::SoundManager},
                     {"useInMissionButton", "Use in a mission HOG...|Put these sounds into a mission's HOG file",
                      ToolIconId::SoundManager}}, HelpZevDocument, parent)
{
    setObjectName(QStringLiteral("PatchDocumentWindow"));
    ConnectCommand(Button(0), [this] { OpenSoundManager(); });
    ConnectCommand(Button(1), [this] { UseInMissionHog(); });
    if (path.isEmpty()) {
        ShowDocument();
        return;
    }
    // LoadPatchFile() is handed the document alone, so the file name has to be in it before the
    // load.
    Doc.SetFileName(path.toStdString());
    LoadGuarded([this] {
        LoadPatchFile(Doc);
        return true;
    });
}

void PatchDocumentWindow::WriteDocument(const std::string& path) { SavePatchFile(Doc, path); }

QString PatchDocumentWindow::ChangedQuestion() const
{
    return QStringLiteral("\r\rZEV patch resources have changed.\rSave ZEV patch file before closing?");
}

bool PatchDocumentWindow::PasteAllowed() const { return ResourceClipboard().CanPaste(ClipSounds); }

void PatchDocumentWindow::PasteResources()
{
    const CopiedResources& clip = ResourceClipboard();
    const HistoryTarget history{History(), Host().HistoryLimit()};
    bool kept = false;
    if (clip.ClipKind == ClipImages) {
        // The image list is never written, so what its steps hold never needs reading in.
        TextureList images = clip.PasteImages();
        // The step text is made first, because the paste below moves the images away.
        const QString text = BitmapStepText(QStringLiteral("Paste"), images);
        ListChanges<TextureList> changes;
        PasteDocumentBitmaps(ImageList, std::move(images), nullptr, changes);
        kept = PushDone(history, text, std::move(changes), {});
    } else if (clip.ClipKind == ClipSounds) {
        const auto [sounds11, sounds22] = clip.PasteSounds();
        // The two rates are separate lists and may differ in length, so the text counts full
        // pairs: 3 sounds at one rate and 2 at the other are told as 2.
        const std::size_t n = std::min(sounds11.size(), sounds22.size());
        const QString text =
            StepText(QStringLiteral("Paste"), n, QStringLiteral("sounds"), n ? FromStd(sounds22.front()->Name) : QString());
        ListChanges<SoundRecords> changes;
        PastePatchSounds(Doc, sounds11, sounds22, changes);
        // Pasted sounds hold their samples; the ones they put out lie in the document's file.
        kept = PushDone(history, text, std::move(changes),
                        std::function<void(ListChanges<SoundRecords>&)>([this](ListChanges<SoundRecords>& c) {
                            // The address of the list tells the rate: PatchSounds[1] reads from
                            // Source[1], the other list from Source[2]. A held sound that already
                            // has its samples is left alone.
                            c.ForEachKept([this](const SoundRecords& list, Sound& held) {
                                if (!held.Data)
                                    held.Data = std::move(
                                        Sound::CreateCopy(held, Doc.SoundLists().Source[&list == &Doc.PatchSounds[1] ? 1 : 2])->Data);
                            });
                        }));
    }
    // A paste that left no step would otherwise go unnoticed when the window closes.
    if (!kept)
        Doc.MarkModified();
    RefreshCounter();
}

void PatchDocumentWindow::UseInMissionHog()
{
    // The prefix picks the free function; the bare name would find this member, which takes no
    // arguments.
    if (editor::UseInMissionHog(Host(), Doc))
        Prompts().Information(QStringLiteral("The mission's sound files now hold the %1 sounds of this patch.").arg(Doc.PatchSounds[2].size()));
}

void PatchDocumentWindow::OpenSoundManager(const std::string& startAt)
{
    RunManager([this, startAt] {
        SoundManagerFiles set;
        set.Sounds = Doc.SoundLists();
        // Both rates, at 1 and 2, lie in this document's file; place 0 has no path.
        set.Paths = {QString(), DocumentPath(), DocumentPath()};
        set.PatchMode = true;
        std::unique_ptr<SoundManager> manager;
        {
            // The hourglass covers the building of the manager only and is gone before the window
            // runs.
            Hourglass wait;
            manager = std::make_unique<SoundManager>(Host(), std::move(set), [this] { Doc.MarkModified(); }, this);
        }
        // The source is asked for at each call, so it follows the document as it is at that time.
        manager->SetHistory({History(), Host().HistoryLimit()},
                            [this](int rate) { return Doc.SoundLists().Source[static_cast<std::size_t>(rate)]; });
        // Declared out here so that it lasts until exec() has returned. A host without an undo
        // group goes without it.
        std::optional<ActiveHistory> active;
        if (QUndoGroup* group = Host().Histories())
            active.emplace(*group, History());
        if (!startAt.empty())
            manager->StartAt(startAt);
        manager->exec();
    });
}

} // namespace zev::editor

/*
 * Loads a HOG archive or rescues the readable part of a damaged one, opens the managers and
 * dialogs that work on it, and writes it back together with its mission file. These share Doc,
 * which holds the archive and the mission in memory; its SourcePath goes along wherever entry data
 * is read. Most changes are gathered in a HogArchiveEdit and pushed as one undo step, and the
 * document is marked by hand only when the push answers false. Closing asks about the archive
 * first and then about the mission.
 */
#include "editor/documents/HogDocumentWindow.h"

#include "addons/DxaArchive.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogEditing.h"
#include "core/hog/LevelPogs.h"
#include "core/shell/ResourceClipboard.h"
#include "core/tables/RobotCopy.h"
#include "core/tables/TableChecks.h"
#include "editor/documents/DocumentCommands.h"
#include "core/base/FileIo.h"
#include "editor/platform/HogEditCommand.h"
#include "editor/hog/HogManager.h"
#include "core/mission/MissionCheck.h"
#include "editor/hog/MissionChangesDialog.h"
#include "editor/hog/MissionCheckDialog.h"
#include "editor/music/MusicManager.h"
#include "editor/music/MusicPackMaker.h"
#include "editor/platform/UseInMissionHog.h"
#include "core/base/Recognisers.h"
#include "core/sounds/PatchFile.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"
#include "editor/tables/GameTablesWindow.h"

#include <QFileInfo>
#include <QUndoStack>
#include <QToolButton>

#include <optional>

namespace zev::editor {

HogDocumentWindow::HogDocumentWindow(DocumentHost& host, const QString& path, QWidget* parent)
    : DocumentWindow(host, HogKind, QStringLiteral("HOG Resources:"), "numHogRes",
                    {{"hogManagerButton", "HOG Manager|Manage HOG Resources", ToolIconId::HogManager},
                     {"musicManagerButton", "Music Manager|Manage Music", ToolIconId::MusicManager},
                     {"checkMissionButton", "Check mission|Check the mission as the game loads it",
                      ToolIconId::CheckMission},
                     {"gameTablesButton", "Game Tables|The robots a level's HXM file replaces", ToolIconId::ImageManager},
                     {"missionChangesButton", "What this mission changes|What the mission changes against the game",
                      ToolIconId::MissionChanges},
                     {"exportAddonButton", "Export as add-on...|Every entry of this HOG in a .dxa add-on for the source ports",
                      ToolIconId::HogManager},
                     {"levelPicturesButton",
                      "Import pictures for every level...|Pictures replacing bitmaps of the main PIG, matched to the "
                      "palette of each level, as each level's POG",
                      ToolIconId::ImageManager}},
                    HelpHogDocument, parent)
{
    setObjectName(QStringLiteral("HogDocumentWindow"));
    Doc.Archive.Entries.reserve(10);
    Doc.Archive.Songs.reserve(10);
    // The indexes follow the order of the button list given to the base constructor, so a button
    // put in the middle of that list shifts the later ones: Game Tables is 3 and the mission
    // changes are 4.
    ConnectCommand(Button(0), [this] { OpenHogManager(); });
    ConnectCommand(Button(1), [this] { OpenMusicManager(); });
    ConnectCommand(Button(2), [this] { CheckMission(); });
    ConnectCommand(Button(4), [this] { ShowMissionChanges(); });
    ConnectCommand(Button(3), [this] { OpenLevelTables(); });
    ConnectCommand(Button(5), [this] { ExportAsAddon(); });
    ConnectCommand(Button(6), [this] { ImportPicturesForEveryLevel(); });
    // The first refresh belongs here and not in the base constructor, because the counter and
    // title come from virtual methods that reach this class only once the base is built.
    if (path.isEmpty()) {
        ShowDocument();
        return;
    }
    // The name must be set before loading: the rescue reads the file by it, and LoadGuarded adds
    // it to the recent list on success.
    Doc.SetFileName(path.toStdString());
    LoadGuarded([this] { return LoadOrRescue(); });
}

// Only a FormatError leads to the rescue; other errors go straight to LoadGuarded's error box.
// Answering false, as when the user declines, makes LoadGuarded mark the load as failed without a
// further message from here.
bool HogDocumentWindow::LoadOrRescue()
{
    try {
        return LoadHogDocument(Doc);
    } catch (const FormatError&) {
        HogReading readable = ReadReadableHogEntries(Doc.FileName());
        const std::size_t count = readable.Archive.Entries.size();
        if (count == 0 || readable.Fault.empty())
            throw; // nothing to rescue: the failure is told as it is
        const QString file = QFileInfo(DocumentPath()).fileName();
        QString fault = QString::fromStdString(readable.Fault);
        // The question already names the file, so a fault that starts with the name loses it: for
        // a.hog the prefix "a.hog: " is 5 + 2 = 7 characters.
        if (fault.startsWith(file + QStringLiteral(": ")))
            fault.remove(0, file.size() + 2);
        const QString question =
            QStringLiteral("%1 is damaged: %2.\r\rOpen the %3? The file opens read-only: Save HOG File As keeps them in "
                           "another file, and the damaged file is never written over.")
                .arg(file, fault,
                     count == 1 ? QStringLiteral("readable entry") : QStringLiteral("%1 readable entries").arg(count));
        if (Prompts().Message(MessageKind::Confirmation, question, PromptButtons::YesNo) != PromptAnswer::Yes)
            return false;
        // The entries are moved into Doc, so readable's archive must not be used after this; the
        // count for the question was taken before.
        LoadReadableHogDocument(Doc, std::move(readable.Archive));
        return true;
    }
}

// Called from SaveTo, which marks the history clean only after this returns. An error from either
// write therefore leaves unsaved steps counted as unsaved, and if the archive fails the mission
// file is not written.
void HogDocumentWindow::WriteDocument(const std::string& path)
{
    SaveHogDocument(path, Doc);
    // The mission file belongs to the archive: saving one saves both, so the levels the mission
    // lists are the ones the archive holds.
    if (Doc.MissionNeedsSaving() && !Doc.MissionTarget().empty())
        SaveMissionOfDocument(Doc);
}

// Only reads the document: it makes no undo step and leaves the modified state as it was.
void HogDocumentWindow::ExportAsAddon()
{
    if (Doc.Archive.Entries.empty()) {
        Prompts().Information(QStringLiteral("The HOG file has no entries to export."));
        return;
    }
    const QFileInfo info(DocumentPath());
    FileDialog dialog(QStringLiteral("Export as add-on"), QStringLiteral("Add-on archives (*.dxa)|*.dxa"), QStringLiteral("dxa"),
                      QStringLiteral("exportAddonDlg"));
    // An untitled document has neither folder nor file name to propose, hence the fallbacks; a
    // saved base.hog proposes base.dxa beside it.
    dialog.InitialDir = IsUntitled() ? Host().StartFolder(FolderKind::Entries) : info.absolutePath();
    dialog.FileName = IsUntitled() ? QStringLiteral("mission.dxa") : info.completeBaseName() + QStringLiteral(".dxa");
    const std::optional<QString> chosen = Prompts().SaveFile(dialog);
    if (!chosen)
        return;
    const QString target = WithDefaultExtension(*chosen, QStringLiteral("dxa"));
    // The entries as they stand in the window, changes not yet saved included.
    std::size_t count = 0;
    {
        // The data of all entries is gathered before WriteDxa runs, so an entry that cannot be
        // read stops the export before the target is touched. The scope ends the hourglass before
        // the message box opens.
        Hourglass wait;
        std::vector<addons::DxaMember> members;
        members.reserve(Doc.Archive.Entries.size());
        for (const auto& e : Doc.Archive.Entries)
            members.push_back({e->Name, HogEntryData(*e, Doc.Archive.Songs, Doc.SourcePath())});
        count = members.size();
        addons::WriteDxa(target.toStdString(), members);
    }
    Prompts().Information(QStringLiteral("%1 entries written to %2.").arg(count).arg(target));
}

// Needs the main PIG, whose bitmaps the pictures replace, and at least one level in the mission;
// both are tested before the user is asked for files.
void HogDocumentWindow::ImportPicturesForEveryLevel()
{
    const TextureList* pig = Host().MainPigList();
    if (pig == nullptr) {
        Prompts().Error(QStringLiteral("Load the main PIG file first: the pictures replace its bitmaps."));
        return;
    }
    if (Doc.Mission.Levels.empty()) {
        Prompts().Information(QStringLiteral("The mission names no levels: add levels to the HOG file first."));
        return;
    }
    FileDialog open(QStringLiteral("Import pictures for every level"),
                    QStringLiteral("All Images|*.bmp;*.gif;*.pcx;*.tga;*.png|BMP Images|*.bmp|GIF Images|*.gif|"
                                   "PCX Images|*.pcx|TGA Images|*.tga|PNG Images|*.png"),
                    {}, QStringLiteral("levelPicturesDlg"));
    open.Options = OpenDialogOptions;
    open.InitialDir = Host().StartFolder(FolderKind::Pictures);
    const std::optional<QStringList> chosen = Prompts().OpenFiles(open);
    if (!chosen || chosen->isEmpty())
        return;
    // The first picture stands for the folder of the whole choice; front() is valid because an
    // empty list has returned above.
    Host().RememberFolder(FolderKind::Pictures, chosen->front());
    std::vector<std::string> pictures;
    for (const QString& p : *chosen)
        pictures.push_back(p.toStdString());
    RunGuarded([&] {
        std::vector<LevelPog> made;
        {
            Hourglass wait;
            // The main HOG becomes a second palette source only when it is found and is not this
            // document's own file, which is already the first source. Otherwise its pointer stays
            // null.
            const std::string mainHogPath = FindMainGameFiles(Host().GameDir().toStdString()).Hog;
            std::optional<HogArchive> mainHog;
            if (!mainHogPath.empty() && mainHogPath != Doc.SourcePath())
                mainHog = ReadHogArchive(mainHogPath);
            // Holds pointers to Doc.Archive and mainHog, so both must stay in place until the POGs
            // are made.
            const PaletteSources sources{&Doc.Archive, Doc.SourcePath(), mainHog ? &*mainHog : nullptr, mainHogPath};
            made = MakePogsForEveryLevel(Doc.Archive, sources, Doc.Mission.Levels, *pig, pictures, Host().ImportMatching(),
                                         Host().NoPogCompression());
        }
        // The edit starts once all POGs are made, so an error while making them adds no step. One
        // edit takes the whole import, so a single undo takes it back: two POGs with three names
        // each are six PutData calls in one step.
        HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
        for (const LevelPog& pog : made)
            for (const std::string& name : pog.PogNames)
                edit.PutData(name, pog.File);
        // A pushed step makes the history unclean and thereby the document modified. When nothing
        // was pushed, no step shows the change, so the document itself has to be marked.
        if (!PushHogEdit(EditHistory(), QStringLiteral("Import pictures for every level"), std::move(edit),
                         [this] { return Doc.SourcePath(); }))
            Doc.MarkModified();
        RefreshCounter();
        // One line for each POG made: its palette, its number of bitmaps and the names it was
        // stored under, joined by commas where levels share it.
        QString text = QStringLiteral("Each level's POG holds the pictures matched to its palette:");
        for (const LevelPog& pog : made) {
            QStringList pogs;
            for (const std::string& name : pog.PogNames)
                pogs << QString::fromStdString(name);
            text += QStringLiteral("\r%1: %2 for %3").arg(QString::fromStdString(pog.Palette),
                                                         QString::fromStdString(CountText(pog.Bitmaps, "bitmap", "bitmaps")),
                                                         pogs.join(QStringLiteral(", ")));
        }
        Prompts().Information(text);
    });
}

// Appended directly to the document's path, hence the two leading line breaks.
QString HogDocumentWindow::ChangedQuestion() const
{
    return QStringLiteral("\r\rHOG resources have changed.\rSave HOG file before closing?");
}

// Replaces the base question because two files may need saving. False keeps the window open; it is
// returned on Cancel and when a save that was asked for did not succeed.
bool HogDocumentWindow::MayClose()
{
    bool askMission = true;
    // Changed by the steps of its history as well as by what is marked in the document.
    if (IsModified()) {
        const PromptAnswer answer = Prompts().Confirm(DocumentPath() + ChangedQuestion());
        if (answer == PromptAnswer::Cancel)
            return false;
        if (answer == PromptAnswer::No) {
            // The mission's changes go with the archive's.
            Doc.Mission.MissionModified = false;
            askMission = false;
        } else {
            // A rescued document has to go through Save As, since SaveTo throws when given the
            // damaged file's own path.
            if (IsUntitled() || Doc.ReadOnly())
                SaveDocumentAs(*this);
            else
                RunGuarded([this] { SaveTo(DocumentPath()); });
            // A cancelled Save As, a failed write and a refused main file all end here with the
            // document still modified; closing now would lose the changes.
            if (IsModified())
                return false;
        }
    }
    // Reached with an unmodified archive or after a successful save. The second question is left
    // out when the mission has nothing to save, has no file to go to, or was dropped with the
    // archive's changes.
    if (!askMission || !Doc.MissionNeedsSaving() || Doc.MissionTarget().empty())
        return true;
    const QString question = QString::fromStdString(Doc.MissionTarget()) +
                             QStringLiteral("\r\rMission info has changed.\rSave MSN file before closing?");
    switch (Prompts().Confirm(question)) {
    case PromptAnswer::Yes:
        // A failed write answers false, so the window stays open with the mission's changes.
        return RunGuarded([this] { SaveMissionOfDocument(Doc); });
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

bool HogDocumentWindow::PasteAllowed() const { return ResourceClipboard().CanPaste(ClipMusic); }

void HogDocumentWindow::PasteResources()
{
    // The menu and Ctrl+V test PasteAllowed beforehand, but PasteResources can also be called
    // directly, so the clipboard's kind is tested again.
    if (ResourceClipboard().ClipKind != ClipMusic)
        return;
    SongCopies copies = ResourceClipboard().PasteSongs();
    // Counted before the copies are moved into the edit; the number goes into the name of the undo
    // step.
    const std::size_t count = copies.size();
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    for (auto& copy : copies)
        edit.PasteSong(std::move(copy));
    if (!PushHogEdit(EditHistory(), QStringLiteral("Paste ") + FromStd(CountText(count, "song", "songs")), std::move(edit),
                     [this] { return Doc.SourcePath(); }))
        Doc.MarkModified();
    RefreshCounter();
}

// Built anew on each call, so a changed history limit in the host applies from the next edit on.
HistoryTarget HogDocumentWindow::EditHistory() const { return {History(), Host().HistoryLimit()}; }

// Clearing a QUndoStack also returns it to the clean state, so from then on only the mark on the
// document tells that there is something to save.
void HogDocumentWindow::ChangedOutsideHistory()
{
    // The history's steps hold entries and songs by their places, which such a change may move.
    if (History())
        History()->clear();
    Doc.MarkModified();
}

void HogDocumentWindow::OpenHogManager() { OpenHogManagerAt({}); }

// An empty name opens the manager without a starting entry; CheckMission passes the entry of the
// finding the user chose.
void HogDocumentWindow::OpenHogManagerAt(const std::string& entryName)
{
    RunManager([this, entryName] {
        // Held by pointer so that the hourglass covers only the construction: the manager outlives
        // the inner scope and runs after the wait cursor has gone.
        std::unique_ptr<HogManager> manager;
        {
            Hourglass wait;
            manager = std::make_unique<HogManager>(Host(), Doc.SourcePath(), DocumentPath(), Doc.Archive,
                                                    [this] { Doc.MarkModified(); }, HogManagerTarget::Document(&Doc.Mission, PackageItems()), this);
        }
        manager->SetHistory(EditHistory(), [this] { return Doc.SourcePath(); });
        if (!entryName.empty())
            manager->StartAt(entryName);
        // Can only be made when the host has a history group. It is declared outside the test so
        // that it lasts until the manager has closed.
        std::optional<ActiveHistory> active;
        if (Host().Histories())
            active.emplace(*Host().Histories(), History());
        manager->exec();
    });
}

// The items point into Doc and their callbacks capture this window, so they must not be used after
// it is gone.
MissionPackageItems HogDocumentWindow::PackageItems()
{
    MissionPackageItems items;
    items.Archive = &Doc.Archive;
    items.ArchivePath = Doc.SourcePath();
    items.UseSounds = [this](QWidget*) { UseSoundsOfPatch(); };
    items.MakeMusicPack = [this](QWidget* parent) {
        const QString name = IsUntitled() ? QStringLiteral("this HOG file") : QFileInfo(DocumentPath()).fileName();
        if (MakeMusicPackOf(Host(), Doc.Archive, Doc.SourcePath(), name, parent, EditHistory(),
                            [this] { return Doc.SourcePath(); })) {
            // MakeMusicPackOf was given the history itself, so marking by hand is left for a
            // window that has none.
            if (!History())
                Doc.MarkModified();
            RefreshCounter();
        }
    };
    items.ExportAddon = [this](QWidget*) { ExportAsAddon(); };
    return items;
}

// Loads the chosen patch into a local document that ends with this call; what stays is the edit
// made from it.
void HogDocumentWindow::UseSoundsOfPatch()
{
    FileDialog dialog(QStringLiteral("Sounds from a patch"), QStringLiteral("ZEV patch files (*.zev)|*.zev"), QStringLiteral("zev"),
                      QStringLiteral("missionPatchDlg"));
    dialog.Options = OpenDialogOptions;
    dialog.InitialDir = Host().StartFolder(FolderKind::Sounds);
    dialog.Hint = QStringLiteral("The patch whose sounds this mission's own descent2.s11 and descent2.s22 hold");
    const std::optional<QString> chosen = Prompts().OpenFile(dialog);
    if (!chosen)
        return;
    Host().RememberFolder(FolderKind::Sounds, *chosen);
    // Tested before loading, so a wrong file is told by name. The folder is remembered even then,
    // and the next dialog opens there.
    if (!IsZevFile(chosen->toStdString())) {
        Prompts().Error(*chosen + QStringLiteral(" is not a ZEV patch file."));
        return;
    }
    PatchDocument patch;
    patch.SetFileName(chosen->toStdString());
    {
        Hourglass wait;
        LoadPatchFile(patch);
    }
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    // An untitled document passes an empty path, because DocumentPath would give the word shown in
    // the caption and not a file. When the answer is false the edit is dropped: no step is pushed
    // and the counter stays.
    if (PutSoundsIntoArchive(Host(), patch, Doc.Archive, IsUntitled() ? QString() : DocumentPath(), &edit)) {
        if (!PushHogEdit(EditHistory(), QStringLiteral("Sounds from ") + QFileInfo(*chosen).fileName(), std::move(edit),
                         [this] { return Doc.SourcePath(); }))
            Doc.MarkModified();
        RefreshCounter();
    }
}

// A mission without a target still needs a path for the check, so one is derived from the mission
// with untitled.hog as the archive's name.
std::string HogDocumentWindow::MissionCheckPath() const
{
    const std::string target = Doc.MissionTarget();
    return target.empty() ? NewMissionFileName(Doc.Mission, "untitled.hog") : target;
}

// The file's own text is used only when the mission has a file name, has no unsaved changes and
// the file exists. In other cases the text is made from the mission in memory, so unsaved changes
// are checked too.
std::string HogDocumentWindow::MissionCheckText() const
{
    if (!Doc.Mission.MsnFileName.empty() && !Doc.Mission.MissionModified && IsRegularFile(Doc.Mission.MsnFileName)) {
        const Bytes bytes = ReadWholeFile(Doc.Mission.MsnFileName);
        return std::string(bytes.begin(), bytes.end());
    }
    return MissionText(Doc.Mission);
}

void HogDocumentWindow::ShowMissionChanges()
{
    // The comparison is given paths and no archive, so changes still in the window would be
    // missing from its result.
    if (IsUntitled() || IsModified()) {
        Prompts().Error(QStringLiteral("Save the HOG file first: what the mission changes is read from the file."));
        return;
    }
    RunGuarded([this] {
        MissionDiffInput input;
        input.MissionHog = Doc.SourcePath();
        input.GameDir = Host().GameDir().toStdString();
        input.StockHog = FindMainGameFiles(input.GameDir).Hog;
        // Declared outside the inner scope so that the dialog can be built under the hourglass and
        // shown after it.
        std::unique_ptr<MissionChangesDialog> dialog;
        {
            Hourglass wait;
            dialog = std::make_unique<MissionChangesDialog>(input, this);
        }
        dialog->exec();
    });
}

void HogDocumentWindow::CheckMission()
{
    RunGuarded([this] {
        MissionCheckInput input;
        input.MissionPath = MissionCheckPath();
        input.HogPath = Doc.SourcePath();
        input.GameDir = Host().GameDir().toStdString();
        // Outlives the dialog's scope, so the choice is still there when the dialog has been
        // destroyed.
        std::optional<MissionFinding> chosen;
        {
            // The callback is passed to the dialog's constructor, before the dialog has an address
            // to capture. The pointer is filled in before exec, so it is set by the time the user
            // can choose a finding.
            MissionCheckDialog* shown = nullptr;
            MissionCheckDialog dialog(input, MissionCheckText(), Doc.Archive, [&](const MissionFinding& f) {
                // A finding that concerns no entry has nothing to open, so the check stays on
                // screen.
                if (f.Entry.empty())
                    return;
                chosen = f;
                // The HOG Manager edits the archive, which the check must not see change: it
                // opens once the check's window has gone.
                shown->accept();
            });
            shown = &dialog;
            dialog.exec();
        }
        if (chosen)
            OpenHogManagerAt(chosen->Entry);
    });
}

void HogDocumentWindow::OpenMusicManager()
{
    RunManager([this] {
        // Changes reported through this callback clear the history, unlike the HOG Manager's
        // callback, which just marks the document. Edits the manager pushes to the history it gets
        // below stay undoable.
        MusicManager manager(Host(), Doc.SourcePath(), DocumentPath(), Doc.Archive, [this] { ChangedOutsideHistory(); },
                           ManagedFile::Document, this);
        manager.SetHistory({History(), Host().HistoryLimit()}, [this] { return Doc.SourcePath(); });
        std::optional<ActiveHistory> active;
        if (QUndoGroup* group = Host().Histories())
            active.emplace(*group, History());
        manager.exec();
    });
}

namespace {

bool IsHxmName(const std::string& name)
{
    return name.size() > 4 && (name.compare(name.size() - 4, 4, ".hxm") == 0 || name.compare(name.size() - 4, 4, ".HXM") == 0);
}

} // namespace

// An existing HXM entry wins, the first in archive order. Without one the name comes from the
// first level, so that level01.rl2 gives level01.hxm; the entry need not exist yet. Empty when the
// archive has neither.
std::string HogDocumentWindow::LevelHxmName() const
{
    for (const auto& e : Doc.Archive.Entries)
        if (IsHxmName(e->Name))
            return e->Name;
    for (const auto& e : Doc.Archive.Entries)
        if (IsLevelFileName(e->Name)) {
            const auto dot = e->Name.rfind('.');
            return e->Name.substr(0, dot) + ".hxm";
        }
    return {};
}

// An empty entry name means the first HXM file of the archive. A name that is given must match an
// entry exactly, or the message about a missing HXM file appears.
void HogDocumentWindow::OpenLevelTables(const QString& entry)
{
    std::string name = ToStd(entry);
    if (name.empty())
        for (const auto& e : Doc.Archive.Entries)
            if (IsHxmName(e->Name)) {
                name = e->Name;
                break;
            }
    const HogEntry* found = nullptr;
    // The loop runs to the end, so of several entries with the same name the last one is opened.
    for (const auto& e : Doc.Archive.Entries)
        if (e->Name == name)
            found = e.get();
    if (!found) {
        Prompts().Information(QStringLiteral("This HOG file holds no HXM file."));
        return;
    }
    RunManager([&] {
        TableFile hxm = ReadTableFile(HogEntryData(*found, Doc.Archive.Songs, Doc.SourcePath()), name);
        // The name alone does not settle the kind: the data is read first, and tables of another
        // kind are turned away here.
        if (hxm.Kind != TableFileKind::Hxm)
            ThrowFormat(name, "not an HXM file");
        GameTablesSetup setup;
        setup.Title = QStringLiteral("Game Tables - ") + FromStd(name);
        setup.Base = Host().MainTables();
        setup.Pig = Host().MainPigFile();
        setup.SaveCaption = QStringLiteral("Save into &Document");
        // The window edits hxm in place and this callback encodes that same object, so hxm is
        // declared before the window and outlives it. The entry is addressed by name and not
        // through found, because a save may replace it.
        setup.Save = [this, &hxm, name] {
            RunGuarded([&] {
                TableCheckContext c;
                c.Base = Host().MainTables();
                const auto findings = CheckTableFile(hxm, c);
                // Only errors stop the save, and the message lists just those; other findings do
                // not hold it back. The window stays open, so the user can correct the tables and
                // save again.
                if (HasErrors(findings)) {
                    QString text = QStringLiteral("The HXM file was not saved:");
                    for (const auto& f : findings)
                        if (f.Error)
                            text += QStringLiteral("\r") + FromStd(f.Line());
                    Prompts().Error(text);
                    return;
                }
                // Each save is a step of its own, so saving twice from the same window takes two
                // undos to get back to the first state.
                HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
                edit.PutData(name, EncodeTableFile(hxm));
                if (!PushHogEdit(EditHistory(), QStringLiteral("Save ") + FromStd(name) + QStringLiteral(" into document"),
                                 std::move(edit), [this] { return Doc.SourcePath(); }))
                    Doc.MarkModified();
                RefreshCounter();
            });
        };
        GameTablesWindow window(Host(), hxm, std::move(setup), this);
        window.exec();
    });
}

// False means there is no HXM file and no level to name one after. Reading and encoding errors are
// not caught here and reach the caller.
bool HogDocumentWindow::CopyRobotIntoLevel(const TableFile& ham, std::size_t robot)
{
    const std::string name = LevelHxmName();
    if (name.empty())
        return false;
    // Starts from an empty HXM, which the loop replaces with the stored one where the entry
    // exists. The first robot copied into a level without an HXM file thus creates that file, and
    // later ones add to it.
    TableFile hxm = MakeTableFile(TableFileKind::Hxm, 1);
    for (const auto& e : Doc.Archive.Entries)
        if (e->Name == name)
            hxm = ReadTableFile(HogEntryData(*e, Doc.Archive.Songs, Doc.SourcePath()), name);
    CopyRobotIntoHxm(hxm, ham, robot);
    // The robot has been copied into the local tables by now, so an error up to this point leaves
    // the document without a new step.
    HogArchiveEdit edit(Doc.Archive, &Doc.Mission);
    edit.PutData(name, EncodeTableFile(hxm));
    if (!PushHogEdit(EditHistory(), QStringLiteral("Copy robot %1 into ").arg(robot) + FromStd(name), std::move(edit),
                     [this] { return Doc.SourcePath(); }))
        Doc.MarkModified();
    RefreshCounter();
    return true;
}

} // namespace zev::editor

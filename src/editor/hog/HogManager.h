#pragma once
// The HOG Manager: every entry of one archive (the main HOG or a HOG document) in a list with the
// columns Type, Name, Size and Rep, sorted by type and name until the user clicks another header;
// saves entries to files, adds or replaces entries from files (several at once, or dropped on the
// list) and, on documents only, deletes, renames and reorders them. A filter field narrows the
// list by name. Each change is a step of the archive's history when it has one (else it raises the
// owner's changed flag), and the list follows the history's undo and redo; the archive file is
// written by its owner.
#include "core/hog/HogArchive.h"
#include "core/hog/HogArchiveEdit.h"
#include "editor/hog/HogPreview.h"
#include "editor/hog/MissionDetailsDialog.h"
#include "core/hog/MissionFile.h"
#include "editor/platform/DocumentHost.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zev::editor {

class HogPreview;

// What the HOG Manager edits: the main HOG, or a document with its mission, whose level list
// follows added and deleted levels.
struct HogManagerTarget {
    ManagedFile File = ManagedFile::Main;
    MissionFile* Mission = nullptr;
    // What the mission details offer for the sounds and music (a document's only).
    MissionPackageItems Package;
    static HogManagerTarget MainHog() { return {}; }
    static HogManagerTarget Document(MissionFile* mission, MissionPackageItems package = {})
    {
        return {ManagedFile::Document, mission, std::move(package)};
    }
};

class HogManager : public QDialog {
    Q_OBJECT
public:
    // `archivePath`: the file the entries' data is read from (empty for a document without one);
    // `captionPath`: the path the caption shows; `markChanged`: raises the owner's changed flag.
    HogManager(DocumentHost& host, std::string archivePath, const QString& captionPath, HogArchive& archive,
                std::function<void()> markChanged, HogManagerTarget target, QWidget* owner = nullptr);

    // Where the changes go as steps, and the file the entries are read from when the archive is
    // written anew; the window's Edit menu gets the host's Undo and Redo.
    void SetHistory(HistoryTarget history, std::function<std::string()> sourcePath);

    void FillList();
    // The entry to select once the window shows (the mission check's finding); nothing when absent.
    void StartAt(std::string entryName);
    // Selects only the entry of that name (shown even when the filter hid it); false when there is none.
    bool SelectEntry(const std::string& entryName);
    void ShowSelection();
    void ExportSelected();
    // The selected rows as files in `folder`, as Save writes them (the entries' own bytes); answers the files written (a drag out of the list).
    std::vector<std::string> WriteSelectedInto(const std::string& folder);
    // "Export all...": every entry, as the window holds it now, as a file into a chosen folder.
    void ExportAll();
    void AddChosenFiles();
    void DeleteSelected();
    void EditMissionDetails();
    // "Edit text...": the selected TXB or text entry in the text editor; OK makes it a replacement.
    void EditSelectedText();
    // "Revert to saved": the selected entries' replacements dropped, their data the archive's on disk again.
    void RevertSelected();
    // "Rename...": the Name of the current entry edited in place (documents only).
    void RenameCurrent();
    // Renames the entry (with a level's own files); a name that cannot be one is refused with the
    // reason. False when refused or unchanged.
    bool RenameEntry(const HogEntry* entry, const QString& newName);
    // "Move up" / "Move down": the selected entries one place in the archive's order, which the
    // list then shows (a click on a column's header sorts it again).
    void MoveSelected(int by);
    // The selected entries dragged in the list and dropped before `before` (nullptr: the end).
    void MoveSelectedBefore(const HogEntry* before);
    // The entries of the archive as the file on disk holds them.
    const HogEntryList& SavedEntries();
    // Shows or hides the preview of the current entry (remembered while the program runs).
    void SetPreviewShown(bool shown);
    // Adds or replaces an entry from each file, as Add/Replace does with the files chosen.
    void AddFiles(const QStringList& paths);

    // The entry of the current row (nullptr when the list is empty), and its rows in list order.
    const HogEntry* CurrentEntry() const;
    std::vector<const HogEntry*> SelectedEntries() const;
    // The entries in the order the list shows them.
    std::vector<const HogEntry*> ListedEntries() const;

    std::int32_t SelCount = 0;
    std::size_t LevelCount = 0;

signals:
    // The current row moved to another entry (nullptr: none); what a preview follows.
    void CurrentEntryChanged(const zev::HogEntry* entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    HogEntry* EntryOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* AddItem(HogEntry* entry);
    void ShowItem(QTreeWidgetItem* item) const;
    void ApplyFilter();
    void FitColumns();
    void SetDeleteEnabled(bool enabled);
    void SelectOnly(const std::vector<QTreeWidgetItem*>& items);
    QTreeWidgetItem* FirstVisible() const;
    bool AfterCommand();
    void FollowCurrent(const HogEntry* entry);
    // Runs `change` on a new edit of the archive and keeps it as a step named `text`; a change that
    // fails halfway is taken back before the error goes on. False when nothing changed.
    bool Apply(const QString& text, const std::function<void(HogArchiveEdit&)>& change);
    // The list anew after an undo or redo, with the same entries selected where they still are.
    void ShowHistoryChange();
    void SelectEntries(const std::vector<const HogEntry*>& entries);
    // "name" for one entry, "N resources" for more.
    static QString StepObject(const std::vector<const HogEntry*>& entries);
    std::size_t IndexOf(const HogEntry* entry) const;
    // The palette of the level a POG entry belongs to, from this archive or the main HOG.
    PogPalette PaletteOfPog(const HogEntry& pog);

    DocumentHost& Host;
    std::string ArchivePath;
    HogArchive& Archive;
    std::function<void()> MarkChanged;
    bool IsDocument;
    MissionFile* Mission;
    MissionPackageItems Package;
    std::string StartEntry;
    HistoryTarget History;
    std::function<std::string()> HistorySource;
    bool Applying = false;
    // The list shows the archive's own order (after a move) rather than sorted by a column.
    bool FileOrder = false;
    QTreeWidgetItem* RenamingItem = nullptr;

    QPushButton* missionButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* exportAllButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* editTextButton = nullptr;
    QPushButton* previewButton = nullptr;
    HogPreview* Preview = nullptr;
    // What the window grows by when the preview is shown: the room it had when last hidden.
    int PaneWidth = 0;
    QAction* editTextItem = nullptr; // menu "&Edit"
    QAction* revertItem = nullptr;
    QAction* revertPopupItem = nullptr;
    std::optional<HogArchive> Saved;
    // The main HOG's directory, read when a POG entry's palette is first looked for there.
    std::optional<HogArchive> MainHogForPalettes;
    std::string MainHogPath;
    QAction* editTextPopupItem = nullptr; // pop-up menu
    QLineEdit* filterEdit = nullptr;
    QTreeWidget* entryList = nullptr;
    QAction* deleteItem = nullptr; // menu "&Edit"
    QAction* deletePopupItem = nullptr; // pop-up menu
    QMenu* editMenu = nullptr;
    QAction* renameItem = nullptr;
    QAction* renamePopupItem = nullptr;
    QAction* moveUpItem = nullptr;
    QAction* moveDownItem = nullptr;
};

} // namespace zev::editor

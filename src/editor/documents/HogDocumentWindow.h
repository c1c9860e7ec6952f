#pragma once
// The HOG document window: the user's own archive (levels, songs, anything) with the mission
// file beside it. Its bar opens the HOG Manager and the Music Manager on the document, and checks
// the mission as the game loads it.
#include "core/hog/HogDocument.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/hog/MissionDetailsDialog.h"

namespace zev::editor {

class HogDocumentWindow : public DocumentWindow {
    Q_OBJECT
public:
    // A new, untitled document when `path` is empty; otherwise the archive and its mission file.
    HogDocumentWindow(DocumentHost& host, const QString& path, QWidget* parent = nullptr);

    const DocumentState& State() const override { return Doc; }
    HogDocument& Document() { return Doc; }

    // After the HOG question, the mission question (No to the first drops the mission's changes).
    bool MayClose() override;
    void PasteResources() override;
    bool PasteAllowed() const override;
    bool ReadOnly() const override { return Doc.ReadOnly(); }

    void OpenHogManager();
    void OpenMusicManager();
    // The Game Tables window on a level's robot file: the entry named `entry`, or the first HXM
    // entry. Its Save puts the file back into the document.
    void OpenLevelTables(const QString& entry = {});
    // The robot file the robots of the main file are copied into: the first HXM entry, or a new one
    // named after the first level. Empty when the document has no level and no HXM.
    std::string LevelHxmName() const;
    // Puts main-file robot `robot` (with its joints and model) into LevelHxmName(); false when there
    // is nowhere to put it.
    bool CopyRobotIntoLevel(const TableFile& ham, std::size_t robot);
    // "Check mission": the mission check's findings, gathered in the background; a double-clicked
    // finding opens the HOG Manager on its entry.
    void CheckMission();
    // "What this mission changes": the saved HOG file against the main HOG and PIG.
    void ShowMissionChanges();
    // "Export as add-on...": every entry, as the window holds it, in a .dxa archive.
    void ExportAsAddon();
    // "Import pictures for every level...": pictures named after main-PIG bitmaps, matched to the
    // palette each level of the mission is drawn in, put in as each level's POG (levels sharing a
    // palette share its bytes).
    void ImportPicturesForEveryLevel();
    // The mission details' "Sounds from a patch...": a patch file's sounds as this HOG's own pair.
    void UseSoundsOfPatch();
    // The HOG Manager with `entryName` selected (nothing selected specially when empty).
    void OpenHogManagerAt(const std::string& entryName);
    // What the mission check reads: the mission file's text as the game would see it (the file
    // when unchanged, else the text it would be written as) and its name.
    std::string MissionCheckText() const;
    std::string MissionCheckPath() const;

protected:
    std::size_t ResourceCount() const override { return Doc.EntryCount(); }
    void WriteDocument(const std::string& path) override;
    QString ChangedQuestion() const override;

private:
    // Where the document's changes go as steps.
    HistoryTarget EditHistory() const;
    // A change made without a step: the history is cleared, the document marked as changed.
    void ChangedOutsideHistory();
    // Reads the file; when it is damaged part way, offers its readable entries, read-only.
    bool LoadOrRescue();
    // The mission details' sound and music part, on this document.
    MissionPackageItems PackageItems();

    HogDocument Doc;
};

} // namespace zev::editor

#pragma once
// The HOG Manager: every entry of one archive (the main HOG or a HOG document) in a sorted,
// tab-aligned list; saves entries to files, adds or replaces entries from files and, on documents
// only, deletes them. It edits the archive's lists in place and tells the owner of each change;
// the archive file is written by its owner.
#include "core/hog/HogArchive.h"
#include "core/hog/MissionFile.h"
#include "editor/hog/DocumentHost.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QPushButton;

namespace zev::editor {

class TListBoxTabs;

class THogResForm : public QDialog {
    Q_OBJECT
public:
    // `archivePath`: the file the entries' data is read from (empty for a document without one);
    // `captionPath`: the path the caption shows; `mission`: the document's mission, whose level
    // list follows added and deleted levels (nullptr for the main HOG); `markChanged` marks the
    // owner's archive as changed.
    THogResForm(TDocumentHost& host, std::string archivePath, const QString& captionPath, THogArchive& archive,
                std::function<void()> markChanged, bool isDocument, TMission* mission, QWidget* owner = nullptr);

    void FormShow();
    void hogResListClick();
    void btnSaveClick();
    void btnAddClick();
    void Delete1Click();

    std::int32_t SelCount = 0;
    std::size_t LevelCount = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    THogDirEntry* EntryOfRow(int row) const;
    void SetDeleteEnabled(bool enabled);
    void SelectFirstOnly();

    TDocumentHost& Host;
    std::string ArchivePath;
    THogArchive& Archive;
    std::function<void()> MarkChanged;
    bool IsDocument;
    TMission* Mission;

    QPushButton* BtnMission = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* BtnOk = nullptr;
    TListBoxTabs* hogResList = nullptr;
    QAction* Delete1 = nullptr; // menu "&Edit"
    QAction* Delete2 = nullptr; // pop-up menu
};

} // namespace zev::editor

#pragma once
// The Image Manager: the bitmaps of the main PIG (and, when loaded, the hoard bitmaps) or of a POG
// document, by category; the preview with its animation; Show/Hide frames; Save (export),
// Replace (import); Copy, Paste and, on documents, Delete through the resource clipboard. It edits
// the owner's list in place and raises the owner's changed flag; it never writes the owner's file.
//
//   ImageManager form(host, pig.PigPath, {&pig.PigList, pig.Source()}, hoard, pig.PigList,
//                     [&] { pig.PigChanged = true; }, ManagedFile::Main, this);
//   form.exec();
#include "core/images/ImageExport.h"
#include "core/images/ImageLists.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/UndoHistory.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zev::editor {

class TabStopList;
class ImagePreview;

// A list of bitmaps and where their data lie.
struct ImageSource {
    TextureList* Bitmaps = nullptr;
    BitmapSource Source;
};

class ImageManager : public QDialog {
    Q_OBJECT
public:
    // `hoard`: the hoard bitmaps, or nothing (the "Hoard mode" item is then covered).
    ImageManager(DocumentHost& host, const QString& fileName, ImageSource bitmaps, std::optional<ImageSource> hoard,
                 const TextureList& mainBitmaps, std::function<void()> markChanged, ManagedFile file,
                 QWidget* parent = nullptr);
    ~ImageManager() override;

    // The "Show:" items and the category letters they show.
    static constexpr int ShowItems = 9;
    static constexpr int HoardItem = 7;
    static constexpr int EffectsItem = 6;
    // After the categories: every bitmap of the list at once.
    static constexpr int AllItem = ShowItems;
    static const std::array<const char*, ShowItems> ShowCaptions;
    static const std::array<const char*, ShowItems> ShowLetters;

    // Shows every bitmap with the one named `name` (a still, or an animation's row) selected, as Find
    // goes to it; false when the list has none of that name.
    bool StartAt(const std::string& name);

    // The commands, named after what they do.
    void FillList();
    void ShowSelection();
    // Shows or hides the frames of the current animation (a double click on its row).
    void ToggleFrames();
    void ShowFrames();
    void HideFrames();
    void RememberAnimateChoice();
    void OnFrameTimer();
    void OpenFullView();
    void KeepCoverUnchecked();
    void CopySelected();
    void PasteResources();
    void DeleteSelected();
    void ExportSelected();
    // The selected rows as files in `folder`, as Save would write them with the format it proposes;
    // answers the files written (a drag out of the list).
    std::vector<std::string> WriteSelectedInto(const std::string& folder);
    // "Export all...": every bitmap of the list shown (main or hoard) into a chosen folder.
    void ExportAll();
    // `path`: a picture already chosen (dropped on the preview); empty asks with the open dialog.
    void ReplaceSelected(const QString& path = {});
    // "Revert to saved": the selected replaced bitmaps of the main PIG (an animation row: its
    // frames) as the PIG on disk holds them, as one step.
    void RevertSelected();
    bool CanRevert() const;

    // Where Replace, Paste and Delete put their steps; without one a change cannot be undone and
    // raises the changed flag.
    // The window redraws its rows and preview whenever the history moves, whoever moved it.
    // `source`: where the list's records lie when the owner rewrites its file (the main PIG's path
    // changes with Save As); empty: where they lie now.
    void SetHistory(HistoryTarget history, std::function<BitmapSource()> source = {});
    void ShowChangedRecords();

    // The row the commands act on.
    int CurrentRow();
    // The hoard lists are active.
    bool HoardMode() const;

    // State the window keeps, as the handlers see it.
    int SelCount = 0;
    int NormalSelCount = 0;
    int ShownIndex = -1;
    int FrameCount = 0;
    int CurrentFrame = 0;
    bool HintShown = false;
    const std::vector<QImage>& Frames() const { return FrameBitmaps; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class EditItem { Copy, Paste, Delete };
    void SetEditMenu(EditItem item, bool enabled);
    // Where the records of the list lie when a step must read one in.
    std::function<BitmapSource()> ListSource() const;
    std::vector<const Texture*> MainRecords() const;
    std::vector<Texture*> RecordsToRevert() const;
    void SelectSource();
    Texture* RecordOf(int row) const;
    bool IsFrameRowAt(int row) const;
    ImageRow RowKindAt(int row) const;
    // The row of an animation's first frame, not expanded into frame rows: it stands for them all.
    bool IsAnimationRow(int row) const;
    void ShowClickHint(const Texture& record);
    void ClearPreview();
    bool MatchesFilter(const Texture& t) const;
    std::vector<const Texture*> SelectedNormalRecords() const;
    QImage Decode(const Texture& t, QString& failure);
    bool IsDamaged(const Texture& t) const;
    void MarkDamagedRows();
    void PlaceHoardCover();
    int CheckedShowItem() const;
    void CheckShowItem(int item);

    DocumentHost& Host;
    ImageSet MainSet;
    std::optional<ImageSet> HoardSet;
    ImageSet* Active = nullptr;
    const TextureList& MainBitmaps;
    // Raises the owner's changed flag (the main PIG's, or the document's).
    std::function<void()> MarkChanged;
    GamePaletteData Palette;
    bool DocumentMode;
    HistoryTarget History;
    std::function<BitmapSource()> HistorySource;
    std::vector<const Texture*> IndexedRecords; // the main list when its orderings were made
    std::vector<QImage> FrameBitmaps;
    // Bitmaps of the main list whose data cannot be read from their file.
    std::unordered_set<const Texture*> Damaged;

    QGroupBox* showBox = nullptr;
    QButtonGroup* showGroup = nullptr;
    std::array<QRadioButton*, ShowItems> showButtons{};
    QRadioButton* showAllButton = nullptr;
    QRadioButton* hoardCover = nullptr;
    QLineEdit* filterEdit = nullptr;
    TabStopList* imageList = nullptr;
    ImagePreview* preview = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* exportAllButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* expandButton = nullptr;
    QPushButton* contractButton = nullptr;
    QCheckBox* animateCheck = nullptr;
    QTimer* frameTimer = nullptr;
    QMenu* popupMenu = nullptr;
    QMenu* editMenu = nullptr;
    std::array<QAction*, 3> EditItems{};  // copyItem, pasteItem, deleteItem of the "&Edit" menu
    QAction* revertItem = nullptr;
    QAction* revertPopupItem = nullptr;
    std::array<QAction*, 3> PopupItems{}; // copyPopupItem, pastePopupItem, deletePopupItem of the pop-up menu
};

} // namespace zev::editor

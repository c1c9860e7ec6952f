#pragma once
// The Sound Manager: the sounds of one set (the main pair or a ZEV patch document) by category and
// sampling rate; plays them, saves them as WAV files, replaces them from WAV files, changes their
// volume, and copies, pastes and (in patch documents) deletes them through the resource clipboard.
// It edits the set's lists in place and raises the owner's changed flag; it never writes the set.
#include "core/base/ListChanges.h"
#include "core/images/HoardHam.h"
#include "core/sounds/SoundSet.h"
#include "editor/platform/UndoHistory.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/EditMenuState.h"
#include "editor/platform/MediaPlayer.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zev::editor {

class SoundListBox;
class WaveStrip;

// What the window is opened on.
struct SoundManagerFiles {
    SoundSet Sounds;             // both lists and where their file-backed samples are
    std::array<QString, 3> Paths; // the caption's path for rate index 1 and 2
    // The hoard sounds, for the main set when the hoard file is loaded; nullptr otherwise.
    const HoardData* Hoard = nullptr;
    bool PatchMode = false; // a patch document: Delete is offered
};

class SoundManager : public QDialog {
    Q_OBJECT
public:
    // `markChanged` raises the owner's changed flag (SoundsChanged, or the document's modified mark).
    SoundManager(DocumentHost& host, SoundManagerFiles set, std::function<void()> markChanged, QWidget* owner = nullptr);
    ~SoundManager() override;

    // Fills the list for the chosen category and rate; `refresh` keeps the selection, the focused
    // row and the top row (a change of rate, or after an edit).
    // `KeepingPlace`: after a change of rate or of the list, with the focus, selection and scroll kept.
    enum class ListFill { FromTop, KeepingPlace };
    void FillList(ListFill fill = ListFill::FromTop);
    // Shows every sound with the one named `name` selected, as Find goes to it; false when the list
    // has none of that name.
    bool StartAt(const std::string& name);
    void ShowRate();
    void ShowSelection();
    void PlaySelected();
    void OnPlayerButton(MediaButton button);
    void mediaPlayNotify();
    void OnPlayTimer();
    void ExportSelected();
    // The selected rows as files in `folder`, as Save writes them (WAV); answers the files written (a drag out of the list).
    std::vector<std::string> WriteSelectedInto(const std::string& folder);
    // "Export all...": every sound of the rate shown (main or hoard) as a WAV file into a chosen folder.
    void ExportAll();
    void ReplaceSelected();
    void AdjustSelectedVolume();
    // Where Replace, Adjust volume, Paste and Delete put their steps; the rows and preview follow
    // the history whoever moves it. `source`: where the records
    // of a rate lie when the owner rewrites its files; empty: where they lie now.
    void SetHistory(HistoryTarget history, std::function<SoundSource(int rate)> source = {});
    void ShowChangedSounds();
    void CopySelected();
    void PasteResources();
    void DeleteSelected();
    // "Revert to saved": the selected replaced sounds (both rates) as the files on disk hold them,
    // as one step; offered only where a selected sound was replaced.
    void RevertSelected();
    // "Use in a mission HOG...": the selected sounds as the mission's own sound pair.
    void UseSelectedInMissionHog();
    void KeepCoverUnchecked();
    // Space in the list: play, pause or resume the current sound.
    void PlayPauseKey();

    // The row the single-sound commands act on.
    int CurrentRow() const;
    // What Replace converts a WAV file with.
    SoundConversion Conversion() const;
    int RateIndex() const;
    bool HoardMode() const;
    std::int32_t SelCount = 0;
    int LastIndex = -1;

    void reject() override; // "&Done" is also the cancel button: it closes with OK

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Sound* SoundOfRow(int row) const;
    SoundSource SourceOf(bool hoard) const;
    SoundSource MainSource() const;
    SoundSource HoardSource() const;
    QString RowText(const Sound& sound) const;
    bool Matches(const Sound& sound) const;
    void SetEditMenu(const EditMenuState& state);
    bool PasteAllowed() const;
    void ShowPosition(qint64 ms);
    void ReplaceRow(int row, Sound* sound);
    void PlaceHoardCover();
    void PlaceHeadings();

    DocumentHost& Host;
    SoundManagerFiles Set;
    std::function<void()> MarkChanged;
    HistoryTarget History;
    std::function<SoundSource(int rate)> HistorySource;
    QMenu* editMenu = nullptr;
    // What a step needs to read a sound it holds before its file is rewritten (copies, as the step
    // outlives this window).
    std::function<void(Sound&, int rate)> TakeInSound() const;
    std::function<void(ListChanges<SoundRecords>&)> TakeInSounds() const;
    // The records of both lists as the rows were made from them.
    std::array<std::vector<const Sound*>, 3> ListedRecords() const;
    std::array<std::vector<const Sound*>, 3> RowsMadeFrom;
    std::vector<std::size_t> PositionsToRevert() const;
    QAction* revertItem = nullptr;
    QAction* revertPopupItem = nullptr;

    QAction* copyItem = nullptr;
    QAction* pasteItem = nullptr;
    QAction* deleteItem = nullptr;
    QAction* copyPopupItem = nullptr;
    QAction* pastePopupItem = nullptr;
    QAction* deletePopupItem = nullptr;
    QAction* useInMissionItem = nullptr;
    QAction* useInMissionPopupItem = nullptr;
    std::array<QLabel*, 4> Headings{};
    QWidget* HeadingRow = nullptr;
    QLineEdit* filterEdit = nullptr;
    SoundListBox* soundList = nullptr;
    WaveStrip* waveStrip = nullptr;
    QGroupBox* showBox = nullptr;
    QButtonGroup* ShowItems = nullptr;
    QRadioButton* hoardCover = nullptr;
    QGroupBox* rateBox = nullptr;
    QButtonGroup* RateItems = nullptr;
    // "Conversion:" of Replace: Classic (id 0) or High quality (id 1), kept in the settings.
    QGroupBox* conversionBox = nullptr;
    QButtonGroup* ConversionItems = nullptr;
    MediaPlayer* player = nullptr;
    QLabel* playerState = nullptr;
    QLabel* playerPosition = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* exportAllButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* adjustVolumeButton = nullptr;
    QPushButton* okButton = nullptr;
    QTimer* playTimer = nullptr;
};

} // namespace zev::editor

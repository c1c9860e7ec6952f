#pragma once
// The Music Manager: the songs of one archive (the main HOG or a HOG document) by group, played
// through the sequencer from memory, saved as HMP, MIDI or rendered WAV files, replaced from MIDI or
// HMP files, made louder or quieter, and copied, pasted and (in documents) deleted through the
// resource clipboard. It edits the archive's lists in place and raises the owner's changed flag; the
// archive file is written by its owner.
#include "core/hog/ArchiveChanges.h"
#include "core/hog/HogArchive.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/EditMenuState.h"
#include "editor/platform/MediaPlayer.h"
#include "editor/platform/UndoHistory.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace zev::editor {

class TabStopList;

class MusicManager : public QDialog {
    Q_OBJECT
public:
    // `archivePath`: the file the songs without a replacement are read from (empty for a document
    // without one); `title`: what the caption shows after "Music Manager - "; `markModified` marks
    // the owner's changes (the main HOG's or the document's).
    MusicManager(DocumentHost& host, std::string archivePath, const QString& title, HogArchive& archive,
               std::function<void()> markModified, ManagedFile file, QWidget* owner = nullptr);
    ~MusicManager() override;

    void FillList();
    void ShowSelection();
    void PlaySelected();
    // Sent by the player before it carries out the button.
    void OnPlayerButton(MediaButton button);
    void mediaPlayNotify();
    void OnPlayTimer();
    void ExportSelectedAsHmp();
    void ExportSelectedAsMidi();
    void ExportSelectedAsWav();
    // The selected rows as files in `folder`, as Save MIDI writes them; answers the files written (a drag out of the list).
    std::vector<std::string> WriteSelectedInto(const std::string& folder);
    // "Export all...": every song of the file, as HMP or MIDI files, into a chosen folder.
    void ExportAll();
    void ReplaceSelected();
    void AdjustSelectedVolume();
    void CopySelected();
    void PasteResources();
    void DeleteSelected();
    // "Revert to saved": the selected replaced songs as the archive on disk holds them, as one step;
    // offered only where a selected song was replaced.
    void RevertSelected();
    // "Make music pack...": every song of the archive's list rendered and encoded on a worker
    // thread, with a progress box whose Cancel leaves everything as it was.
    void MakeMusicPack();

    // Where Replace, Adjust volume, Paste and Delete put their steps; without one a change cannot be
    // undone and marks the owner changed. The lines follow the history whoever moves it.
    // `archivePath`: the archive's file when the owner rewrites it (Save As changes it).
    void SetHistory(HistoryTarget history, std::function<std::string()> archivePath = {});
    void ShowChangedSongs();

    // For Copy, Paste and Delete in both menus: nullopt leaves the item as it is.
    void UpdateEditMenu(const EditMenuState& state);
    // The line the single-song commands act on: the focused one unless exactly one is selected.
    int SelectedIndex() const;

    int LoadedIndex = -1;
    std::int32_t SelectedCount = 0;

    // Done closes with OK, as Escape does.
    void reject() override;

private:
    Music* SongOfLine(int line) const;
    QString LineText(const Music& music) const;
    bool Shown(const Music& music) const;
    std::vector<const Music*> SelectedSongs() const;
    void SelectOnly(int line);
    void ShowPosition();
    void StopPlayer();
    // The files several selected songs are saved under in one folder.
    std::vector<std::string> FolderNames(const std::vector<const Music*>& songs, std::string_view extension) const;
    enum class SongFile { Hmp, Midi };
    void SaveSongs(SongFile format);
    void SaveWav(const std::vector<const Music*>& songs, const std::vector<std::string>& targets);
    // The lines made anew after an edit, `line` the only selected one; the player reloads.
    void SongsChanged(int line);
    // An edit made through `changes` becomes a step (or, without a history, marks the owner changed).
    void Keep(const QString& text, ArchiveChanges changes);

    DocumentHost& Host;
    std::string SourceFile;
    HogArchive& Archive;
    std::function<void()> MarkModified;
    bool AllowDelete;
    HistoryTarget History;
    std::function<std::string()> HistoryPath;
    QMenu* editMenu = nullptr;
    QAction* revertItem = nullptr;
    QAction* revertPopupItem = nullptr;
    std::string ArchiveFile() const;
    std::vector<const Music*> SongsToRevert() const;

    TabStopList* songList = nullptr;
    QLineEdit* filterEdit = nullptr;
    QButtonGroup* showGroup = nullptr;
    QLabel* playerState = nullptr;
    QLabel* playerPosition = nullptr;
    MediaPlayer* player = nullptr;
    QPushButton* saveHmpButton = nullptr;
    QPushButton* saveMidiButton = nullptr;
    QPushButton* saveWavButton = nullptr;
    QPushButton* exportAllButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* adjustVolumeButton = nullptr;
    QPushButton* musicPackButton = nullptr;
    QPushButton* okButton = nullptr;
    QTimer* playTimer = nullptr;
    QAction* copyItem = nullptr; // menu "&Edit"
    QAction* pasteItem = nullptr;
    QAction* deleteItem = nullptr;
    QAction* copyPopupItem = nullptr; // pop-up menu
    QAction* pastePopupItem = nullptr;
    QAction* deletePopupItem = nullptr;
};

} // namespace zev::editor

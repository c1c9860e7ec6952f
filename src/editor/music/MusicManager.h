#pragma once
// The Music Manager: the songs of one archive (the main HOG or a HOG document) by group, played
// through the sequencer from memory, saved as HMP, MIDI or rendered WAV files, replaced from MIDI or
// HMP files, made louder or quieter, and copied, pasted and (in documents) deleted through the
// resource clipboard. It edits the archive's lists in place and raises the owner's changed flag; the
// archive file is written by its owner.
#include "core/hog/HogArchive.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/MediaPlayer.h"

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
               std::function<void()> markModified, bool allowDelete, QWidget* owner = nullptr);
    ~MusicManager() override;

    void grpShowClick();
    void musicListClick();
    void musicListDblClick();
    // Sent by the player before it carries out the button.
    void mediaPlayClick(MediaButton button);
    void mediaPlayNotify();
    void Timer1Timer();
    void BtnSaveHMPClick();
    void BtnSaveMIDClick();
    void BtnSaveWAVClick();
    void BtnReplaceClick();
    void BtnAdjustVolumeClick();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();

    // For Copy, Paste and Delete in both menus: nullopt leaves the item as it is.
    void UpdateEditMenu(std::optional<bool> copy, std::optional<bool> paste, std::optional<bool> del);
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
    void SaveSongs(bool asHmp);
    void SaveWav(const std::vector<const Music*>& songs, const std::vector<std::string>& targets);
    // The line of `music` gets its new text and becomes the only selected one; the player reloads.
    void SongChanged(int line, const Music& music);

    DocumentHost& Host;
    std::string SourceFile;
    HogArchive& Archive;
    std::function<void()> MarkModified;
    bool AllowDelete;

    TabStopList* musicList = nullptr;
    QLineEdit* edtFilter = nullptr;
    QButtonGroup* grpShow = nullptr;
    QLabel* mediaPlayText = nullptr;
    QLabel* mediaPlayPos = nullptr;
    MediaPlayer* mediaPlay = nullptr;
    QPushButton* BtnSaveHMP = nullptr;
    QPushButton* BtnSaveMID = nullptr;
    QPushButton* BtnSaveWAV = nullptr;
    QPushButton* BtnReplace = nullptr;
    QPushButton* BtnAdjustVolume = nullptr;
    QPushButton* BtnOk = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* Copy1 = nullptr; // menu "&Edit"
    QAction* Paste1 = nullptr;
    QAction* Delete1 = nullptr;
    QAction* Copy2 = nullptr; // pop-up menu
    QAction* Paste2 = nullptr;
    QAction* Delete2 = nullptr;
};

} // namespace zev::editor

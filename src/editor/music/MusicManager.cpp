#include "editor/music/MusicManager.h"

#include "audio/SongRenderer.h"
#include "audio/SongSynth.h"
#include "core/base/Paths.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"
#include "core/hog/MusicEditing.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/platform/Buttons.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"
#include "editor/platform/AdjustVolumeDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace zev::editor {

namespace {

const std::vector<int> MusicListTabStops = {128, 160, 209};

struct GroupItem {
    const char* Name;
    const char* Text;
    const char* Letter;
};
constexpr GroupItem GroupItems[] = {
    {"radLevels", "&Levels", "L"},
    {"radIntermission", "&Intermission", "I"},
    {"radOther", "O&ther", "?"},
};

// The list's pop-up menu is the window's Edit menu.
class SongListBox final : public TabStopList {
public:
    SongListBox(QWidget* parent, QMenu* popup) : TabStopList(parent), Popup(popup) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { Popup->exec(event->globalPos()); }

private:
    QMenu* Popup;
};

QString TimeText(qint64 positionMs, qint64 lengthMs)
{
    return FromStd(FormatPlayTime(static_cast<std::uint64_t>(std::max<qint64>(positionMs, 0)))) +
           QStringLiteral(" / ") + FromStd(FormatPlayTime(static_cast<std::uint64_t>(std::max<qint64>(lengthMs, 0))));
}

} // namespace

MusicManager::MusicManager(DocumentHost& host, std::string archivePath, const QString& title, HogArchive& archive,
                       std::function<void()> markModified, bool allowDelete, QWidget* owner)
    : QDialog(owner), Host(host), SourceFile(std::move(archivePath)), Archive(archive),
      MarkModified(std::move(markModified)),
      AllowDelete(allowDelete)
{
    setObjectName(QStringLiteral("MusicManager"));
    setWindowTitle(QStringLiteral("Music Manager - ") + title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpContext(this, HelpMusicManager);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [](QMenu* menu, const char* name, const char* text, QKeySequence key) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    Copy1 = item(edit, "Copy1", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = item(edit, "Paste1", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete1 = item(edit, "Delete1", "&Delete", QKeySequence(Qt::Key_Delete));
    Copy2 = item(popup, "Copy2", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste2 = item(popup, "Paste2", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete2 = item(popup, "Delete2", "&Delete", QKeySequence(Qt::Key_Delete));
    for (QAction* a : {Copy2, Paste2, Delete2})
        a->setShortcutContext(Qt::WidgetShortcut); // the menu bar's items take the keys
    for (QAction* a : {Copy1, Copy2})
        ConnectCommand(a, [this] { Copy1Click(); });
    for (QAction* a : {Paste1, Paste2})
        ConnectCommand(a, [this] { Paste1Click(); });
    for (QAction* a : {Delete1, Delete2})
        ConnectCommand(a, [this] { Delete1Click(); });

    // Left: what to show, the player and the commands.
    auto* showBox = new QGroupBox(QStringLiteral("Show:"), this);
    showBox->setObjectName(QStringLiteral("grpShow"));
    auto* showLayout = new QVBoxLayout(showBox);
    grpShow = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(GroupItems[i].Text), showBox);
        r->setObjectName(QString::fromLatin1(GroupItems[i].Name));
        grpShow->addButton(r, i);
        showLayout->addWidget(r);
    }
    connect(grpShow, &QButtonGroup::idClicked, this, [this] { RunGuarded([this] { grpShowClick(); }); });

    mediaPlayText = new QLabel(QStringLiteral("Time:"), this);
    mediaPlayText->setObjectName(QStringLiteral("mediaPlayText"));
    mediaPlayPos = new QLabel(QStringLiteral("0:00"), this);
    mediaPlayPos->setObjectName(QStringLiteral("mediaPlayPos"));
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(mediaPlayText);
    timeRow->addWidget(mediaPlayPos, 1);

    mediaPlay = new MediaPlayer(this);
    mediaPlay->setObjectName(QStringLiteral("mediaPlay"));
    mediaPlay->setDeviceType(MediaDevice::Sequencer);
    mediaPlay->setSoundFont(Host.SoundFont());
    connect(mediaPlay, &MediaPlayer::clicked, this,
            [this](MediaButton b) { RunGuarded([this, b] { mediaPlayClick(b); }); });
    connect(mediaPlay, &MediaPlayer::notify, this, [this] { RunGuarded([this] { mediaPlayNotify(); }); });

    BtnSaveHMP = MakeButton(this, "BtnSaveHMP", QStringLiteral("&Save &HMP..."));
    BtnSaveMID = MakeButton(this, "BtnSaveMID", QStringLiteral("Save &MIDI..."));
    BtnSaveWAV = MakeButton(this, "BtnSaveWAV", QStringLiteral("Save &WAV..."));
    BtnReplace = MakeButton(this, "BtnReplace", QStringLiteral("&Replace..."));
    BtnAdjustVolume = MakeButton(this, "BtnAdjustVolume", QStringLiteral("&Adjust volume..."));
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Done"));
    BtnOk->setDefault(true);
    ConnectCommand(BtnSaveHMP, [this] { BtnSaveHMPClick(); });
    ConnectCommand(BtnSaveMID, [this] { BtnSaveMIDClick(); });
    ConnectCommand(BtnSaveWAV, [this] { BtnSaveWAVClick(); });
    ConnectCommand(BtnReplace, [this] { BtnReplaceClick(); });
    ConnectCommand(BtnAdjustVolume, [this] { BtnAdjustVolumeClick(); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* left = new QVBoxLayout;
    left->addWidget(showBox);
    left->addLayout(timeRow);
    left->addWidget(mediaPlay, 0, Qt::AlignLeft);
    left->addSpacing(6);
    for (QPushButton* b : {BtnSaveHMP, BtnSaveMID, BtnSaveWAV, BtnReplace, BtnAdjustVolume})
        left->addWidget(b);
    left->addStretch(1);
    left->addWidget(BtnOk);

    // Right: the filter, the column headings and the list.
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(QStringLiteral("Filter by name or description"));
    edtFilter->setClearButtonEnabled(true);
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { grpShowClick(); }); });

    musicList = new SongListBox(this, popup);
    musicList->setObjectName(QStringLiteral("musicList"));
    musicList->SetSorted(true);
    musicList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    musicList->SetTabStops(MusicListTabStops);
    musicList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the "Rep" column ends inside the list
    connect(musicList, &QListWidget::itemSelectionChanged, this, [this] { RunGuarded([this] { musicListClick(); }); });
    connect(musicList, &QListWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { musicListDblClick(); }); });

    // Headings stand over the columns' stops, which are in dialog units of the list's font.
    const int unit = musicList->BaseUnit();
    const int textLeft = musicList->frameWidth() + 4;
    auto* headings = new QWidget(this);
    const struct {
        const char* Name;
        const char* Text;
        int Stop;
    } captions[] = {{"Label6", "Description", 0}, {"Label7", "Length", 128}, {"Label8", "Name", 160}, {"Label9", "Rep", 209}};
    int headingsWidth = 0;
    for (const auto& c : captions) {
        auto* label = new QLabel(QString::fromLatin1(c.Text), headings);
        label->setObjectName(QString::fromLatin1(c.Name));
        label->adjustSize();
        label->move(textLeft + c.Stop * unit / 4, 0);
        headingsWidth = std::max(headingsWidth, label->x() + label->width());
    }
    headings->setFixedHeight(fontMetrics().height() + 2);
    // The list shows every column whole, however large the font.
    musicList->setMinimumSize(std::max(409, headingsWidth + musicList->verticalScrollBar()->sizeHint().width() + 8),
                              120);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(edtFilter);
    right->addSpacing(2);
    right->addWidget(headings);
    right->addWidget(musicList, 1);

    auto* body = new QHBoxLayout(this);
    body->setMenuBar(menuBar);
    body->addLayout(left);
    body->addLayout(right, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    // The old window's size is the least it gets; larger fonts make it larger.
    const QSize least = QSize(553, 314).expandedTo(minimumSizeHint());
    setMinimumSize(least);
    resize(least);

    UpdateEditMenu(false, ResourceClipboard().CanPaste(ClipMusic), false);
    grpShow->button(0)->setChecked(true);
    grpShowClick();
}

MusicManager::~MusicManager() { mediaPlay->close(); }

void MusicManager::reject() { accept(); }

Music* MusicManager::SongOfLine(int line) const
{
    QListWidgetItem* it = musicList->item(line);
    return it ? reinterpret_cast<Music*>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

QString MusicManager::LineText(const Music& music) const
{
    return FromStd(MusicListLine(music, MusicDescriptionOf(std::string_view(music.Name))));
}

bool MusicManager::Shown(const Music& music) const
{
    const int group = std::max(grpShow->checkedId(), 0);
    if (MusicGroupOf(std::string_view(music.Name)) != GroupItems[group].Letter)
        return false;
    const QString filter = edtFilter->text().trimmed();
    if (filter.isEmpty())
        return true;
    return FromStd(music.Name).contains(filter, Qt::CaseInsensitive) ||
           FromStd(MusicDescriptionOf(std::string_view(music.Name))).contains(filter, Qt::CaseInsensitive);
}

std::vector<const Music*> MusicManager::SelectedSongs() const
{
    std::vector<const Music*> songs;
    for (int line : musicList->SelectedRows())
        songs.push_back(SongOfLine(line));
    return songs;
}

void MusicManager::SelectOnly(int line)
{
    const QSignalBlocker block(musicList);
    musicList->clearSelection();
    musicList->setCurrentRow(line, QItemSelectionModel::NoUpdate);
    musicList->SelectRow(line);
    SelectedCount = 1;
}

void MusicManager::UpdateEditMenu(std::optional<bool> copy, std::optional<bool> paste, std::optional<bool> del)
{
    const std::pair<const std::optional<bool>&, std::array<QAction*, 2>> items[] = {
        {copy, {Copy1, Copy2}}, {paste, {Paste1, Paste2}}, {del, {Delete1, Delete2}}};
    for (const auto& [state, actions] : items)
        if (state)
            for (QAction* a : actions)
                a->setEnabled(*state);
}

int MusicManager::SelectedIndex() const
{
    if (SelectedCount != 1)
        return musicList->currentRow();
    const std::vector<int> rows = musicList->SelectedRows();
    return rows.empty() ? musicList->currentRow() : rows.front();
}

void MusicManager::grpShowClick()
{
    {
        UpdatesSuspended suspended(this);
        const QSignalBlocker block(musicList);
        musicList->clear();
        for (const auto& song : Archive.Songs)
            if (Shown(*song))
                musicList->AddRow(LineText(*song), QVariant::fromValue(reinterpret_cast<quintptr>(song.get())));
        LoadedIndex = -1;
        if (musicList->count() == 0) {
            mediaPlay->close();
            mediaPlay->setEnabledButtons({});
            mediaPlay->setEnabled(false);
            for (QPushButton* b : {BtnSaveHMP, BtnSaveMID, BtnSaveWAV, BtnReplace, BtnAdjustVolume})
                b->setEnabled(false);
            SelectedCount = 0;
            mediaPlayPos->setText(QStringLiteral("0:00"));
            UpdateEditMenu(false, std::nullopt, false);
            return;
        }
        SelectOnly(0);
    }
    // Typing into the filter refills the list at every key: the filter keeps the keys.
    if (!edtFilter->hasFocus())
        musicList->setFocus();
    musicListClick();
}

void MusicManager::musicListClick()
{
    if (musicList->count() == 0)
        return;
    SelectedCount = static_cast<std::int32_t>(musicList->SelectedRows().size());
    if (SelectedCount == 0) {
        const QSignalBlocker block(musicList);
        musicList->SelectRow(std::max(musicList->currentRow(), 0));
        SelectedCount = 1;
    }
    UpdateEditMenu(SelectedCount > 0, std::nullopt, SelectedCount > 0 && AllowDelete);
    if (musicList->currentRow() == LoadedIndex)
        return;

    {
        Hourglass wait;
        const int index = SelectedIndex();
        const Music* song = SongOfLine(index);
        mediaPlay->setEnabledButtons({});
        // A song that cannot be played (a damaged entry, no soundfont or device) leaves the other
        // commands working.
        bool loaded = false;
        RunGuarded([&] {
            loaded = mediaPlay->openImage(MusicAsMidiBytes(*song, SourceFile), FromStd(song->Name));
        });
        if (loaded)
            mediaPlay->setEnabledButtons({MediaButton::Play});
        mediaPlay->setEnabled(SelectedCount == 1);
        ShowPosition();

        const bool one = SelectedCount == 1;
        for (QPushButton* b : {BtnSaveHMP, BtnSaveMID, BtnSaveWAV})
            b->setEnabled(SelectedCount > 0);
        BtnReplace->setEnabled(one);
        BtnAdjustVolume->setEnabled(one && song && !song->IsMidiEntry());
    }
    LoadedIndex = SelectedCount != 1 ? musicList->currentRow() : SelectedIndex();
}

void MusicManager::musicListDblClick()
{
    QListWidgetItem* focused = musicList->currentItem();
    if (!focused || !focused->isSelected() || !mediaPlay->isOpen())
        return;
    mediaPlay->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
    mediaPlay->play();
}

void MusicManager::ShowPosition()
{
    mediaPlayPos->setText(mediaPlay->isOpen() ? TimeText(mediaPlay->position(), mediaPlay->length())
                                              : QStringLiteral("0:00"));
}

void MusicManager::mediaPlayClick(MediaButton button)
{
    const bool paused = mediaPlay->mode() == MediaMode::Paused;
    switch (button) {
    case MediaButton::Play:
        mediaPlay->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        break;
    case MediaButton::Pause:
        if (paused)
            mediaPlay->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        else
            mediaPlay->setEnabledButtons({MediaButton::Play, MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        break;
    case MediaButton::Stop:
    case MediaButton::Prev:
        // Back to the start now, so the time shown is where the player will be.
        mediaPlay->previous();
        mediaPlay->setEnabledButtons({MediaButton::Play});
        ShowPosition();
        break;
    }
}

void MusicManager::mediaPlayNotify()
{
    mediaPlay->previous();
    mediaPlay->setEnabledButtons({MediaButton::Play});
    ShowPosition();
}

void MusicManager::Timer1Timer()
{
    if (mediaPlay->mode() == MediaMode::Playing)
        ShowPosition();
}

void MusicManager::StopPlayer()
{
    mediaPlay->setEnabledButtons({MediaButton::Play});
    mediaPlay->stop();
    mediaPlay->close();
}

std::vector<std::string> MusicManager::FolderNames(const std::vector<const Music*>& songs,
                                                 std::string_view extension) const
{
    std::vector<std::string> names = ProposedSongFileNames(songs, extension);
    // Entry names become file names in the chosen folder: none may reach outside it.
    for (const std::string& name : names)
        CheckPlainFileName(name, SourceFile.empty() ? "HOG document" : FileNamePart(SourceFile));
    return names;
}

void MusicManager::BtnSaveHMPClick() { SaveSongs(true); }

void MusicManager::BtnSaveMIDClick() { SaveSongs(false); }

void MusicManager::SaveSongs(bool asHmp)
{
    if (musicList->count() == 0)
        return;
    const std::string extension = asHmp ? ".hmp" : ".mid";
    auto write = [&](const Music& song, const std::string& path) {
        if (asHmp)
            SaveMusicAsHmp(song, path, SourceFile);
        else
            SaveMusicAsMidi(song, path, SourceFile);
    };
    if (SelectedCount != 1) {
        const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
        if (dir) {
            Host.SetSaveDir(*dir);
            const std::vector<const Music*> songs = SelectedSongs();
            const std::vector<std::string> names = FolderNames(songs, extension);
            {
                Hourglass wait;
                for (std::size_t i = 0; i < songs.size(); ++i)
                    write(*songs[i], JoinPath(ToStd(*dir), names[i]));
            }
            Prompts().Information(QString::number(SelectedCount) + QStringLiteral(" music files saved to disk."));
        }
    } else {
        const Music* song = SongOfLine(SelectedIndex());
        FileDialog dialog(QStringLiteral("Save music"),
                           asHmp ? QStringLiteral("HMP files (*.hmp)|*.hmp") : QStringLiteral("MIDI files (*.mid)|*.mid"),
                           asHmp ? QStringLiteral("HMP") : QStringLiteral("MID"),
                           asHmp ? QStringLiteral("SaveHMPDlg") : QStringLiteral("SaveMIDDlg"));
        dialog.FileName = FromStd(ProposedSongFileName(song->Name, extension));
        dialog.Options = SaveDialogOptions;
        if (const auto target = Prompts().SaveFile(dialog)) {
            Hourglass wait;
            write(*song, ToStd(*target));
        }
    }
    musicList->setFocus();
}

void MusicManager::BtnSaveWAVClick()
{
    if (musicList->count() == 0)
        return;
    std::vector<const Music*> songs;
    std::vector<std::string> targets;
    if (SelectedCount != 1) {
        const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
        if (!dir) {
            musicList->setFocus();
            return;
        }
        Host.SetSaveDir(*dir);
        songs = SelectedSongs();
        for (const std::string& name : FolderNames(songs, ".wav"))
            targets.push_back(JoinPath(ToStd(*dir), name));
    } else {
        const Music* song = SongOfLine(SelectedIndex());
        FileDialog dialog(QStringLiteral("Save music"), QStringLiteral("WAV files (*.wav)|*.wav"),
                           QStringLiteral("WAV"), QStringLiteral("SaveWAVDlg"));
        dialog.FileName = FromStd(ProposedSongFileName(song->Name, ".wav"));
        dialog.Options = SaveDialogOptions;
        const auto target = Prompts().SaveFile(dialog);
        if (!target) {
            musicList->setFocus();
            return;
        }
        songs = {song};
        targets = {ToStd(*target)};
    }
    SaveWav(songs, targets);
    musicList->setFocus();
}

void MusicManager::SaveWav(const std::vector<const Music*>& songs, const std::vector<std::string>& targets)
{
    const std::string font = audio::SongSoundFont(Host.SoundFont());
    if (font.empty())
        return; // said once already
    QProgressDialog progress(QStringLiteral("Rendering..."), QStringLiteral("&Cancel"), 0,
                             static_cast<int>(songs.size()) * 1000, this);
    progress.setObjectName(QStringLiteral("WavProgress"));
    progress.setWindowTitle(QStringLiteral("Save WAV"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    QElapsedTimer sinceShown;
    sinceShown.start();
    for (std::size_t i = 0; i < songs.size(); ++i) {
        progress.setLabelText(QStringLiteral("Rendering ") + FromStd(songs[i]->Name) + QStringLiteral("..."));
        const int base = static_cast<int>(i) * 1000;
        // Written as it is rendered, as zevtool does; the window is served every 50 ms, not after
        // every block (repainting the bar that often made the render a third slower).
        const std::int64_t ms = audio::RenderSongToWav(
            MusicAsMidiBytes(*songs[i], SourceFile), songs[i]->Name, font, targets[i],
            [&](std::uint64_t done, std::uint64_t total) {
                if (sinceShown.elapsed() < 50 && done < total)
                    return true;
                sinceShown.restart();
                progress.setValue(base + (total ? static_cast<int>(done * 1000 / total) : 1000));
                QApplication::processEvents();
                return !progress.wasCanceled();
            });
        if (ms < 0 || progress.wasCanceled())
            return;
    }
    progress.close();
    if (songs.size() > 1)
        Prompts().Information(QString::number(songs.size()) + QStringLiteral(" music files saved to disk."));
}

void MusicManager::BtnReplaceClick()
{
    if (musicList->count() == 0)
        return;
    const int line = SelectedIndex();
    Music* song = SongOfLine(line);
    FileDialog dialog(QStringLiteral("Replace music with:"),
                       QStringLiteral("Music (*.mid, *.hm?)|*.mid;*.hm?|MIDI Music (*.mid)|*.mid|HMP Music (*.hm?)|*.hm?"),
                       QStringLiteral("MID"), QStringLiteral("OpenMusicDlg"));
    dialog.Options = OpenDialogOptions;
    const auto chosen = Prompts().OpenFile(dialog);
    if (chosen && song) {
        StopPlayer();
        LoadedIndex = -1;
        bool replaced = false;
        {
            Hourglass wait;
            replaced = ReplaceSongFromFile(Archive, *song, ToStd(*chosen));
        }
        if (replaced) {
            MarkModified();
            SongChanged(line, *song);
        } else {
            musicListClick();
        }
    }
    musicList->setFocus();
}

void MusicManager::SongChanged(int line, const Music& music)
{
    if (QListWidgetItem* it = musicList->item(line))
        it->setText(LineText(music));
    LoadedIndex = -1;
    SelectOnly(line);
    musicListClick();
    musicList->setFocus();
}

void MusicManager::BtnAdjustVolumeClick()
{
    if (musicList->count() == 0)
        return;
    const int line = SelectedIndex();
    Music* song = SongOfLine(line);
    if (!song || song->IsMidiEntry())
        return;
    StopPlayer();
    const std::string source = SourceFile;
    AdjustVolumeDialog form(this, MediaDevice::Sequencer, [song, source](int percent) {
        const std::unique_ptr<HmpFile> adjusted = MakeVolumeAdjustedSong(*song, percent, source);
        return adjusted ? HmpToMidiBytes("", *adjusted) : Bytes{};
    });
    form.Player()->setSoundFont(Host.SoundFont());
    form.SetPercent(200);
    if (form.exec() == QDialog::Accepted) {
        // Whatever happens to the new song, the player gets the song back.
        RunGuarded([&] {
            std::unique_ptr<HmpFile> adjusted;
            {
                Hourglass wait;
                adjusted = MakeVolumeAdjustedSong(*song, form.Percent(), SourceFile);
            }
            if (!adjusted)
                return;
            ApplyVolumeAdjustedSong(Archive, *song, std::move(adjusted));
            if (QListWidgetItem* it = musicList->item(line))
                it->setText(LineText(*song));
            SelectOnly(line);
            MarkModified();
        });
    }
    LoadedIndex = -1;
    musicListClick();
    musicList->setFocus();
}

void MusicManager::Copy1Click()
{
    ResourceClipboard().Clear();
    const std::vector<const Music*> songs = SelectedSongs();
    if (songs.empty())
        return;
    {
        Hourglass wait;
        ResourceClipboard().CopySongs(songs, SourceFile);
    }
    UpdateEditMenu(std::nullopt, ResourceClipboard().CanPaste(ClipMusic), std::nullopt);
}

void MusicManager::Paste1Click()
{
    if (!ResourceClipboard().CanPaste(ClipMusic))
        return;
    StopPlayer();
    {
        Hourglass wait;
        PasteSongs(Archive, ResourceClipboard().PasteSongs());
    }
    MarkModified();
    grpShowClick();
}

void MusicManager::Delete1Click()
{
    if (!AllowDelete || musicList->count() == 0)
        return;
    const std::vector<const Music*> songs = SelectedSongs();
    if (songs.empty() || !Prompts().ConfirmDelete(static_cast<int>(songs.size())))
        return;
    StopPlayer();
    {
        Hourglass wait;
        DeleteSongs(Archive, songs);
    }
    MarkModified();
    grpShowClick();
}

} // namespace zev::editor

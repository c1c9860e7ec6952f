/*
 * Lists the songs of one HOG archive by group and filter, and plays, saves, copies and changes
 * them. FillList builds the lines, each carrying a pointer to its song, and ShowSelection then
 * opens the chosen song in the player and sets which commands can be used. The commands that
 * replace, adjust, paste, delete or revert songs close the player first, collect what they did in
 * an ArchiveChanges, pass it to Keep for the undo history and then rebuild the list, so that no
 * line points to a record that has gone. SelectedCount and LoadedIndex are the state these steps
 * share.
 */
#include "editor/music/MusicManager.h"

#include "audio/SongRenderer.h"
#include "addons/MusicPack.h"
#include "addons/MusicPackTarget.h"
#include "audio/SongSynth.h"
#include "core/base/ExportNames.h"
#include "core/base/TextFunctions.h"
#include "core/base/Paths.h"
#include "core/base/ScratchFiles.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"
#include "core/hog/MusicEditing.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/platform/UndoHistoryWindow.h"
#include "editor/platform/Buttons.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/EditMenuState.h"
#include "editor/platform/ExportAll.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/ScreenFit.h"
#include "editor/platform/QtText.h"
#include "editor/platform/AdjustVolumeDialog.h"
#include "editor/platform/ListChangeCommand.h"
#include "editor/platform/UndoKeys.h"
#include "editor/music/MusicPackMaker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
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
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace zev::editor {

namespace {

// In dialog units, quarters of the list's base unit. The headings in the constructor repeat these
// three numbers, so a column moved here has to be moved there too, or its heading stands over the
// wrong text.
const std::vector<int> MusicListTabStops = {128, 160, 209};

struct GroupItem {
    const char* Name;
    const char* Text;
    const char* Letter;
};
// A row's index is also the id of its radio button, which Shown uses to find the Letter to compare
// with the song's group. The constructor loops over exactly three rows, so a new group needs that
// count raised.
constexpr GroupItem GroupItems[] = {
    {"levelsButton", "&Levels", "L"},
    {"intermissionButton", "&Intermission", "I"},
    {"otherButton", "O&ther", "?"},
};

// The list's pop-up menu is the window's Edit menu.
class SongListBox final : public TabStopList {
public:
    SongListBox(QWidget* parent, QMenu* popup) : TabStopList(parent), Popup(popup) {}

protected:
    // exec takes screen coordinates, hence globalPos, and returns when the menu closes.
    void contextMenuEvent(QContextMenuEvent* event) override { Popup->exec(event->globalPos()); }

private:
    // Not owned: MusicManager's constructor makes the menu as a child of the window.
    QMenu* Popup;
};

// Negative times are raised to 0 before the cast, as -1 taken as an unsigned 64-bit number would
// be an enormous time.
QString TimeText(qint64 positionMs, qint64 lengthMs)
{
    return FromStd(FormatPlayTime(static_cast<std::uint64_t>(std::max<qint64>(positionMs, 0)))) +
           QStringLiteral(" / ") + FromStd(FormatPlayTime(static_cast<std::uint64_t>(std::max<qint64>(lengthMs, 0))));
}

} // namespace

// Deleting is allowed only for a file managed as ManagedFile::Document; AllowDelete also decides
// in MakeMusicPack whether the archive itself is named as a target. The archive path may be empty,
// and the checks of file names then speak of a "HOG document" instead.
MusicManager::MusicManager(DocumentHost& host, std::string archivePath, const QString& title, HogArchive& archive,
                       std::function<void()> markModified, ManagedFile file, QWidget* owner)
    : QDialog(owner), Host(host), SourceFile(std::move(archivePath)), Archive(archive),
      MarkModified(std::move(markModified)),
      AllowDelete(file == ManagedFile::Document)
{
    setObjectName(QStringLiteral("MusicManager"));
    setWindowTitle(QStringLiteral("Music Manager - ") + title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpContext(this, HelpMusicManager);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    editMenu = edit;
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("popupMenu"));
    // Each command exists twice, as an action of the Edit menu and as one of the pop-up. Both are
    // kept so that they can be switched on and off together.
    std::tie(copyItem, copyPopupItem) =
        AddEditCommand(edit, popup, "copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopySelected(); });
    std::tie(pasteItem, pastePopupItem) =
        AddEditCommand(edit, popup, "paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteResources(); });
    std::tie(deleteItem, deletePopupItem) =
        AddEditCommand(edit, popup, "delete", "&Delete", QKeySequence(Qt::Key_Delete), [this] { DeleteSelected(); });
    edit->addSeparator();
    popup->addSeparator();
    std::tie(revertItem, revertPopupItem) =
        AddEditCommand(edit, popup, "revert", "Re&vert to saved", QKeySequence(), [this] { RevertSelected(); });
    // Off until ShowSelection finds that SongsToRevert has something to offer.
    revertItem->setEnabled(false);
    revertPopupItem->setEnabled(false);

    // Left: what to show, the player and the commands.
    auto* showBox = new QGroupBox(QStringLiteral("Show:"), this);
    showBox->setObjectName(QStringLiteral("showBox"));
    auto* showLayout = new QVBoxLayout(showBox);
    showGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(GroupItems[i].Text), showBox);
        r->setObjectName(QString::fromLatin1(GroupItems[i].Name));
        showGroup->addButton(r, i);
        showLayout->addWidget(r);
    }
    connect(showGroup, &QButtonGroup::idClicked, this, [this] { RunGuarded([this] { FillList(); }); });

    playerState = new QLabel(QStringLiteral("Time:"), this);
    playerState->setObjectName(QStringLiteral("playerState"));
    playerPosition = new QLabel(QStringLiteral("0:00"), this);
    playerPosition->setObjectName(QStringLiteral("playerPosition"));
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(playerState);
    timeRow->addWidget(playerPosition, 1);

    player = new MediaPlayer(this);
    player->setObjectName(QStringLiteral("player"));
    player->setDeviceType(MediaDevice::Sequencer);
    player->setSoundFont(Host.SoundFont());
    connect(player, &MediaPlayer::clicked, this,
            [this](MediaButton b) { RunGuarded([this, b] { OnPlayerButton(b); }); });
    connect(player, &MediaPlayer::notify, this, [this] { RunGuarded([this] { mediaPlayNotify(); }); });

    saveHmpButton = MakeButton(this, "saveHmpButton", QStringLiteral("Save &HMP..."));
    saveMidiButton = MakeButton(this, "saveMidiButton", QStringLiteral("Save &MIDI..."));
    saveWavButton = MakeButton(this, "saveWavButton", QStringLiteral("Save &WAV..."));
    exportAllButton = MakeButton(this, "exportAllButton", QStringLiteral("E&xport all..."));
    replaceButton = MakeButton(this, "replaceButton", QStringLiteral("&Replace..."));
    adjustVolumeButton = MakeButton(this, "adjustVolumeButton", QStringLiteral("&Adjust volume..."));
    musicPackButton = MakeButton(this, "musicPackButton", QStringLiteral("Make music &pack..."));
    okButton = MakeButton(this, "okButton", QStringLiteral("&Done"));
    okButton->setDefault(true);
    ConnectCommand(musicPackButton, [this] { MakeMusicPack(); });
    ConnectCommand(saveHmpButton, [this] { ExportSelectedAsHmp(); });
    ConnectCommand(saveMidiButton, [this] { ExportSelectedAsMidi(); });
    ConnectCommand(saveWavButton, [this] { ExportSelectedAsWav(); });
    ConnectCommand(exportAllButton, [this] { ExportAll(); });
    ConnectCommand(replaceButton, [this] { ReplaceSelected(); });
    ConnectCommand(adjustVolumeButton, [this] { AdjustSelectedVolume(); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* left = new QVBoxLayout;
    left->addWidget(showBox);
    left->addLayout(timeRow);
    left->addWidget(player, 0, Qt::AlignLeft);
    left->addStretch(1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {saveHmpButton, saveMidiButton, saveWavButton, exportAllButton, replaceButton, adjustVolumeButton})
        buttons->addWidget(b);
    buttons->addSpacing(6);
    buttons->addWidget(musicPackButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);

    // Right: the filter, the column headings and the list.
    filterEdit = new QLineEdit(this);
    LeaveUndoKeysToWindow(*filterEdit);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setPlaceholderText(QStringLiteral("Filter by name or description"));
    filterEdit->setClearButtonEnabled(true);
    connect(filterEdit, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { FillList(); }); });

    songList = new SongListBox(this, popup);
    songList->setObjectName(QStringLiteral("songList"));
    songList->SetDragOut([this](const std::string& folder) { return WriteSelectedInto(folder); });
    songList->SetSorted(true);
    songList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    songList->SetTabStops(MusicListTabStops);
    songList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the "Rep" column ends inside the list
    connect(songList, &QListWidget::itemSelectionChanged, this, [this] { RunGuarded([this] { ShowSelection(); }); });
    connect(songList, &QListWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { PlaySelected(); }); });

    // Headings stand over the columns' stops, which are in dialog units of the list's font.
    const int unit = songList->BaseUnit();
    const int textLeft = songList->frameWidth() + 4;
    auto* headings = new QWidget(this);
    const struct {
        const char* Name;
        const char* Text;
        int Stop;
    } captions[] = {{"descriptionHeading", "Description", 0}, {"lengthHeading", "Length", 128}, {"nameHeading", "Name", 160}, {"repHeading", "Rep", 209}};
    // Follows the right edge of the furthest heading. The list's least width is this plus the
    // scroll bar and 8, but at least 409: headings 380 wide with a 17 pixel bar give 405, so 409
    // is used, while headings 420 wide give 445.
    int headingsWidth = 0;
    for (const auto& c : captions) {
        auto* label = new QLabel(QString::fromLatin1(c.Text), headings);
        label->setObjectName(QString::fromLatin1(c.Name));
        label->adjustSize();
        // Stop is multiplied by the unit before the division by 4, so nothing is rounded early:
        // with a unit of 7, stop 209 gives 1463 / 4 = 365, whereas 7 / 4 first would give 209.
        label->move(textLeft + c.Stop * unit / 4, 0);
        headingsWidth = std::max(headingsWidth, label->x() + label->width());
    }
    headings->setFixedHeight(fontMetrics().height() + 2);
    // The list shows every column whole, however large the font.
    songList->setMinimumSize(std::max(409, headingsWidth + songList->verticalScrollBar()->sizeHint().width() + 8),
                              120);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(filterEdit);
    right->addSpacing(2);
    right->addWidget(headings);
    right->addWidget(songList, 1);

    auto* body = new QHBoxLayout(ScrollingBody(*this, buttons));
    BodyFrameLayout(*this)->setMenuBar(menuBar);
    body->addLayout(left);
    body->addLayout(right, 1);

    // Ticks five times a second for as long as the window lives; OnPlayTimer renews the time label
    // only while a song plays.
    playTimer = new QTimer(this);
    playTimer->setObjectName(QStringLiteral("playTimer"));
    playTimer->setInterval(200);
    connect(playTimer, &QTimer::timeout, this, [this] { OnPlayTimer(); });
    playTimer->start();

    // The old window's size is the least it gets; larger fonts make it larger.
    body->activate();
    // expandedTo takes the larger value of each side by itself: a needed size of 600 x 300 gives
    // 600 x 314. The layout is activated first so that the minimum measured here counts the
    // widgets just added.
    const QSize least = QSize(553, 314).expandedTo(WholeMinimumSize(*this));
    FitOnScreen(*this, least, least);

    // Nothing is listed yet, so Copy and Delete start off and Paste depends on the clipboard
    // alone.
    UpdateEditMenu({.Copy = false, .Paste = ResourceClipboard().CanPaste(ClipMusic), .Delete = false});
    // setChecked does not emit idClicked, which needs a click, so the list has to be filled by an
    // explicit call.
    showGroup->button(0)->setChecked(true);
    FillList();
}

// The player is a child widget and is deleted only later, by the base class, so it can still be
// used here.
MusicManager::~MusicManager() { player->close(); }

// Escape and the window's close button arrive here. Changes are made in the archive as they
// happen, so there is nothing to cancel and the dialog ends as accepted either way.
void MusicManager::reject() { accept(); }

// Each line stores the address of its song as an integer in UserRole, so the pointer holds only
// while that record exists, and the list must be rebuilt once songs have gone. A line outside the
// list, such as -1, gives null.
Music* MusicManager::SongOfLine(int line) const
{
    QListWidgetItem* it = songList->item(line);
    return it ? reinterpret_cast<Music*>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

QString MusicManager::LineText(const Music& music) const
{
    return FromStd(MusicListLine(music, MusicDescriptionOf(std::string_view(music.Name))));
}

// A song must be in the checked group and, unless the filter is blank, contain the filter in its
// name or description, in capitals or not. checkedId is -1 while no button is checked, and that
// counts as the first group.
bool MusicManager::Shown(const Music& music) const
{
    const int group = std::max(showGroup->checkedId(), 0);
    if (MusicGroupOf(std::string_view(music.Name)) != GroupItems[group].Letter)
        return false;
    const QString filter = filterEdit->text().trimmed();
    if (filter.isEmpty())
        return true;
    return FromStd(music.Name).contains(filter, Qt::CaseInsensitive) ||
           FromStd(MusicDescriptionOf(std::string_view(music.Name))).contains(filter, Qt::CaseInsensitive);
}

std::vector<const Music*> MusicManager::SelectedSongs() const
{
    std::vector<const Music*> songs;
    for (int line : songList->SelectedRows())
        songs.push_back(SongOfLine(line));
    return songs;
}

// Selects without running ShowSelection: signals are blocked, so SelectedCount is set by hand and
// the callers run ShowSelection afterwards. NoUpdate moves the current row alone and leaves the
// selecting to SelectRow.
void MusicManager::SelectOnly(int line)
{
    const QSignalBlocker block(songList);
    songList->clearSelection();
    songList->setCurrentRow(line, QItemSelectionModel::NoUpdate);
    songList->SelectRow(line);
    SelectedCount = 1;
}

void MusicManager::UpdateEditMenu(const EditMenuState& state)
{
    ApplyEditMenuState(state, {copyItem, copyPopupItem}, {pasteItem, pastePopupItem}, {deleteItem, deletePopupItem});
}

// The current row is the one with the focus, and it need not be selected. After a Ctrl click that
// takes row 5 out of a selection of 2 and 5, the current row is 5 but SelectedRows holds only 2,
// and 2 is returned.
int MusicManager::SelectedIndex() const
{
    if (SelectedCount != 1)
        return songList->currentRow();
    const std::vector<int> rows = songList->SelectedRows();
    return rows.empty() ? songList->currentRow() : rows.front();
}

// Rebuilds the lines from the archive with the first one selected, so the old place is lost unless
// the caller restores it, as SongsChanged does. The blocked signals and suspended updates end with
// the inner block, before ShowSelection runs.
void MusicManager::FillList()
{
    {
        UpdatesSuspended suspended(this);
        const QSignalBlocker block(songList);
        songList->clear();
        for (const auto& song : Archive.Songs)
            if (Shown(*song))
                songList->AddRow(LineText(*song), QVariant::fromValue(reinterpret_cast<quintptr>(song.get())));
        // Row numbers stand for other songs after a refill, so the loaded one is forgotten;
        // otherwise ShowSelection could take the new row 0 for the song already in the player.
        LoadedIndex = -1;
        // ShowSelection returns at once for an empty list, so the player, the buttons and the menu
        // are reset here instead.
        if (songList->count() == 0) {
            player->close();
            player->setEnabledButtons({});
            player->setEnabled(false);
            for (QPushButton* b : {saveHmpButton, saveMidiButton, saveWavButton, replaceButton, adjustVolumeButton})
                b->setEnabled(false);
            SelectedCount = 0;
            playerPosition->setText(QStringLiteral("0:00"));
            UpdateEditMenu({.Copy = false, .Delete = false});
            return;
        }
        SelectOnly(0);
    }
    // Typing into the filter refills the list at every key: the filter keeps the keys.
    if (!filterEdit->hasFocus())
        songList->setFocus();
    ShowSelection();
}

// Brings menus, buttons and player into line with the selection. The order matters: SelectedCount
// is renewed first because SelectedIndex depends on it, and the menus are set before the return
// for a song already loaded, so they follow the selection in that case too.
void MusicManager::ShowSelection()
{
    if (songList->count() == 0)
        return;
    SelectedCount = static_cast<std::int32_t>(songList->SelectedRows().size());
    // An empty selection is not left standing: the current row is selected again, or row 0 if
    // there is none. The blocker keeps this from calling the method again through
    // itemSelectionChanged.
    if (SelectedCount == 0) {
        const QSignalBlocker block(songList);
        songList->SelectRow(std::max(songList->currentRow(), 0));
        SelectedCount = 1;
    }
    UpdateEditMenu({.Copy = SelectedCount > 0, .Delete = SelectedCount > 0 && AllowDelete});
    for (QAction* a : {revertItem, revertPopupItem})
        a->setEnabled(!SongsToRevert().empty());
    // Opening a song means converting it to MIDI, so this is skipped while the current row is the
    // loaded one. Callers such as SongsChanged set LoadedIndex to -1 to get past this test when
    // the player was closed or the song changed.
    if (songList->currentRow() == LoadedIndex)
        return;

    {
        Hourglass wait;
        const int index = SelectedIndex();
        const Music* song = SongOfLine(index);
        // The buttons go off before the song is opened, and Play comes back only if openImage
        // succeeds, so a song that fails leaves the player without buttons.
        player->setEnabledButtons({});
        // A song that cannot be played (a damaged entry, no soundfont or device) leaves the other
        // commands working.
        bool loaded = false;
        RunGuarded([&] {
            loaded = player->openImage(MusicAsMidiBytes(*song, SourceFile), FromStd(song->Name));
        });
        if (loaded)
            player->setEnabledButtons({MediaButton::Play});
        player->setEnabled(SelectedCount == 1);
        ShowPosition();

        // Saving works for several songs, Replace for exactly one, and the volume for one that is
        // not a MIDI entry; AdjustSelectedVolume tests that last condition again.
        const bool one = SelectedCount == 1;
        for (QPushButton* b : {saveHmpButton, saveMidiButton, saveWavButton})
            b->setEnabled(SelectedCount > 0);
        replaceButton->setEnabled(one);
        adjustVolumeButton->setEnabled(one && song && !song->IsMidiEntry());
    }
    // With a single song selected, the loaded row is the selected one, which may differ from the
    // current row.
    LoadedIndex = SelectedCount != 1 ? songList->currentRow() : SelectedIndex();
}

// Runs on a double click. play() is called directly, without a press on the player, so the buttons
// of a playing song are set here just as OnPlayerButton sets them for Play.
void MusicManager::PlaySelected()
{
    QListWidgetItem* focused = songList->currentItem();
    if (!focused || !focused->isSelected() || !player->isOpen())
        return;
    player->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
    player->play();
}

void MusicManager::ShowPosition()
{
    playerPosition->setText(player->isOpen() ? TimeText(player->position(), player->length())
                                              : QStringLiteral("0:00"));
}

// For Play and Pause this only sets which buttons can be pressed next. If the player is already
// paused, Pause brings back the buttons of a playing song; otherwise Play is added to them. Stop
// and Prev also rewind the song.
void MusicManager::OnPlayerButton(MediaButton button)
{
    const bool paused = player->mode() == MediaMode::Paused;
    switch (button) {
    case MediaButton::Play:
        player->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        break;
    case MediaButton::Pause:
        if (paused)
            player->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        else
            player->setEnabledButtons({MediaButton::Play, MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        break;
    case MediaButton::Stop:
    case MediaButton::Prev:
        // Back to the start now, so the time shown is where the player will be.
        player->previous();
        player->setEnabledButtons({MediaButton::Play});
        ShowPosition();
        break;
    }
}

// Runs when the player sends notify: the song goes back to its start and Play is the one button
// left, as after Stop.
void MusicManager::mediaPlayNotify()
{
    player->previous();
    player->setEnabledButtons({MediaButton::Play});
    ShowPosition();
}

void MusicManager::OnPlayTimer()
{
    if (player->mode() == MediaMode::Playing)
        ShowPosition();
}

// Closes the song before its record may change or go. LoadedIndex is not touched here; FillList
// and SongsChanged reset it, and that is what makes ShowSelection open a song again.
void MusicManager::StopPlayer()
{
    player->setEnabledButtons({MediaButton::Play});
    player->stop();
    player->close();
}

// Name i belongs to song i, which the callers rely on when they walk both lists. All names are
// checked before the list is returned, so the check comes ahead of the first file written.
std::vector<std::string> MusicManager::FolderNames(const std::vector<const Music*>& songs,
                                                 std::string_view extension) const
{
    std::vector<std::string> names = ProposedSongFileNames(songs, extension);
    // Entry names become file names in the chosen folder: none may reach outside it.
    for (const std::string& name : names)
        CheckPlainFileName(name, SourceFile.empty() ? "HOG document" : FileNamePart(SourceFile));
    return names;
}

void MusicManager::ExportSelectedAsHmp() { SaveSongs(SongFile::Hmp); }

void MusicManager::ExportSelectedAsMidi() { SaveSongs(SongFile::Midi); }

// One selected song gets a save dialog with a proposed name, several go into a chosen folder under
// proposed names. Cancelling either writes nothing. The write helper is where the format picks the
// saving function, so both ways share it.
void MusicManager::SaveSongs(SongFile format)
{
    const bool asHmp = format == SongFile::Hmp;
    if (songList->count() == 0)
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
                // The inner block ends the hourglass before the message appears.
                Hourglass wait;
                const ScratchSweep sweep; // the folder looked through once for them all
                for (std::size_t i = 0; i < songs.size(); ++i)
                    write(*songs[i], JoinPath(ToStd(*dir), names[i]));
            }
            Prompts().Information(FromStd(CountText(static_cast<std::uint64_t>(SelectedCount), "music file", "music files")) +
                                  QStringLiteral(" saved to disk."));
        }
    } else {
        const Music* song = SongOfLine(SelectedIndex());
        FileDialog dialog(QStringLiteral("Save music"),
                           asHmp ? QStringLiteral("HMP files (*.hmp)|*.hmp") : QStringLiteral("MIDI files (*.mid)|*.mid"),
                           asHmp ? QStringLiteral("HMP") : QStringLiteral("MID"),
                           asHmp ? QStringLiteral("SaveHMPDlg") : QStringLiteral("SaveMIDDlg"));
        dialog.FileName = FromStd(ProposedSongFileName(song->Name, extension));
        dialog.Options = SaveDialogOptions;
        dialog.InitialDir = Host.StartFolder(FolderKind::Songs);
        if (const auto target = Prompts().SaveFile(dialog)) {
            Host.RememberFolder(FolderKind::Songs, *target);
            Hourglass wait;
            write(*song, ToStd(*target));
        }
    }
    songList->setFocus();
}

// The list calls this for songs dragged out of it, with the folder to write into. The paths
// returned are in the order of the selected songs.
std::vector<std::string> MusicManager::WriteSelectedInto(const std::string& folder)
{
    // MIDI, which every other program plays; the game's HMP is a Save away.
    const std::vector<const Music*> songs = SelectedSongs();
    const std::vector<std::string> names = FolderNames(songs, ".mid");
    std::vector<std::string> files;
    Hourglass wait;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        files.push_back(JoinPath(folder, names[i]));
        SaveMusicAsMidi(*songs[i], files.back(), SourceFile);
    }
    return files;
}

// Takes the songs straight from the archive, so the group, the filter and the selection do not
// limit what is exported.
void MusicManager::ExportAll()
{
    std::vector<const Music*> songs;
    for (const auto& song : Archive.Songs)
        songs.push_back(song.get());
    if (songs.empty())
        return;
    const PromptAnswer kind = Prompts().Message(
        MessageKind::Confirmation,
        QStringLiteral("Export the %1 as MIDI files?\r\rYes: MIDI files (.mid), which other programs play.\rNo: HMP "
                       "files (.hmp), as the game holds its songs.")
            .arg(songs.size() == 1 ? QStringLiteral("song") : QStringLiteral("%1 songs").arg(songs.size())),
        PromptButtons::YesNoCancel);
    if (kind == PromptAnswer::Cancel)
        return;
    const bool asHmp = kind == PromptAnswer::No;
    const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
    if (!dir)
        return;
    Host.SetSaveDir(*dir);
    // The names the single saves propose, each once and none outside the folder.
    const ExportNames planned = NameExportFiles(ProposedSongFileNames(songs, asHmp ? ".hmp" : ".mid"), "",
                                                SourceFile.empty() ? "HOG document" : FileNamePart(SourceFile));
    // Names can be refused, so a file's place in planned.Files need not be its song's place;
    // f.Index leads back to the right entry of songs. Each writer keeps a plain pointer to its
    // song and to the window, so both must last until the writers have run.
    std::vector<ExportAllFile> files;
    for (const ExportFileName& f : planned.Files)
        files.push_back({FromStd(f.FileName), [this, asHmp, song = songs[f.Index]](const std::string& path) {
                             if (asHmp)
                                 SaveMusicAsHmp(*song, path, SourceFile);
                             else
                                 SaveMusicAsMidi(*song, path, SourceFile);
                             return std::size_t{1};
                         }});
    QStringList leftOut;
    for (const std::string& reason : planned.Refused)
        leftOut << FromStd(reason);
    ExportAllFiles(this, *dir, std::move(files), leftOut);
    songList->setFocus();
}

// Both branches fill songs and targets in step, so SaveWav can treat a single song and a batch
// alike. Cancelling a dialog leaves before anything is rendered, with the focus back in the list.
void MusicManager::ExportSelectedAsWav()
{
    if (songList->count() == 0)
        return;
    std::vector<const Music*> songs;
    std::vector<std::string> targets;
    if (SelectedCount != 1) {
        const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
        if (!dir) {
            songList->setFocus();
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
        dialog.InitialDir = Host.StartFolder(FolderKind::Songs);
        const auto target = Prompts().SaveFile(dialog);
        if (!target) {
            songList->setFocus();
            return;
        }
        Host.RememberFolder(FolderKind::Songs, *target);
        songs = {song};
        targets = {ToStd(*target)};
    }
    SaveWav(songs, targets);
    songList->setFocus();
}

// targets[i] is the file for songs[i]. The batch ends at the first song that returns a negative
// time or is cancelled; files finished before it are left on disk and no closing message is shown.
void MusicManager::SaveWav(const std::vector<const Music*>& songs, const std::vector<std::string>& targets)
{
    const std::string font = audio::SongSoundFont(Host.SoundFont());
    if (font.empty())
        return; // said once already
    // Each song has 1000 steps of the bar. For the second of three songs base is 1000, so half way
    // through it the bar stands at 1000 + 500 of 3000.
    QProgressDialog progress(QStringLiteral("Rendering..."), QStringLiteral("&Cancel"), 0,
                             static_cast<int>(songs.size()) * 1000, this);
    progress.setObjectName(QStringLiteral("wavProgress"));
    progress.setWindowTitle(QStringLiteral("Save WAV"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With these two left on, the dialog would reset and hide itself on reaching its maximum,
    // while the loop still asks it whether Cancel was pressed.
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
                // The call with done equal to total is let through even inside the 50 ms, so the
                // bar reaches the end of the song's share.
                if (sinceShown.elapsed() < 50 && done < total)
                    return true;
                sinceShown.restart();
                // A total of 0 counts as finished, which also avoids a division by zero.
                progress.setValue(base + (total ? static_cast<int>(done * 1000 / total) : 1000));
                // Lets clicks in while the render keeps the program busy, so that wasCanceled can
                // turn true.
                QApplication::processEvents();
                return !progress.wasCanceled();
            });
        if (ms < 0 || progress.wasCanceled())
            return;
    }
    progress.close();
    if (songs.size() > 1)
        Prompts().Information(FromStd(CountText(songs.size(), "music file", "music files")) + QStringLiteral(" saved to disk."));
}

void MusicManager::MakeMusicPack()
{
    StopPlayer();
    // A main file of the game is never the pack's target: only an add-on is offered for it.
    const QString archiveName = !AllowDelete ? QString()
                                : SourceFile.empty() ? QStringLiteral("this HOG file")
                                                     : QFileInfo(FromStd(SourceFile)).fileName();
    if (MakeMusicPackOf(Host, Archive, SourceFile, archiveName, this, History, HistoryPath)) {
        // With no undo stack to record the step, the document is marked as modified directly.
        if (!History.Stack)
            MarkModified();
        FillList();
    }
}

void MusicManager::ReplaceSelected()
{
    if (songList->count() == 0)
        return;
    const int line = SelectedIndex();
    Music* song = SongOfLine(line);
    FileDialog dialog(QStringLiteral("Replace music with:"),
                       QStringLiteral("Music (*.mid, *.hm?)|*.mid;*.hm?|MIDI Music (*.mid)|*.mid|HMP Music (*.hm?)|*.hm?"),
                       QStringLiteral("MID"), QStringLiteral("OpenMusicDlg"));
    dialog.Options = OpenDialogOptions;
    dialog.InitialDir = Host.StartFolder(FolderKind::Songs);
    const auto chosen = Prompts().OpenFile(dialog);
    if (chosen)
        Host.RememberFolder(FolderKind::Songs, *chosen);
    if (chosen && song) {
        StopPlayer();
        // Reset before the attempt, so that ShowSelection opens the song again whether or not it
        // was replaced, now that StopPlayer has closed it.
        LoadedIndex = -1;
        bool replaced = false;
        ArchiveChanges changes;
        {
            Hourglass wait;
            replaced = ReplaceSongFromFile(Archive, *song, ToStd(*chosen), changes);
        }
        if (replaced) {
            Keep(QStringLiteral("Replace ") + FromStd(song->Name), std::move(changes));
            SongsChanged(line);
        } else {
            ShowSelection();
        }
    }
    songList->setFocus();
}

void MusicManager::SongsChanged(int line)
{
    FillList();
    if (songList->count() > 0)
        SelectOnly(std::clamp(line, 0, songList->count() - 1));
    LoadedIndex = -1;
    ShowSelection();
    songList->setFocus();
}

// Hands a finished change to the undo history, or marks the document as modified when PushDone
// does not take it.
void MusicManager::Keep(const QString& text, ArchiveChanges changes)
{
    // takeIn is stored with the step and may run long after this call, so it holds copies and not
    // the window. The path is asked for at that moment, since it can change after the step was
    // made; fallback serves if no path function was set.
    const std::function<std::string()> path = HistoryPath;
    const std::string fallback = SourceFile;
    const std::function<void(ArchiveChanges&)> takeIn = [path, fallback](ArchiveChanges& c) {
        c.TakeIn(path ? path() : fallback);
    };
    if (!PushDone(History, text, std::move(changes), takeIn))
        MarkModified();
}

// From here on Keep and ArchiveFile ask archivePath for the file instead of using SourceFile. The
// callback remakes the list when the history has changed the songs.
void MusicManager::SetHistory(HistoryTarget history, std::function<std::string()> archivePath)
{
    HistoryPath = std::move(archivePath);
    FollowHistory(*this, History, history, *editMenu, Host, [this] { ShowChangedSongs(); });
}

void MusicManager::ShowChangedSongs()
{
    // The records of the lines may have left the list: the lines are made anew, the place kept.
    StopPlayer();
    // Only row numbers are read here, not the song pointers in the lines, which may no longer be
    // valid. The place is taken before SongsChanged clears the list.
    const int line = SelectedIndex();
    SongsChanged(line);
}

void MusicManager::AdjustSelectedVolume()
{
    if (songList->count() == 0)
        return;
    const int line = SelectedIndex();
    Music* song = SongOfLine(line);
    if (!song || song->IsMidiEntry())
        return;
    StopPlayer();
    const std::string source = SourceFile;
    // The adjusted song is a separate HmpFile, made anew for the percentage asked; the archive
    // gets one only through ApplyVolumeAdjustedSong, after the dialog is accepted. If none can be
    // made, the dialog receives empty bytes.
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
            ArchiveChanges changes;
            ApplyVolumeAdjustedSong(Archive, *song, std::move(adjusted), changes);
            Keep(QStringLiteral("Adjust volume of ") + FromStd(song->Name), std::move(changes));
            SongsChanged(line);
        });
    }
    // Reached after Cancel too: StopPlayer closed the song before the dialog came up, so it has to
    // be opened again even when nothing changed.
    LoadedIndex = -1;
    ShowSelection();
    songList->setFocus();
}

// The path function is asked at each call, so a path that has changed since the window opened is
// followed.
std::string MusicManager::ArchiveFile() const { return HistoryPath ? HistoryPath() : SourceFile; }

// A song can go back only if it has a replacement and the archive has a file to read the old one
// from. Without a file the result is empty, which also turns Revert off in the menus.
std::vector<const Music*> MusicManager::SongsToRevert() const
{
    std::vector<const Music*> out;
    if (ArchiveFile().empty())
        return out;
    for (const Music* s : SelectedSongs())
        if (s && s->HasReplacement())
            out.push_back(s);
    return out;
}

void MusicManager::RevertSelected()
{
    const std::vector<const Music*> songs = SongsToRevert();
    if (songs.empty())
        return;
    StopPlayer();
    const int line = SelectedIndex();
    ArchiveChanges changes;
    std::size_t reverted = 0;
    QString only;
    {
        Hourglass wait;
        // The saved songs are read afresh from the file. RevertSong tells for each one whether it
        // was taken back, and songs for which it was not are left out of the count.
        HogArchive saved = ReadHogArchive(ArchiveFile());
        for (const Music* s : songs) {
            // Copied before RevertSong, which changes the record. The last name reverted is kept
            // in only, so a step for a single song can carry that song's name.
            const QString name = FromStd(s->Name);
            if (RevertSong(Archive, *s, saved, changes)) {
                ++reverted;
                only = name;
            }
        }
    }
    if (reverted == 0) {
        Prompts().Information(FromStd(ArchiveFile()) + QStringLiteral(" holds no song of that name to go back to."));
        return;
    }
    Keep(StepText(QStringLiteral("Revert"), reverted, QStringLiteral("songs"), only), std::move(changes));
    SongsChanged(line);
}

// The clipboard is emptied first, so copying with nothing selected still drops what it held.
// Afterwards the clipboard itself is asked whether music can be pasted.
void MusicManager::CopySelected()
{
    ResourceClipboard().Clear();
    const std::vector<const Music*> songs = SelectedSongs();
    if (songs.empty())
        return;
    {
        Hourglass wait;
        ResourceClipboard().CopySongs(songs, SourceFile);
    }
    UpdateEditMenu({.Paste = ResourceClipboard().CanPaste(ClipMusic)});
}

void MusicManager::PasteResources()
{
    if (!ResourceClipboard().CanPaste(ClipMusic))
        return;
    StopPlayer();
    ArchiveChanges changes;
    SongCopies clip = ResourceClipboard().PasteSongs();
    {
        Hourglass wait;
        PasteSongs(Archive, clip, changes);
    }
    // An empty clip has no front(), hence the test before the first name is read. FillList then
    // selects the top line, not the pasted songs.
    Keep(StepText(QStringLiteral("Paste"), clip.size(), QStringLiteral("songs"),
                  clip.empty() ? QString() : FromStd(clip.front()->Name)),
         std::move(changes));
    FillList();
}

// AllowDelete is tested here as well as in the menu state, so a main file keeps its songs however
// the command is reached. Nothing is touched before the question is confirmed.
void MusicManager::DeleteSelected()
{
    if (!AllowDelete || songList->count() == 0)
        return;
    const std::vector<const Music*> songs = SelectedSongs();
    if (songs.empty() || !Prompts().ConfirmDelete(static_cast<int>(songs.size())))
        return;
    StopPlayer();
    // The step's text is made while the songs are still in the archive, since DeleteSongs takes
    // them out. FillList at the end drops the lines that pointed to them.
    const QString text = StepText(QStringLiteral("Delete"), songs.size(), QStringLiteral("songs"), FromStd(songs.front()->Name));
    ArchiveChanges changes;
    {
        Hourglass wait;
        DeleteSongs(Archive, songs, changes);
    }
    Keep(text, std::move(changes));
    FillList();
}

} // namespace zev::editor

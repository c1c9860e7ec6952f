/*
 * Runs the dialog that lists, plays, exports and edits sounds kept in two parallel lists, index 1
 * for 11 kHz and 2 for 22 kHz. The radio buttons and the filter lead to FillList, which makes rows
 * that each carry a raw Sound pointer; ShowSelection then sets the commands and loads the player
 * and the wave strip. Edits go through the undo history if there is one, otherwise straight in,
 * followed by MarkChanged. LastIndex tells whether the focused row is already loaded, RowsMadeFrom
 * whether the rows still match the lists. Hoard sounds can be played and exported but not edited.
 */
#include "editor/sounds/SoundManager.h"

#include "core/base/ExportNames.h"
#include "editor/platform/UndoHistoryWindow.h"
#include "editor/platform/ExportAll.h"

#include "core/base/TextFunctions.h"
#include "core/base/Paths.h"
#include "core/base/ScratchFiles.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/ResourceClipboard.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"
#include "core/sounds/SoundManagerLogic.h"
#include "core/sounds/SoundVolume.h"
#include "core/sounds/SoundLevels.h"
#include "core/sounds/Wav.h"
#include "editor/platform/ListChangeCommand.h"
#include "editor/platform/SwapRecordsCommand.h"
#include "editor/platform/Buttons.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/EditMenuState.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/ScreenFit.h"
#include "editor/platform/QtText.h"
#include "editor/platform/AdjustVolumeDialog.h"
#include "editor/platform/UseInMissionHog.h"
#include "editor/platform/UndoKeys.h"
#include "editor/sounds/SoundListBox.h"
#include "editor/sounds/WaveStrip.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <cmath>

namespace zev::editor {

namespace {

constexpr QSize DefaultClientSize(537, 393);
const QString WavFilter = QStringLiteral("Sounds (*.wav)|*.wav");

// A sound without a group gives '\0', because front() on an empty string is undefined. FillList
// hands this function to SoundsInCategory, which sorts out the sounds of the chosen category with
// it.
char GroupLetterOf(const Sound& sound)
{
    const std::string group = SoundGroupOf(sound);
    return group.empty() ? '\0' : group.front();
}

} // namespace

// Builds all widgets first and connects the rate, category and filter controls last. The starting
// rate and category are checked before those connections exist, so the list is filled once, by the
// call at the end, when the widgets FillList touches have all been made.
SoundManager::SoundManager(DocumentHost& host, SoundManagerFiles set, std::function<void()> markChanged, QWidget* owner)
    : QDialog(owner), Host(host), Set(std::move(set)), MarkChanged(std::move(markChanged))
{
    setObjectName(QStringLiteral("SoundManager"));
    setWindowTitle(QStringLiteral("Sound Manager"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    SetHelpContext(this, HelpSoundManager);

    // Menus: the Edit menu takes the keys; the pop-up's items show them only.
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    editMenu = edit;
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("popupMenu"));
    // Each command yields two actions, one for the Edit menu and one for the pop-up. Both are kept
    // because SetEditMenu and ShowSelection have to enable or grey the two together.
    std::tie(copyItem, copyPopupItem) =
        AddEditCommand(edit, popup, "copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopySelected(); });
    std::tie(pasteItem, pastePopupItem) =
        AddEditCommand(edit, popup, "paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteResources(); });
    std::tie(deleteItem, deletePopupItem) =
        AddEditCommand(edit, popup, "delete", "&Delete", QKeySequence(Qt::Key_Delete), [this] { DeleteSelected(); });
    edit->addSeparator();
    popup->addSeparator();
    std::tie(useInMissionItem, useInMissionPopupItem) = AddEditCommand(
        edit, popup, "useInMission", "&Use in a mission HOG...", QKeySequence(), [this] { UseSelectedInMissionHog(); });
    std::tie(revertItem, revertPopupItem) =
        AddEditCommand(edit, popup, "revert", "Re&vert to saved", QKeySequence(), [this] { RevertSelected(); });
    // Nothing is selected yet. ShowSelection enables both items once PositionsToRevert finds
    // something to take back.
    revertItem->setEnabled(false);
    revertPopupItem->setEnabled(false);

    // The "Show:" group, with the cover over the hoard item when there is no hoard to show.
    showBox = new QGroupBox(QStringLiteral("Show:"), this);
    showBox->setObjectName(QStringLiteral("showBox"));
    ShowItems = new QButtonGroup(this);
    auto* showLayout = new QVBoxLayout(showBox);
    showLayout->setSpacing(2);
    for (int i = 0; i < SoundCategoryCount; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(SoundCategories()[static_cast<std::size_t>(i)].Caption), showBox);
        item->setObjectName(QStringLiteral("showButton%1").arg(i));
        // The button's id is the category's index, and FillList passes checkedId() on to
        // SoundsInCategory, so the ids have to follow the order of SoundCategories().
        ShowItems->addButton(item, i);
        showLayout->addWidget(item);
    }
    auto* allItem = new QRadioButton(QStringLiteral("All so&unds"), showBox);
    allItem->setObjectName(QStringLiteral("showButton%1").arg(AllSoundsIndex));
    ShowItems->addButton(allItem, AllSoundsIndex);
    showLayout->addWidget(allItem);
    // The cover shows the item's caption without its key: Alt+H belongs to the item beneath.
    hoardCover = new QRadioButton(QStringLiteral("Hoard mode"), showBox);
    hoardCover->setObjectName(QStringLiteral("hoardCover"));
    // Outside any exclusive set the cover is a plain toggle: a click checks it, KeepCoverUnchecked
    // clears it again, and the category in use stays checked throughout.
    hoardCover->setAutoExclusive(false);
    hoardCover->setFocusPolicy(Qt::NoFocus);
    hoardCover->setAutoFillBackground(true);
    QPalette grey = hoardCover->palette();
    // The cover is not disabled; it only borrows the disabled colours to look grey. The Inactive
    // group is set as well, so that the caption does not change colour when the window loses the
    // focus.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        grey.setColor(QPalette::Active, role, grey.color(QPalette::Disabled, role));
    grey.setColor(QPalette::Inactive, QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    hoardCover->setPalette(grey);
    connect(hoardCover, &QRadioButton::clicked, this, [this] { KeepCoverUnchecked(); });
    ShowItems->button(HoardCategoryIndex)->installEventFilter(this);
    // Shown unless there is a hoard with a path. FillList later reads the cover's visibility to
    // decide whether hoard mode has to be turned back to another category, so hiding the cover
    // also opens the category.
    hoardCover->setVisible(!(Set.Hoard != nullptr && !Set.Hoard->Path.empty()));

    rateBox = new QGroupBox(QStringLiteral("Sampling rate"), this);
    rateBox->setObjectName(QStringLiteral("rateBox"));
    RateItems = new QButtonGroup(this);
    auto* rateLayout = new QVBoxLayout(rateBox);
    rateLayout->setSpacing(2);
    for (int k = 1; k <= 2; ++k) {
        auto* item = new QRadioButton(k == 1 ? QStringLiteral("&11 kHz") : QStringLiteral("&22 kHz"), rateBox);
        item->setObjectName(QStringLiteral("rateButton%1").arg(k));
        RateItems->addButton(item, k);
        rateLayout->addWidget(item);
    }

    conversionBox = new QGroupBox(QStringLiteral("Conversion:"), this);
    conversionBox->setObjectName(QStringLiteral("conversionBox"));
    conversionBox->setToolTip(QStringLiteral("How Replace makes the two rates from a WAV file: Classic takes the first "
                                             "channel's nearest samples; High quality mixes every channel, filters "
                                             "what the rate cannot hold and dithers to 8 bits"));
    ConversionItems = new QButtonGroup(this);
    auto* conversionLayout = new QVBoxLayout(conversionBox);
    conversionLayout->setSpacing(2);
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(i == 0 ? QStringLiteral("Classi&c") : QStringLiteral("High &quality"), conversionBox);
        item->setObjectName(i == 0 ? QStringLiteral("classicButton") : QStringLiteral("qualityButton"));
        ConversionItems->addButton(item, i);
        conversionLayout->addWidget(item);
    }
    // idClicked answers only the user's clicks, so checking the button from the host's setting
    // does not write that setting back.
    ConversionItems->button(Host.WavConversion() == SoundConversion::Quality ? 1 : 0)->setChecked(true);
    connect(ConversionItems, &QButtonGroup::idClicked, this,
            [this](int id) { Host.SetWavConversion(id == 1 ? SoundConversion::Quality : SoundConversion::Classic); });

    player = new MediaPlayer(this);
    player->setObjectName(QStringLiteral("player"));
    player->setDeviceType(MediaDevice::WaveAudio);
    playerState = new QLabel(QStringLiteral("Time:"), this);
    playerState->setObjectName(QStringLiteral("playerState"));
    playerPosition = new QLabel(FromStd(FormatSoundPlayTime(0)), this);
    playerPosition->setObjectName(QStringLiteral("playerPosition"));
    connect(player, &MediaPlayer::clicked, this, [this](MediaButton b) { OnPlayerButton(b); });
    connect(player, &MediaPlayer::notify, this, [this] { mediaPlayNotify(); });

    saveButton = MakeButton(this, "saveButton", QStringLiteral("&Save..."));
    exportAllButton = MakeButton(this, "exportAllButton", QStringLiteral("E&xport all..."));
    replaceButton = MakeButton(this, "replaceButton", QStringLiteral("&Replace..."));
    adjustVolumeButton = MakeButton(this, "adjustVolumeButton", QStringLiteral("&Adjust volume..."));
    okButton = MakeButton(this, "okButton", QStringLiteral("&Done"));
    okButton->setDefault(true);
    ConnectCommand(saveButton, [this] { ExportSelected(); });
    ConnectCommand(exportAllButton, [this] { ExportAll(); });
    ConnectCommand(replaceButton, [this] { ReplaceSelected(); });
    ConnectCommand(adjustVolumeButton, [this] { AdjustSelectedVolume(); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* filterLabel = new QLabel(QStringLiteral("Fi&lter:"), this);
    filterEdit = new QLineEdit(this);
    LeaveUndoKeysToWindow(*filterEdit);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setPlaceholderText(QStringLiteral("name or description"));
    filterEdit->setClearButtonEnabled(true);
    filterLabel->setBuddy(filterEdit);

    soundList = new SoundListBox(this, popup);
    soundList->setObjectName(QStringLiteral("soundList"));
    soundList->SetDragOut([this](const std::string& folder) { return WriteSelectedInto(folder); });
    soundList->SetSorted(true);
    soundList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    soundList->SetTabStops(std::vector<int>(SoundListTabStops.begin(), SoundListTabStops.end()));
    soundList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for every column up to the last stop, whatever the font.
    soundList->setMinimumWidth(soundList->NextStop(SoundListTabStops[2] * soundList->BaseUnit() / 4 + 1) +
                               soundList->BaseUnit() * 4 + 2 * soundList->frameWidth() +
                               soundList->verticalScrollBar()->sizeHint().width());
    connect(soundList, &QListWidget::itemSelectionChanged, this, [this] { RunGuarded([this] { ShowSelection(); }); });
    connect(soundList, &QListWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { PlaySelected(); }); });
    connect(soundList, &SoundListBox::spacePressed, this, [this] { RunGuarded([this] { PlayPauseKey(); }); });

    HeadingRow = new QWidget(this);
    const char* headings[] = {"Description", "Length", "Name", "Rep"};
    const char* headingNames[] = {"descriptionHeading", "lengthHeading", "nameHeading", "repHeading"};
    for (std::size_t i = 0; i < Headings.size(); ++i) {
        Headings[i] = new QLabel(QString::fromLatin1(headings[i]), HeadingRow);
        Headings[i]->setObjectName(QString::fromLatin1(headingNames[i]));
    }
    HeadingRow->setFixedHeight(Headings[0]->sizeHint().height());

    waveStrip = new WaveStrip(this);
    waveStrip->setObjectName(QStringLiteral("waveStrip"));

    playTimer = new QTimer(this);
    playTimer->setObjectName(QStringLiteral("playTimer"));
    // Up to twenty updates a second for the clock and the strip. The timer is started together
    // with playback, and OnPlayTimer ignores a tick unless the player is playing at that moment.
    playTimer->setInterval(50);
    connect(playTimer, &QTimer::timeout, this, [this] { OnPlayTimer(); });

    auto* time = new QHBoxLayout;
    time->addWidget(playerState);
    time->addWidget(playerPosition, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(showBox);
    left->addWidget(rateBox);
    left->addWidget(player, 0, Qt::AlignLeft);
    left->addLayout(time);
    left->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(exportAllButton);
    buttons->addWidget(replaceButton);
    buttons->addWidget(conversionBox);
    buttons->addWidget(adjustVolumeButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    auto* filter = new QHBoxLayout;
    filter->addWidget(filterLabel);
    filter->addWidget(filterEdit, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addLayout(filter);
    right->addSpacing(4);
    right->addWidget(HeadingRow);
    right->addWidget(soundList, 1);
    right->addSpacing(4);
    right->addWidget(waveStrip);
    auto* columns = new QHBoxLayout(ScrollingBody(*this, buttons));
    BodyFrameLayout(*this)->setMenuBar(menuBar);
    columns->addLayout(left);
    columns->addLayout(right, 1);

    // The old size is where the window starts; a larger font makes it larger, never cut.
    columns->activate();
    // expandedTo takes the larger value in each direction: a content minimum of 600 by 380 makes
    // the window start at 600 by 393. The layout is activated first so that the minimum reflects
    // the widgets just added.
    const QSize least = DefaultClientSize.expandedTo(WholeMinimumSize(*this));
    FitOnScreen(*this, least, least);

    SetEditMenu({.Copy = false, .Paste = PasteAllowed(), .Delete = false});
    // The rate first, then the category: the second fills the list.
    RateItems->button(2)->setChecked(true);
    ShowItems->button(0)->setChecked(true);
    connect(RateItems, &QButtonGroup::idClicked, this, [this] { RunGuarded([this] { ShowRate(); }); });
    // A change of category toggles two buttons, the old one off and the new one on; only the
    // second fills the list, so one change means one fill. Changes made by code arrive here too,
    // which is why FillList and StartAt block ShowItems while they check a button.
    connect(ShowItems, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            RunGuarded([this] { FillList(); });
    });
    connect(filterEdit, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { FillList(); }); });
    FillList();
}

// The player is a child widget and outlives this body. Closing it here ends playback while the
// members its signal handlers use still exist.
SoundManager::~SoundManager() { player->close(); }

// Escape and the title bar's close button come here. Edits have been applied to the lists by then
// and there is nothing to cancel, so both end the dialog with the same result as Done.
void SoundManager::reject() { done(QDialog::Accepted); }

// Headings and cover are placed by hand from the geometry of other widgets, which the layout has
// settled by the time the window is shown. The list takes the focus so that the arrow keys and
// Space work at once.
void SoundManager::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceHeadings();
    PlaceHoardCover();
    soundList->setFocus();
}

void SoundManager::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceHeadings();
}

// The layout moves the real hoard item but knows nothing of the cover, so each move or resize of
// the item is passed on to the cover. The event is only watched: the base class decides the result
// and the item still receives it.
bool SoundManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ShowItems->button(HoardCategoryIndex) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PlaceHoardCover();
    return QDialog::eventFilter(watched, event);
}

void SoundManager::PlaceHoardCover()
{
    // Over the real item, so a click cannot reach it; the keyboard still can.
    QAbstractButton* item = ShowItems->button(HoardCategoryIndex);
    hoardCover->setGeometry(item->geometry());
    hoardCover->raise();
}

// Repeats the list's tab arithmetic so that each heading stands over its column. Stops count in
// quarters of the base unit: with a unit of 7 pixels, a stop of 30 lies at 30 * 7 / 4 = 52.
// Multiplying first matters, as 7 / 4 alone would round down to 1 and give 30. The offset converts
// from the list's position to the heading row's own coordinates.
void SoundManager::PlaceHeadings()
{
    const int unit = soundList->BaseUnit();
    const int offset = soundList->x() - HeadingRow->x() + soundList->frameWidth() + 4;
    const int stops[] = {0, SoundListTabStops[0], SoundListTabStops[1], SoundListTabStops[2]};
    for (std::size_t i = 0; i < Headings.size(); ++i) {
        Headings[i]->adjustSize();
        Headings[i]->move(offset + stops[i] * unit / 4, 0);
    }
}

// With no button checked, checkedId() is -1 and the answer is 2, so callers can use the result as
// an index into the lists and sources without a test of their own.
int SoundManager::RateIndex() const { return RateItems->checkedId() == 1 ? 1 : 2; }

bool SoundManager::HoardMode() const { return ShowItems->checkedId() == HoardCategoryIndex; }

// Reads back the pointer that FillList or ReplaceRow stored in the row as an integer; a row out of
// range gives null. The pointer holds only while the record stays at its address, so the rows have
// to be remade after records are added or removed. Rows are sorted and filtered, so a row's number
// is not the sound's place in the list: commands get that from FindSoundPosition.
Sound* SoundManager::SoundOfRow(int row) const
{
    QListWidgetItem* item = soundList->item(row);
    return item ? reinterpret_cast<Sound*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

SoundSource SoundManager::SourceOf(bool hoard) const { return hoard ? HoardSource() : MainSource(); }

SoundSource SoundManager::MainSource() const { return Set.Sounds.Source[static_cast<std::size_t>(RateIndex())]; }

// Both rates of the hoard are read from one file with one data start, so unlike MainSource this
// does not depend on the rate. HoardEntriesForRate picks the entries of a rate instead. Without a
// hoard the source is empty.
SoundSource SoundManager::HoardSource() const
{
    return Set.Hoard ? SoundSource{Set.Hoard->Path, static_cast<std::int64_t>(HoardSoundDataStart)} : SoundSource{};
}

QString SoundManager::RowText(const Sound& sound) const
{
    return FromStd(SoundRowText(sound, RateIndex(), SoundDescriptionOf(sound)));
}

// An empty or blank filter lets all sounds through. Otherwise the text has to occur somewhere in
// the name or the description, in either case of letters: "door" finds a sound called BIGDOOR as
// well as one described as "Door opening".
bool SoundManager::Matches(const Sound& sound) const
{
    const QString text = filterEdit->text().trimmed();
    if (text.isEmpty())
        return true;
    return FromStd(sound.Name).contains(text, Qt::CaseInsensitive) ||
           FromStd(SoundDescriptionOf(sound)).contains(text, Qt::CaseInsensitive);
}

// With exactly one sound selected, its row wins over the focused one, since Ctrl+click can leave
// the focus on a row that is not selected. With several selected, the focused row stands for them.
// The answer depends on SelCount, which FillList and ShowSelection maintain.
int SoundManager::CurrentRow() const
{
    if (SelCount == 1) {
        const std::vector<int> rows = soundList->SelectedRows();
        if (!rows.empty())
            return rows.front();
    }
    return soundList->currentRow();
}

bool SoundManager::PasteAllowed() const { return ResourceClipboard().CanPaste(ClipSounds); }

void SoundManager::SetEditMenu(const EditMenuState& state)
{
    ApplyEditMenuState(state, {copyItem, copyPopupItem}, {pasteItem, pastePopupItem}, {deleteItem, deletePopupItem});
}

void SoundManager::ShowPosition(qint64 ms)
{
    playerPosition->setText(FromStd(FormatSoundPlayTime(ms)));
}

// Remakes the rows for the chosen category, rate and filter. KeepingPlace carries the focus, the
// selection and the scroll position over by row number; otherwise the first row is selected. The
// list's signals are blocked meanwhile, so ShowSelection runs once at the end and not for each
// step on the way.
void SoundManager::FillList(ListFill fill)
{
    const bool refresh = fill == ListFill::KeepingPlace;
    if (HoardMode() && hoardCover->isVisible()) {
        // The covered item was reached with the keyboard.
        const QSignalBlocker block(ShowItems);
        // With ShowItems blocked, checking this button does not emit idToggled, which would start
        // a second FillList inside this one.
        ShowItems->button(DoorsCategoryIndex)->setChecked(true);
    }
    const bool hoard = HoardMode();
    const int k = RateIndex();
    setWindowTitle(QStringLiteral("Sound Manager - ") +
                   (hoard ? FromStd(Set.Hoard->Path) : Set.Paths[static_cast<std::size_t>(k)]));

    bool filled = false;
    {
        UpdatesSuspended suspended(this);
        const QSignalBlocker block(soundList);
        int top = -1;
        int focused = -1;
        std::vector<bool> selected;
        // This has to be read before clear() deletes the items. itemAt(0, 0) is the first row in
        // view, or null when the list is empty.
        if (refresh) {
            if (QListWidgetItem* it = soundList->itemAt(0, 0))
                top = soundList->row(it);
            focused = soundList->currentRow();
            for (int i = 0; i < soundList->count(); ++i)
                selected.push_back(soundList->item(i)->isSelected());
        }
        soundList->clear();
        // A snapshot of the records in both lists, whatever the filter shows. ShowChangedSounds
        // compares it with the lists to tell edited sounds from added or removed ones.
        RowsMadeFrom = ListedRecords();
        auto add = [this, k](Sound* s) {
            if (Matches(*s))
                soundList->AddRow(FromStd(SoundRowText(*s, k, SoundDescriptionOf(*s))),
                                  QVariant::fromValue(reinterpret_cast<quintptr>(s)));
        };
        if (hoard) {
            for (std::size_t e : HoardEntriesForRate(Set.Hoard->Sounds.size(), k))
                add(Set.Hoard->Sounds[e].get());
        } else {
            const SoundRecords& list = *Set.Sounds.List[static_cast<std::size_t>(k)];
            for (std::size_t i : SoundsInCategory(list, ShowItems->checkedId(), GroupLetterOf))
                add(list[i].get());
        }
        // The row numbers may now stand for other sounds. -1 matches no row, so ShowSelection
        // loads the focused sound instead of returning early.
        LastIndex = -1;
        const int count = soundList->count();
        if (count > 0) {
            if (refresh && focused >= 0) {
                // The list may have become shorter: with the focus on row 9 of ten and three rows
                // gone, min(9, 6) puts it on the new last row. NoUpdate moves the focus without
                // selecting anything; the old selection flags are applied row by row below.
                soundList->setCurrentRow(std::min(focused, count - 1), QItemSelectionModel::NoUpdate);
                soundList->clearSelection();
                for (int i = 0; i < count && i < static_cast<int>(selected.size()); ++i)
                    soundList->SelectRow(i, selected[static_cast<std::size_t>(i)]);
                if (top >= 0)
                    soundList->scrollToItem(soundList->item(std::min(top, count - 1)),
                                            QAbstractItemView::PositionAtTop);
            } else {
                soundList->setCurrentRow(0, QItemSelectionModel::NoUpdate);
                soundList->SelectRow(0);
            }
            // A provisional count: ShowSelection, called below for a filled list, counts the
            // selected rows afresh.
            SelCount = 1;
            saveButton->setEnabled(true);
            replaceButton->setEnabled(true);
            adjustVolumeButton->setEnabled(true);
            // Typing into the filter refills the list at every key: the filter keeps the keys.
            if (!filterEdit->hasFocus())
                soundList->setFocus();
            filled = true;
        } else {
            // ShowSelection is not called for an empty list, so the player, the buttons, the strip
            // and the clock are all reset here; otherwise the last sound could still be played
            // with no row to show for it.
            player->close();
            player->setEnabledButtons({});
            player->setEnabled(false);
            saveButton->setEnabled(false);
            replaceButton->setEnabled(false);
            adjustVolumeButton->setEnabled(false);
            waveStrip->Clear();
            ShowPosition(0);
            SelCount = 0;
        }
    }
    // This stands outside the block above so that the signal blocker and the suspended updates
    // have ended before ShowSelection runs.
    if (filled) {
        soundList->viewport()->update();
        SetEditMenu({.Copy = false, .Paste = PasteAllowed(), .Delete = false});
        ShowSelection();
    } else {
        SetEditMenu({.Copy = false, .Delete = false});
    }
}

// Selects the sound with this name, ignoring case, and tells whether it was found; if several rows
// share the name, the first wins. The category goes to all sounds and the filter is emptied
// beforehand, because either could hide the row, and both stay that way when nothing is found.
bool SoundManager::StartAt(const std::string& name)
{
    {
        const QSignalBlocker block(ShowItems);
        ShowItems->button(AllSoundsIndex)->setChecked(true);
    }
    // Clearing the filter fills the list; an empty filter does not, so fill it here.
    if (filterEdit->text().isEmpty())
        FillList();
    else
        filterEdit->clear();
    for (int row = 0; row < soundList->count(); ++row) {
        const Sound* s = SoundOfRow(row);
        if (!s || QString::compare(FromStd(s->Name), FromStd(name), Qt::CaseInsensitive) != 0)
            continue;
        {
            const QSignalBlocker block(soundList);
            soundList->clearSelection();
            soundList->setCurrentRow(row, QItemSelectionModel::NoUpdate);
            soundList->SelectRow(row);
        }
        soundList->scrollToItem(soundList->item(row));
        ShowSelection();
        return true;
    }
    return false;
}

// checkedId() is -1 while no category is checked, and then there is nothing to list.
void SoundManager::ShowRate()
{
    if (ShowItems->checkedId() >= 0)
        FillList(ListFill::KeepingPlace);
}

// Brings the commands, the player and the strip into line with the selection. A list with rows is
// not left without a selected one: if the user clears the selection, the focused row, or row 0
// when there is no focus, is selected again. The sound itself is loaded only when the focused row
// has changed.
void SoundManager::ShowSelection()
{
    if (soundList->count() == 0)
        return;
    SelCount = static_cast<std::int32_t>(soundList->SelectedRows().size());
    if (SelCount == 0) {
        // Without the blocker, selecting the row would emit itemSelectionChanged and enter this
        // method again.
        const QSignalBlocker block(soundList);
        const int row = std::max(soundList->currentRow(), 0);
        soundList->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        soundList->SelectRow(row);
        SelCount = 1;
    }
    const bool hoard = HoardMode();
    for (QAction* a : {revertItem, revertPopupItem})
        a->setEnabled(!PositionsToRevert().empty());
    // Delete needs patch mode as well as a selection, the same condition DeleteSelected tests. For
    // hoard sounds the call below switches all three commands off again.
    SetEditMenu({.Copy = SelCount > 0, .Delete = SelCount > 0 && Set.PatchMode});
    if (hoard)
        SetEditMenu({.Copy = false, .Paste = false, .Delete = false});
    // The buttons follow every change of the selection, also when the player keeps its sound.
    player->setEnabled(SelCount == 1 && player->isOpen());
    saveButton->setEnabled(SelCount > 0);
    replaceButton->setEnabled(SelCount == 1 && !hoard);
    adjustVolumeButton->setEnabled(SelCount == 1 && !hoard);
    // The focused row is already loaded, so the player keeps its sound and its position. Code that
    // changes a sound without moving the focus has to set LastIndex to -1 first, or the old
    // samples stay in the player and the strip.
    if (soundList->currentRow() == LastIndex)
        return;

    Sound* sound = SoundOfRow(CurrentRow());
    waveStrip->Clear();
    // Not closed first: the sound before stops at the device's next callback and the new one
    // is ready to start at the one after Play.
    if (sound == nullptr) {
        player->close();
    } else {
        try {
            const int k = RateIndex();
            Bytes samples = ReadSoundSamples(*sound, SourceOf(hoard));
            // The strip draws a single sound only. With several selected it stays empty, while the
            // focused sound is still opened in the player, which is then left disabled.
            if (SelCount == 1)
                waveStrip->SetSamples(samples, SoundRateOf(k));
            player->openImage(BuildWavImage(samples, k), FromStd(sound->Name));
        } catch (...) {
            // The row now shown must not play the sound of the row before.
            player->close();
            throw;
        }
    }
    player->setEnabledButtons(player->isOpen() ? std::initializer_list<MediaButton>{MediaButton::Play}
                                                     : std::initializer_list<MediaButton>{});
    player->setEnabled(SelCount == 1 && player->isOpen());
    ShowPosition(0);
    // Set last, after the loading has succeeded. For a single selection it remembers the selected
    // row, which is the one that was loaded, even if the focus is elsewhere.
    LastIndex = SelCount != 1 ? soundList->currentRow() : CurrentRow();
}

// Reached by a double-click and, from the stopped state, by Space. The focused row must itself be
// selected, so a double-click that leaves its row deselected plays nothing. The buttons and the
// timer are set here because play() is called directly, without passing through OnPlayerButton.
void SoundManager::PlaySelected()
{
    QListWidgetItem* item = soundList->currentItem();
    if (item == nullptr || !item->isSelected() || !player->isOpen() || !player->isEnabled())
        return;
    player->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
    player->play();
    playTimer->start();
}

void SoundManager::PlayPauseKey()
{
    if (!player->isOpen() || !player->isEnabled())
        return;
    if (player->mode() == MediaMode::Stopped) {
        PlaySelected();
        return;
    }
    // The handler runs before pause() because it reads the player's mode as it was before the key.
    // After pause() it would see the new mode and offer the buttons of the opposite state.
    OnPlayerButton(MediaButton::Pause);
    player->pause();
}

void SoundManager::OnPlayerButton(MediaButton button)
{
    switch (button) {
    case MediaButton::Play:
        player->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        playTimer->start();
        break;
    case MediaButton::Pause:
        // The mode here is the one before the button takes effect. A sound that is not paused is
        // about to be, so Play is offered to go on; one already paused is about to resume, and
        // Play is withdrawn.
        if (player->mode() != MediaMode::Paused)
            player->setEnabledButtons({MediaButton::Play, MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        else
            player->setEnabledButtons({MediaButton::Pause, MediaButton::Stop, MediaButton::Prev});
        break;
    case MediaButton::Stop:
    case MediaButton::Prev:
        player->setEnabledButtons({MediaButton::Play});
        ShowPosition(0);
        waveStrip->SetPosition(-1);
        break;
    }
}

// Leaves the window as a click on Stop does: only Play enabled, the clock at zero and the strip's
// position reset. previous() comes first, so the player itself is moved as well as the display.
void SoundManager::mediaPlayNotify()
{
    player->previous();
    player->setEnabledButtons({MediaButton::Play});
    ShowPosition(0);
    waveStrip->SetPosition(-1);
}

void SoundManager::OnPlayTimer()
{
    if (player->mode() != MediaMode::Playing)
        return;
    const qint64 ms = player->position();
    ShowPosition(ms);
    waveStrip->SetPosition(ms);
}

// Serves dragging rows out of the list, where it is registered with SetDragOut. Each selected
// sound is written to the folder as a WAV file, and the paths are returned in the order of the
// rows. The source and the rate are read once, so all files of one drag come from the same set.
std::vector<std::string> SoundManager::WriteSelectedInto(const std::string& folder)
{
    const SoundSource from = SourceOf(HoardMode());
    const int k = RateIndex();
    std::vector<std::string> files;
    Hourglass wait;
    for (int row : soundList->SelectedRows()) {
        const Sound* s = SoundOfRow(row);
        if (!s)
            continue;
        // The sound's name becomes a file name: it may not reach outside the folder.
        CheckPlainFileName(s->Name, FileNamePart(from.File.empty() ? std::string("sound set") : from.File));
        files.push_back(JoinPath(folder, s->Name + ".wav"));
        SaveSoundAsWav(from, k, files.back(), *s);
    }
    return files;
}

// Exports the whole list of the current rate, not only the rows on show: the filter and the
// category make no difference, except that the hoard category takes the hoard's sounds.
// ExportSelected is the one that follows the selection.
void SoundManager::ExportAll()
{
    const bool hoard = HoardMode();
    const int k = RateIndex();
    std::vector<const Sound*> sounds;
    if (hoard) {
        for (std::size_t e : HoardEntriesForRate(Set.Hoard->Sounds.size(), k))
            sounds.push_back(Set.Hoard->Sounds[e].get());
    } else {
        for (const auto& s : *Set.Sounds.List[static_cast<std::size_t>(k)])
            sounds.push_back(s.get());
    }
    if (sounds.empty())
        return;
    const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
    if (!dir)
        return;
    Host.SetSaveDir(*dir);
    const SoundSource from = SourceOf(hoard);
    std::vector<std::string> names;
    for (const Sound* s : sounds)
        names.push_back(s->Name);
    // The names the single Save gives, so Replace takes each file back for its sound.
    const ExportNames planned =
        NameExportFiles(names, ".wav", FileNamePart(from.File.empty() ? std::string("sound set") : from.File));
    std::vector<ExportAllFile> files;
    // Each entry pairs a file name with a function that writes that file when called. f.Index
    // leads back to the sound, since the planned files need not match the sounds one for one when
    // some names are refused. Source, rate and pointer are captured by value, so the functions do
    // not depend on this loop.
    for (const ExportFileName& f : planned.Files)
        files.push_back({FromStd(f.FileName), [from, k, sound = sounds[f.Index]](const std::string& path) {
                             SaveSoundAsWav(from, k, path, *sound);
                             return std::size_t{1};
                         }});
    QStringList leftOut;
    for (const std::string& reason : planned.Refused)
        leftOut << FromStd(reason);
    ExportAllFiles(this, *dir, std::move(files), leftOut);
    soundList->setFocus();
}

// Several sounds go into a chosen folder under their own names, while a single one gets a save
// dialog in which the name can be changed. The choice hangs on SelCount, so it has to be up to
// date when the command runs.
void SoundManager::ExportSelected()
{
    if (soundList->count() == 0)
        return;
    const bool hoard = HoardMode();
    const int k = RateIndex();
    const SoundSource from = SourceOf(hoard);
    if (SelCount != 1) {
        const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
        if (dir) {
            Host.SetSaveDir(*dir);
            // The sounds are collected first and written afterwards, so all names have passed the
            // check before the first file is created.
            std::vector<const Sound*> sounds;
            // Sound names become file names in the chosen folder: none may reach outside it.
            for (int row : soundList->SelectedRows()) {
                const Sound* s = SoundOfRow(row);
                CheckPlainFileName(s->Name, FileNamePart(from.File.empty() ? std::string("sound set") : from.File));
                sounds.push_back(s);
            }
            {
                Hourglass wait;
                const ScratchSweep sweep; // the folder looked through once for them all
                for (const Sound* s : sounds)
                    SaveSoundAsWav(from, k, JoinPath(ToStd(*dir), s->Name + ".wav"), *s);
            }
            Prompts().Information(FromStd(CountText(static_cast<std::uint64_t>(SelCount), "sound", "sounds")) +
                                  QStringLiteral(" saved to disk."));
        }
    } else if (const Sound* s = SoundOfRow(CurrentRow())) {
        FileDialog dialog(QStringLiteral("Save sound"), WavFilter, QStringLiteral("WAV"), QStringLiteral("SaveWAVDlg"));
        dialog.FileName = FromStd(s->Name) + QStringLiteral(".wav");
        dialog.InitialDir = Host.StartFolder(FolderKind::Sounds);
        dialog.Options = SaveDialogOptions;
        if (const auto path = Prompts().SaveFile(dialog)) {
            Host.RememberFolder(FolderKind::Sounds, *path);
            SaveSoundAsWav(from, k, ToStd(*path), *s);
        }
    }
    soundList->setFocus();
}

// Updates one row without refilling the list, then makes it the only selected row. Signals are
// blocked, so nothing is reloaded here: the caller has to set LastIndex to -1 and call
// ShowSelection, as ReplaceSelected and AdjustSelectedVolume do.
void SoundManager::ReplaceRow(int row, Sound* sound)
{
    const QSignalBlocker block(soundList);
    QListWidgetItem* item = soundList->item(row);
    item->setText(RowText(*sound));
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(sound)));
    soundList->clearSelection();
    soundList->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    soundList->SelectRow(row);
}

// Makes both rates of the sound from one WAV file, whichever rate is on show. The real records are
// touched only by the finished step, so a conversion that fails leaves both of them as they were.
void SoundManager::ReplaceSelected()
{
    if (soundList->count() == 0 || HoardMode())
        return;
    const int row = CurrentRow();
    const int k = RateIndex();
    Sound* sound = SoundOfRow(row);
    // The partner at the other rate is found by position, not by name. A row whose sound is not in
    // the current list, or a null one, ends the command before any file is asked for.
    const auto position = FindSoundPosition(*Set.Sounds.List[static_cast<std::size_t>(k)], sound);
    if (!position)
        return;
    FileDialog dialog(QStringLiteral("Replace sound with:"), WavFilter, QStringLiteral("WAV"),
                       QStringLiteral("OpenWAVDlg"));
    dialog.Options = OpenDialogOptions | PathMustExist;
    dialog.InitialDir = Host.StartFolder(FolderKind::Sounds);
    const auto path = Prompts().OpenFile(dialog);
    if (path)
        Host.RememberFolder(FolderKind::Sounds, *path);
    // A cancelled dialog and a file that is not a WAV end the same way, with nothing changed and
    // the focus back on the list.
    if (!path || !IsWavFile(ToStd(*path))) {
        soundList->setFocus();
        return;
    }
    {
        Hourglass wait;
        player->close();
        // The conversion works on copies of the pair; the step swaps them in, and back on undo.
        Set.Sounds.CheckPosition(*position);
        // Three slots let the arrays be indexed by rate, 1 and 2, with slot 0 left empty. Each
        // list holds one copy only, which is why the conversion below is given position 0: a sound
        // at position 37 in the real lists is at 0 in these.
        std::array<SoundRecords, 3> made;
        SoundSet copies;
        for (std::size_t r = 1; r <= 2; ++r) {
            made[r].push_back(std::make_unique<Sound>(*(*Set.Sounds.List[r])[*position]));
            copies.List[r] = &made[r];
        }
        ReplaceSoundFromWav(copies, 0, ToStd(*path), {Conversion(), 100});
        auto step = std::make_unique<SwapRecordsCommand<Sound>>(QStringLiteral("Replace ") + FromStd(sound->Name),
                                                                TakeInSound());
        for (std::size_t r = 1; r <= 2; ++r)
            step->Add(*(*Set.Sounds.List[r])[*position], std::move(*made[r].front()), static_cast<int>(r));
        // Without an undo stack the step is used once to make the swap and then dropped, and the
        // owner is told through MarkChanged.
        if (History.Stack) {
            PushEdit(History, std::move(step));
        } else {
            step->redo();
            MarkChanged();
        }
    }
    ReplaceRow(row, (*Set.Sounds.List[static_cast<std::size_t>(k)])[*position].get());
    // The row is the same but its samples are new; without this ShowSelection would take the sound
    // as already loaded.
    LastIndex = -1;
    ShowSelection();
    soundList->setFocus();
}

namespace {

// The peak is given in decibels relative to 1.0: a peak of 1.0 reads 0.0 dB, and 0.5 gives 20 *
// log10(0.5), shown as -6.0 dB. Zero is taken out first, because its logarithm is minus infinity.
QString NewPeakText(const SoundLevels& l)
{
    const QString peak = l.Peak > 0.0 ? QString::number(20.0 * std::log10(l.Peak), 'f', 1) + QStringLiteral(" dB")
                                      : QStringLiteral("silent");
    if (l.Clipped == 0)
        return QStringLiteral("New peak: %1, nothing clipped").arg(peak);
    return QStringLiteral("New peak: %1, %2 samples clipped").arg(peak).arg(l.Clipped);
}

} // namespace

SoundConversion SoundManager::Conversion() const
{
    return ConversionItems->checkedId() == 1 ? SoundConversion::Quality : SoundConversion::Classic;
}

// The source function tells the undo steps where the samples of a rate are read from; an empty one
// leaves them with the sources in Set. It is stored before the history is followed, so steps made
// from then on can pick it up. ShowChangedSounds is handed over as the callback that brings the
// rows up to date.
void SoundManager::SetHistory(HistoryTarget history, std::function<SoundSource(int rate)> source)
{
    HistorySource = std::move(source);
    FollowHistory(*this, History, history, *editMenu, Host, [this] { ShowChangedSounds(); });
}

// Two results are equal when the same records stand in the same order, whatever has changed inside
// them. The pointers in RowsMadeFrom are only compared and not followed, so they may belong to
// records that no longer exist. A missing list leaves its slot empty.
std::array<std::vector<const Sound*>, 3> SoundManager::ListedRecords() const
{
    std::array<std::vector<const Sound*>, 3> out;
    for (std::size_t k = 1; k <= 2; ++k)
        if (Set.Sounds.List[k])
            for (const auto& s : *Set.Sounds.List[k])
                out[k].push_back(s.get());
    return out;
}

void SoundManager::ShowChangedSounds()
{
    // Sounds came or went: the rows are made anew.
    if (ListedRecords() != RowsMadeFrom) {
        player->close();
        FillList(ListFill::KeepingPlace);
        return;
    }
    // The records are the same but their contents may differ. Only rows whose text has changed are
    // written, which leaves the selection and the scroll position alone; the focused sound is then
    // loaded again, as its samples may have changed too.
    for (int r = 0; r < soundList->count(); ++r)
        if (const Sound* s = SoundOfRow(r))
            if (const QString text = RowText(*s); soundList->item(r)->text() != text)
                soundList->item(r)->setText(text);
    LastIndex = -1;
    ShowSelection();
}

// Returns a function that gives a held record its samples in memory. A record without Data still
// has them in a file, and reading them now frees the undo step from that file; a record that has
// Data is left alone. HistorySource, if set, is asked at each call, while the fallback is a copy
// of the sources made when the step was created.
std::function<void(Sound&, int rate)> SoundManager::TakeInSound() const
{
    // The steps outlive this window: they keep copies of what they need, not the window.
    return [source = HistorySource, sources = Set.Sounds.Source](Sound& held, int rate) {
        if (!held.Data)
            held.Data = std::move(
                Sound::CreateCopy(held, source ? source(rate) : sources[static_cast<std::size_t>(rate)])->Data);
    };
}

// Does the same for steps that add or remove sounds. Such a step knows only which list a sound
// belongs to, so the rate comes from comparing addresses: the list at lists[1] means rate 1, the
// other one rate 2.
std::function<void(ListChanges<SoundRecords>&)> SoundManager::TakeInSounds() const
{
    return [takeIn = TakeInSound(), lists = Set.Sounds.List](ListChanges<SoundRecords>& changes) {
        changes.ForEachKept([&](const SoundRecords& list, Sound& held) { takeIn(held, &list == lists[1] ? 1 : 2); });
    };
}

// Changes the sound at the current rate only: its partner in the other list keeps its samples,
// unlike with Replace, which remakes both.
void SoundManager::AdjustSelectedVolume()
{
    if (soundList->count() == 0 || HoardMode())
        return;
    const int row = CurrentRow();
    Sound* sound = SoundOfRow(row);
    if (sound == nullptr)
        return;
    const int k = RateIndex();
    const SoundSource from = MainSource();
    // The window's player gives up its device: some drivers (SDL's dummy one among them) open only
    // one at a time, and the dialog's test needs it.
    player->close();
    player->setEnabledButtons({});
    ShowPosition(0);
    waveStrip->SetPosition(-1);
    // Each test starts from the unchanged sound, so percentages do not add up: trying 200 and then
    // 150 plays the original at 150 per cent. The peak text below works likewise, from samples
    // read once before the dialog opens.
    AdjustVolumeDialog form(this, MediaDevice::WaveAudio,
                        [from, k, sound](int percent) { return BuildWavImage(AdjustVolume(from, percent, *sound), k); });
    const Bytes samples = ReadSoundSamples(*sound, from);
    form.SetPreview([samples](int percent) { return NewPeakText(LevelsAfterVolume(samples, percent)); });
    form.SetPercent(200);
    if (form.exec() == QDialog::Accepted) {
        // The new samples go into a copy, and the record takes them over by swap or assignment. It
        // stays at its address, so the pointer in the row and the places that refer to the record
        // remain valid.
        Sound louder = *sound;
        louder.SetData(AdjustVolume(from, form.Percent(), *sound));
        if (History.Stack) {
            auto step = std::make_unique<SwapRecordsCommand<Sound>>(
                QStringLiteral("Adjust volume of ") + QString::fromStdString(sound->Name), TakeInSound());
            step->Add(*sound, std::move(louder), k);
            PushEdit(History, std::move(step));
        } else {
            *sound = std::move(louder);
            MarkChanged();
        }
        ReplaceRow(row, sound);
    }
    // This runs after Cancel as well: the player was closed for the dialog, so the sound has to be
    // loaded again either way.
    LastIndex = -1;
    ShowSelection();
    soundList->setFocus();
}

// Gives the positions of the selected sounds that hold data in memory for at least one rate. It is
// empty for the hoard, and when either rate has no file to go back to. ShowSelection uses it to
// enable the Revert items and RevertSelected to do the work, so the two cannot disagree.
std::vector<std::size_t> SoundManager::PositionsToRevert() const
{
    std::vector<std::size_t> out;
    if (HoardMode() || Set.Sounds.Source[1].File.empty() || Set.Sounds.Source[2].File.empty())
        return out;
    const int k = RateIndex();
    for (int row : soundList->SelectedRows()) {
        const auto i = FindSoundPosition(*Set.Sounds.List[static_cast<std::size_t>(k)], SoundOfRow(row));
        if (!i)
            continue;
        // One rate with data is enough. Stopping there lists a position once even when both rates
        // hold data. The size is tested because the position was found in one list and is used in
        // both.
        for (std::size_t r = 1; r <= 2; ++r)
            if (*i < Set.Sounds.List[r]->size() && (*Set.Sounds.List[r])[*i]->HasData()) {
                out.push_back(*i);
                break;
            }
    }
    return out;
}

void SoundManager::RevertSelected()
{
    const std::vector<std::size_t> positions = PositionsToRevert();
    if (positions.empty())
        return;
    // The files as they are on disk now (a save moves the lists to the new ones).
    std::array<SoundRecords, 3> saved;
    {
        Hourglass wait;
        // In patch mode one file holds both rates, so reading Source[1] gives the two lists at
        // once; otherwise each rate has a file of its own.
        if (Set.PatchMode) {
            PatchDirectory d = ReadPatchDirectory(Set.Sounds.Source[1].File);
            saved[1] = std::move(d.Sounds[1]);
            saved[2] = std::move(d.Sounds[2]);
        } else {
            for (std::size_t r = 1; r <= 2; ++r)
                saved[r] = ReadSoundDirectory(Set.Sounds.Source[r].File).Sounds;
        }
    }
    std::vector<std::string> names;
    // The step starts without a text, which can be written only when the number of sounds found is
    // known.
    auto step = std::make_unique<SwapRecordsCommand<Sound>>(QString(), TakeInSound());
    for (std::size_t i : positions) {
        for (std::size_t r = 1; r <= 2; ++r) {
            Sound& target = *(*Set.Sounds.List[r])[i];
            // Matched by name within the same rate, because pasting and deleting shift positions
            // away from those in the file. A sound the file does not have, and a rate that holds
            // no data in memory, are passed over.
            const auto back = std::find_if(saved[r].begin(), saved[r].end(),
                                           [&](const auto& s) { return s->Name == target.Name; });
            if (back == saved[r].end() || !target.HasData())
                continue;
            step->Add(target, **back, static_cast<int>(r));
            // A sound reverted at both rates adds two swaps to the step but one name here, so the
            // step's text counts sounds and not records: one sound changed at 11 and 22 kHz counts
            // as 1.
            if (std::find(names.begin(), names.end(), target.Name) == names.end())
                names.push_back(target.Name);
        }
    }
    // No name means no swap was added, so the empty step is dropped and the history stays as it
    // was.
    if (names.empty()) {
        Prompts().Information(QStringLiteral("The sound files on disk hold no sound of that name to go back to."));
        return;
    }
    step->setText(StepText(QStringLiteral("Revert"), names.size(), QStringLiteral("sounds"), FromStd(names.front())));
    player->close();
    if (History.Stack) {
        PushEdit(History, std::move(step));
    } else {
        step->redo();
        MarkChanged();
    }
    ShowChangedSounds();
    soundList->setFocus();
}

void SoundManager::CopySelected()
{
    if (HoardMode())
        return;
    // Copying with nothing selected empties the clipboard instead of leaving the earlier contents
    // there.
    if (SelCount == 0) {
        ClearResourceClipboard();
        return;
    }
    const int k = RateIndex();
    std::vector<std::pair<const Sound*, const Sound*>> pairs;
    for (int row : soundList->SelectedRows()) {
        const auto i = FindSoundPosition(*Set.Sounds.List[static_cast<std::size_t>(k)], SoundOfRow(row));
        if (!i)
            continue;
        Set.Sounds.CheckPosition(*i);
        // Both rates are copied whichever one is on show, so that a paste can put a complete pair
        // into the lists. The shared position is checked first, as it was looked up in one list
        // only.
        pairs.emplace_back((*Set.Sounds.List[1])[*i].get(), (*Set.Sounds.List[2])[*i].get());
    }
    {
        Hourglass wait;
        ResourceClipboard().CopySounds(pairs, Set.Sounds.Source[1], Set.Sounds.Source[2]);
    }
    // The clipboard has just changed, so Paste may have become possible.
    SetEditMenu({.Paste = PasteAllowed()});
}

void SoundManager::UseSelectedInMissionHog()
{
    if (HoardMode() || SelCount == 0) {
        Prompts().Information(QStringLiteral("Select the sounds the mission replaces first."));
        return;
    }
    const int k = RateIndex();
    std::vector<std::size_t> positions;
    for (int row : soundList->SelectedRows()) {
        const auto i = FindSoundPosition(*Set.Sounds.List[static_cast<std::size_t>(k)], SoundOfRow(row));
        if (!i)
            continue;
        Set.Sounds.CheckPosition(*i);
        positions.push_back(*i);
    }
    // The selected pairs are copied into a patch document of their own, which is handed on in
    // place of the open one. The message below appears only when UseInMissionHog reports success.
    PatchDocument selection;
    {
        Hourglass wait;
        SoundClip clip = CopySoundPairs(Set.Sounds, positions);
        selection.PatchSounds[1] = std::move(clip.List11);
        selection.PatchSounds[2] = std::move(clip.List22);
    }
    if (UseInMissionHog(Host, selection))
        Prompts().Information(QStringLiteral("The mission's sound files now hold the %1 selected sounds.").arg(positions.size()));
}

void SoundManager::PasteResources()
{
    if (HoardMode() || !PasteAllowed())
        return;
    const auto [clip11, clip22] = ResourceClipboard().PasteSounds();
    ListChanges<SoundRecords> changes;
    {
        Hourglass wait;
        player->close();
        PasteSoundPairs(Set.Sounds, clip11, clip22, changes);
    }
    // The clips belong together pair by pair, so the shorter one sets the number: three sounds at
    // one rate and two at the other count as two. A single sound is named in the step's text,
    // several are only counted.
    const std::size_t n = std::min(clip11.size(), clip22.size());
    const QString text = n == 1 ? QStringLiteral("Paste ") + FromStd(clip22.front()->Name)
                                : QStringLiteral("Paste %1 sounds").arg(n);
    // The lists have been changed already, so this only records what was done, with TakeInSounds
    // to give the kept sounds their samples. When it returns false, the change is reported through
    // MarkChanged instead.
    if (!PushDone(History, text, std::move(changes), TakeInSounds()))
        MarkChanged();
    FillList(ListFill::KeepingPlace);
}

void SoundManager::DeleteSelected()
{
    if (!Set.PatchMode || HoardMode() || SelCount == 0)
        return;
    const int k = RateIndex();
    std::vector<std::size_t> positions;
    for (int row : soundList->SelectedRows())
        if (const auto i = FindSoundPosition(*Set.Sounds.List[static_cast<std::size_t>(k)], SoundOfRow(row)))
            positions.push_back(*i);
    if (positions.empty() || !Prompts().ConfirmDelete(static_cast<int>(positions.size())))
        return;
    // Rows are in the order of their text, not of the lists. Sorting brings equal positions
    // together so that unique() can drop them, and each pair is deleted once.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // The name has to be read here, while the sound is still in the list.
    const QString text = positions.size() == 1
                             ? QStringLiteral("Delete ") + FromStd((*Set.Sounds.List[static_cast<std::size_t>(k)])[positions.front()]->Name)
                             : QStringLiteral("Delete %1 sounds").arg(positions.size());
    ListChanges<SoundRecords> changes;
    {
        Hourglass wait;
        player->close();
        DeleteSoundPairs(Set.Sounds, positions, changes);
    }
    if (!PushDone(History, text, std::move(changes), TakeInSounds()))
        MarkChanged();
    // Until the rows are remade they still carry the pointers of the deleted records. KeepingPlace
    // leaves the focus at the same row number, on the sound that moved up, or on the last row.
    FillList(ListFill::KeepingPlace);
}

void SoundManager::KeepCoverUnchecked() { hoardCover->setChecked(false); }

} // namespace zev::editor

/*
 * Shows the entries of a HOG archive in a list that can be sorted and filtered, and carries out
 * the user's commands on them. Each row holds the address of its entry, and rows live only until
 * the next FillList(). Changes go through Apply(), which gathers them in one edit, pushes it as a
 * history step or marks the file as changed, and fills the list again; the commands then select
 * their entries anew by address. SelCount follows the selection, and AfterCommand() sets the
 * buttons and menu items from it. Commands that change entries are kept to documents, so the main
 * HOG can be looked at and exported.
 */
#include "editor/hog/HogManager.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/ExportNames.h"
#include "core/base/TextFunctions.h"
#include "core/base/Paths.h"
#include "core/base/ScratchFiles.h"
#include "core/base/SourceFile.h"
#include "core/hog/HogEditing.h"
#include "core/hog/HogRenaming.h"
#include "editor/platform/HogEditCommand.h"
#include "core/hog/LevelPogs.h"
#include "core/mission/MissionCheck.h"
#include "editor/hog/HogPreview.h"
#include "editor/hog/MissionDetailsDialog.h"
#include "editor/hog/TextEditDialog.h"
#include "editor/platform/Buttons.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/DragOut.h"
#include "editor/platform/ExportAll.h"
#include "editor/platform/EditMenuState.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"
#include "editor/platform/ScreenFit.h"
#include "editor/platform/UndoHistoryWindow.h"
#include "editor/platform/UndoKeys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zev::editor {

namespace {

// ColumnCount has to stay last: it is the number of columns for the list and for the loop in
// FitColumns().
enum Column { ColType, ColName, ColSize, ColRep, ColumnCount };

// The entry's address is stored under this role in the type column. The row does not own the
// entry, so the address is good only while the entry is in the archive.
constexpr int EntryRole = Qt::UserRole;

bool IsLevel(const HogEntry& e) { return IsLevelFileName(e.Name); }

// Whether the preview is shown, as the user last left it while the program runs.
bool PreviewShown = true;
// The room the window makes when the pane is first opened; after that PaneWidth keeps the width
// the pane had when it was hidden.
constexpr int PreviewWidth = 440;
// The least height the window takes when the pane opens, as far as the screen allows.
constexpr int PreviewHeight = 420;

// Gives null for no row, and also for a row without a stored address, since an empty value reads
// as 0.
HogEntry* EntryOfItem(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<HogEntry*>(item->data(ColType, EntryRole).value<quintptr>()) : nullptr;
}

// One row. Sorting by the type column keeps the order the list always had (its whole line,
// letter case ignored: grouped by type, then by name); the other columns sort by their own value
// and fall back on that order.
class HogEntryItem final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const HogEntry* a = EntryOfItem(this);
        const HogEntry* b = EntryOfItem(&other);
        // Without an entry on both sides there is nothing to compare but the shown text, which Qt
        // does itself.
        if (!a || !b)
            return QTreeWidgetItem::operator<(other);
        const int column = treeWidget() ? treeWidget()->sortColumn() : ColType;
        // Worked out ahead of the switch because each column falls back on it when its own values
        // are equal.
        const int byLine =
            QString::compare(QString::fromStdString(FormatHogListLine(*a)), QString::fromStdString(FormatHogListLine(*b)),
                             Qt::CaseInsensitive);
        switch (column) {
        case ColName:
            if (const int c = QString::compare(QString::fromStdString(a->Name), QString::fromStdString(b->Name),
                                               Qt::CaseInsensitive))
                return c < 0;
            break;
        case ColSize:
            // Compared as numbers: as shown text, 1000 would come before 200.
            if (a->Size != b->Size)
                return a->Size < b->Size;
            break;
        case ColRep:
            // Entries without a RepFile come before those with one; two of the same kind are left
            // to the line order.
            if (a->RepFile.empty() != b->RepFile.empty())
                return a->RepFile.empty();
            break;
        default:
            break;
        }
        return byLine < 0;
    }
};

// The list: its pop-up menu is the window's Delete; type-ahead finds a name; files dropped on it
// are added.
class HogManagerList final : public QTreeWidget {
public:
    // Starts out as a target for drops only; SetDragOut() and SetReorder() add the rest. The
    // pop-up menu is made by the window.
    HogManagerList(QWidget* parent, QMenu* popup, std::function<void(const QStringList&)> dropped)
        : QTreeWidget(parent), Popup(popup), Dropped(std::move(dropped))
    {
        setAcceptDrops(true);
        // In a scroll area the drag and drop events arrive at the viewport, so it has to accept
        // them as well.
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
    }

    // Rows dragged out become the files `write` makes (only ever copied, never moved).
    void SetDragOut(DragFileWriter write)
    {
        DragWriter = std::move(write);
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }

    // The list's own rows dropped back on it at another place: `moved` puts them before the row
    // given (nullptr: after the last).
    void SetReorder(std::function<void(QTreeWidgetItem*)> moved) { Reorder = std::move(moved); }

    // Letters typed in quick succession find the first listed name that starts with them; the same
    // letter again moves on to the next such name.
    void keyboardSearch(const QString& search) override
    {
        if (search.isEmpty())
            return;
        // A pause longer than the system's keyboard interval starts a new word.
        const bool fresh = !Typing.isValid() || Typing.elapsed() > QApplication::keyboardInputInterval();
        Typing.start();
        // Two quick presses of L: the second is a repeat, so Typed stays "L" and the search goes
        // on below the current row. L and then E makes "LE", searched for from the top.
        const bool repeat = !fresh && Typed.size() == 1 && search.compare(Typed, Qt::CaseInsensitive) == 0;
        Typed = fresh || repeat ? search : Typed + search;
        const int n = topLevelItemCount();
        const int from = repeat ? indexOfTopLevelItem(currentItem()) + 1 : 0;
        for (int k = 0; k < n; ++k) {
            // The modulus wraps round: with 5 rows and from at 3, the rows tried are 3, 4, 0, 1
            // and 2. It also brings from back to 0 when the last row is the current one.
            QTreeWidgetItem* item = topLevelItem((from + k) % n);
            if (!item->isHidden() && item->text(ColName).startsWith(Typed, Qt::CaseInsensitive)) {
                setCurrentItem(item, ColName, QItemSelectionModel::ClearAndSelect);
                scrollToItem(item);
                return;
            }
        }
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { Popup->exec(event->globalPos()); }

    // Without a writer or without rows there is no data, and Qt then starts no drag. The rows
    // passed in decide only that; which files are made is up to the writer.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        return items.isEmpty() || !DragWriter ? nullptr : DragOutData(DragWriter);
    }
    // File URLs are the one type the list deals in, in place of Qt's own format for rows.
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    // Never a move: a receiver asking for one would make Qt take the rows out of the list.
    void startDrag(Qt::DropActions) override { QTreeWidget::startDrag(Qt::CopyAction); }

    // Files from elsewhere are added; the list's own rows dropped back on it are not.
    bool Accepts(const QDropEvent& event) const { return event.source() != this && event.mimeData()->hasUrls(); }
    // The window sets Reorder for documents only, so the main HOG's list refuses its own rows.
    bool Reorders(const QDropEvent& event) const { return event.source() == this && Reorder; }
    // None of the three drop handlers calls the base class, so Qt does not insert or move rows by
    // itself. The rows change when the window fills the list from the archive.
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (Accepts(*event) || Reorders(*event))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (Accepts(*event) || Reorders(*event))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override
    {
        if (Reorders(*event)) {
            const QPoint at = event->position().toPoint();
            // itemAt() gives null in the empty space below the rows, and itemBelow() does for the
            // last row. Both then mean a place after the last entry.
            QTreeWidgetItem* target = itemAt(at);
            // On the lower half of a row, the rows go after it.
            if (target && at.y() > visualItemRect(target).center().y())
                target = itemBelow(target);
            event->acceptProposedAction();
            Reorder(target);
            return;
        }
        if (!Accepts(*event))
            return event->ignore();
        QStringList paths;
        // Web addresses and other URLs that are not local files are passed over; a drop of nothing
        // else adds nothing.
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
        event->acceptProposedAction();
        if (!paths.isEmpty())
            Dropped(paths);
    }

private:
    // Belongs to the window, not to the list.
    QMenu* Popup;
    // Called with local paths, and not at all when a drop has none.
    std::function<void(const QStringList&)> Dropped;
    // Empty when the window shows the main HOG, whose entries keep their places.
    std::function<void(QTreeWidgetItem*)> Reorder;
    DragFileWriter DragWriter;
    // Restarted with each letter, so the pause is measured from the last letter and not from the
    // first.
    QElapsedTimer Typing;
    // The beginning of the name typed so far, in the case it was typed; the search ignores case.
    QString Typed;
};

} // namespace

// Builds and connects the menus, the list, the preview and the buttons; the rows come later, in
// showEvent(). An empty archivePath stands for a document without a file, and the code that reads
// the archive tests for it. markChanged is called for a change that left no history step.
HogManager::HogManager(DocumentHost& host, std::string archivePath, const QString& captionPath,
                         HogArchive& archive, std::function<void()> markChanged, HogManagerTarget target,
                         QWidget* owner)
    : QDialog(owner), Host(host), ArchivePath(std::move(archivePath)), Archive(archive),
      MarkChanged(std::move(markChanged)), IsDocument(target.File == ManagedFile::Document), Mission(target.Mission), Package(std::move(target.Package))
{
    setObjectName(QStringLiteral("HogManager"));
    setWindowTitle(QStringLiteral("HOG Manager - ") + captionPath);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    SetHelpContext(this, HelpHogManager);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    editMenu = edit;
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("popupMenu"));
    // Each of these commands is two actions, one in the Edit menu and one in the pop-up menu.
    // Whoever enables or disables one has to do the same to the other.
    std::tie(deleteItem, deletePopupItem) =
        AddEditCommand(edit, popup, "delete", "&Delete", QKeySequence(Qt::Key_Delete), [this] { DeleteSelected(); });
    std::tie(editTextItem, editTextPopupItem) =
        AddEditCommand(edit, popup, "editText", "Edit &text...", QKeySequence(), [this] { EditSelectedText(); });
    std::tie(revertItem, revertPopupItem) =
        AddEditCommand(edit, popup, "revert", "Re&vert to saved", QKeySequence(), [this] { RevertSelected(); });
    std::tie(renameItem, renamePopupItem) =
        AddEditCommand(edit, popup, "rename", "Re&name...", QKeySequence(Qt::Key_F2), [this] { RenameCurrent(); });
    // The two move commands are in the Edit menu only, so they have no second action to keep in
    // step.
    moveUpItem = edit->addAction(QStringLiteral("Move u&p"));
    moveUpItem->setObjectName(QStringLiteral("moveUpItem"));
    moveUpItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    moveDownItem = edit->addAction(QStringLiteral("Move do&wn"));
    moveDownItem->setObjectName(QStringLiteral("moveDownItem"));
    moveDownItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    ConnectCommand(moveUpItem, [this] { MoveSelected(-1); });
    ConnectCommand(moveDownItem, [this] { MoveSelected(+1); });

    filterEdit = new QLineEdit(this);
    // A line edit has an undo of its own on the same keys as the document's history.
    LeaveUndoKeysToWindow(*filterEdit);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setPlaceholderText(QStringLiteral("Filter by name"));
    filterEdit->setClearButtonEnabled(true);
    connect(filterEdit, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { ApplyFilter(); }); });

    auto* list = new HogManagerList(this, popup, [this](const QStringList& paths) {
        RunGuarded([&] { AddFiles(paths); });
    });
    entryList = list;
    list->SetDragOut([this](const std::string& folder) { return WriteSelectedInto(folder); });
    if (IsDocument)
        list->SetReorder([this](QTreeWidgetItem* before) {
            // Not inside the list's own drop: the move fills the list anew.
            const HogEntry* entry = EntryOf(before);
            // The entry is captured and not the row, because the row may be gone by the time the
            // queued call runs. A drop after the last row gives a null entry.
            QMetaObject::invokeMethod(
                this, [this, entry] { RunGuarded([&] { MoveSelectedBefore(entry); }); }, Qt::QueuedConnection);
        });
    entryList->setObjectName(QStringLiteral("entryList"));
    entryList->setColumnCount(ColumnCount);
    entryList->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Size"),
                                 QStringLiteral("Rep")});
    entryList->headerItem()->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
    entryList->setRootIsDecorated(false);
    entryList->setUniformRowHeights(true);
    entryList->setAllColumnsShowFocus(true);
    entryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    entryList->setSortingEnabled(true);
    entryList->sortByColumn(ColType, Qt::AscendingOrder);
    QHeaderView* header = entryList->header();
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setSortIndicatorShown(true);
    // Shown in the archive's order after a move, the list is sorted again by a click on a header.
    connect(header, &QHeaderView::sectionClicked, this, [this, header](int section) {
        // While the list is sorted, Qt answers the click itself and nothing is left to do here.
        if (!FileOrder)
            return;
        // Left set, the flag would bring the archive's order back at the next FillList().
        FileOrder = false;
        header->setSortIndicatorShown(true);
        entryList->setSortingEnabled(true);
        entryList->sortByColumn(section, Qt::AscendingOrder);
    });
    entryList->setEditTriggers(QAbstractItemView::NoEditTriggers); // only Rename edits, and only the name
    connect(entryList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // The signal comes for other changes to a row too; only a name typed into the row that
        // RenameCurrent() opened goes on from here.
        if (item != RenamingItem || column != ColName)
            return;
        // Cleared at once, so one edit leads to one rename.
        RenamingItem = nullptr;
        const HogEntry* entry = EntryOf(item);
        const QString typed = item->text(ColName);
        // The list shows the entry as it is until the rename is done (or refused).
        {
            // ShowItem() writes the columns again, which would raise itemChanged once more.
            const QSignalBlocker block(entryList);
            ShowItem(item);
        }
        // Not inside the list's own signal: the rename fills the list anew.
        QMetaObject::invokeMethod(
            this, [this, entry, typed] { RunGuarded([&] { RenameEntry(entry, typed); }); }, Qt::QueuedConnection);
    });
    // The columns start where the list's tab stops were (24, 88 and 122 dialog units), and are wide
    // enough for their captions at any font size.
    const int unit = entryList->fontMetrics().averageCharWidth();
    const QFontMetrics headerFont(header->font());
    // A dialog unit is a quarter of the average character width: with characters 8 pixels wide, 64
    // units make 64 * 8 / 4 = 128 pixels. A caption with 24 pixels to spare sets the lower limit.
    auto width = [&](int dialogUnits, const char* caption) {
        return std::max(dialogUnits * unit / 4, headerFont.horizontalAdvance(QString::fromLatin1(caption)) + 24);
    };
    entryList->setColumnWidth(ColType, width(24, "Type"));
    // Widths are the distances between the stops: 88 - 24 = 64 for the name and 122 - 88 = 34 for
    // the size.
    entryList->setColumnWidth(ColName, width(64, "Name"));
    entryList->setColumnWidth(ColSize, width(34, "Size"));
    entryList->setColumnWidth(ColRep, width(16, "Rep"));
    // With no rows yet, this sets the list's minimum width, which has to be known before the
    // window is sized below.
    FitColumns();
    connect(entryList, &QTreeWidget::itemSelectionChanged, this, [this] { RunGuarded([this] { ShowSelection(); }); });
    connect(entryList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { emit CurrentEntryChanged(EntryOf(current)); });
    Preview = new HogPreview(this);
    Preview->SetGamePalette(&Host.GamePalette());
    // The palette is looked for only when the preview asks for it, as that can mean reading the
    // main HOG.
    Preview->SetPogDrawing(Host.MainPigList(), [this](const HogEntry& pog) { return PaletteOfPog(pog); });
    // FollowCurrent() listens to the window's own signal and not to the list's, because
    // SelectOnly() also sends it while the list's signals are blocked.
    connect(this, &HogManager::CurrentEntryChanged, this, &HogManager::FollowCurrent);

    missionButton = MakeButton(this, "missionButton", QStringLiteral("&Mission details..."));
    saveButton = MakeButton(this, "saveButton", QStringLiteral("&Save..."));
    exportAllButton = MakeButton(this, "exportAllButton", QStringLiteral("E&xport all..."));
    addButton = MakeButton(this, "addButton", QStringLiteral("&Add/Replace..."));
    okButton = MakeButton(this, "okButton", QStringLiteral("&Done"));
    editTextButton = MakeButton(this, "editTextButton", QStringLiteral("Edit &text..."));
    previewButton = MakeButton(this, "previewButton", QStringLiteral("&Preview"));
    previewButton->setCheckable(true);
    ConnectCommand(editTextButton, [this] { EditSelectedText(); });
    // Connected to toggled and not to clicked, so that setChecked() at the end of this constructor
    // opens the pane too.
    connect(previewButton, &QPushButton::toggled, this, [this](bool on) { SetPreviewShown(on); });
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    ConnectCommand(saveButton, [this] { ExportSelected(); });
    ConnectCommand(exportAllButton, [this] { ExportAll(); });
    ConnectCommand(addButton, [this] { AddChosenFiles(); });
    ConnectCommand(missionButton, [this] { EditMissionDetails(); });

    auto* left = new QVBoxLayout;
    left->addWidget(filterEdit);
    left->addWidget(entryList, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(missionButton);
    right->addSpacing(12);
    right->addWidget(saveButton);
    right->addWidget(exportAllButton);
    right->addWidget(addButton);
    right->addWidget(editTextButton);
    right->addSpacing(12);
    right->addWidget(previewButton);
    right->addStretch(1);
    right->addWidget(okButton);
    auto* row = new QHBoxLayout(ScrollingBody(*this, right));
    BodyFrameLayout(*this)->setMenuBar(menuBar);
    row->addLayout(left, 1);
    row->addWidget(Preview, 2);

    FitOnScreen(*this, QSize(401, 249), WholeMinimumSize(*this).expandedTo(QSize(401, 249)));
    // Hidden here because SetPreviewShown() does nothing when the pane is already as wanted.
    // Starting from hidden, opening it also widens the window.
    Preview->hide();
    PaneWidth = PreviewWidth;
    // When PreviewShown is false the button does not change, no signal is sent and the pane stays
    // hidden.
    previewButton->setChecked(PreviewShown);
    // A first state until the rows are there; from then on AfterCommand() sets it by the
    // selection.
    SetDeleteEnabled(!Archive.Entries.empty() && IsDocument);
}

// The list is filled each time the window is shown. StartAt() can only note a name beforehand,
// since there are no rows to select until now.
void HogManager::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FillList();
    if (!StartEntry.empty())
        SelectEntry(StartEntry);
}

void HogManager::StartAt(std::string entryName) { StartEntry = std::move(entryName); }

// Selects the first row with exactly this name, letter case included. When there is none it
// returns false and leaves the selection as it is.
bool HogManager::SelectEntry(const std::string& entryName)
{
    for (int i = 0; i < entryList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = entryList->topLevelItem(i);
        const HogEntry* e = EntryOf(item);
        if (!e || e->Name != entryName)
            continue;
        // A hidden row does not count as selected, so a filter that hides the one wanted is taken
        // away.
        if (item->isHidden()) {
            filterEdit->clear();
            ApplyFilter();
        }
        SelectOnly({item});
        entryList->setCurrentItem(item);
        entryList->scrollToItem(item);
        SelCount = static_cast<std::int32_t>(entryList->selectedItems().size());
        AfterCommand();
        return true;
    }
    return false;
}

HogEntry* HogManager::EntryOf(const QTreeWidgetItem* item) const { return EntryOfItem(item); }

void HogManager::ShowItem(QTreeWidgetItem* item) const
{
    const HogEntry* e = EntryOf(item);
    const std::string& n = e->Name;
    // The type is the last three characters, and only when a dot stands before them: LEVEL01.RDL
    // gives RDL, while README and A.C give an empty type.
    item->setText(ColType, n.size() >= 4 && n[n.size() - 4] == '.' ? QString::fromStdString(n.substr(n.size() - 3))
                                                                    : QString());
    item->setText(ColName, QString::fromStdString(n));
    item->setText(ColSize, QString::number(e->Size));
    item->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(ColRep, e->RepFile.empty() ? QString() : QStringLiteral("R"));
}

QTreeWidgetItem* HogManager::AddItem(HogEntry* entry)
{
    auto* item = new HogEntryItem;
    // The address goes in first, because ShowItem() reads the entry back from the row.
    item->setData(ColType, EntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    ShowItem(item);
    // The list now owns the row and deletes it in clear(); the entry stays with the archive.
    entryList->addTopLevelItem(item);
    return item;
}

void HogManager::SetDeleteEnabled(bool enabled)
{
    deleteItem->setEnabled(enabled);
    deletePopupItem->setEnabled(enabled);
}

// Null when there are no rows or the filter hides them all; callers then have nothing to select.
QTreeWidgetItem* HogManager::FirstVisible() const
{
    for (int i = 0; i < entryList->topLevelItemCount(); ++i)
        if (!entryList->topLevelItem(i)->isHidden())
            return entryList->topLevelItem(i);
    return nullptr;
}

// Makes these rows the whole selection and the first of them the current one. The list's signals
// are held back meanwhile: ShowSelection() would otherwise see the empty selection in between and
// select a row of its own choice.
void HogManager::SelectOnly(const std::vector<QTreeWidgetItem*>& items)
{
    {
        const QSignalBlocker block(entryList);
        entryList->clearSelection();
        for (QTreeWidgetItem* item : items)
            item->setSelected(true);
    }
    if (!items.empty()) {
        // NoUpdate moves the current row without touching the selection just made.
        entryList->setCurrentItem(items.front(), ColName, QItemSelectionModel::NoUpdate);
        entryList->scrollToItem(items.front());
    }
    SelCount = static_cast<std::int32_t>(items.size());
    // Sent by hand, because the list sends nothing when the current row stays the same or while
    // FillList() has blocked its signals.
    emit CurrentEntryChanged(CurrentEntry());
}

// Sets the buttons and menu items for the present selection and returns whether a row is visible.
// SelCount has to be up to date before the call: Save and Delete go by it, while the other
// commands look at the selected rows themselves.
bool HogManager::AfterCommand()
{
    const bool any = FirstVisible() != nullptr;
    saveButton->setEnabled(SelCount > 0);
    SetDeleteEnabled(SelCount > 0 && IsDocument);
    missionButton->setEnabled(IsDocument && Mission != nullptr);
    const std::vector<const HogEntry*> selected = SelectedEntries();
    const bool text = selected.size() == 1 && IsEditableText(*selected.front());
    editTextButton->setEnabled(text);
    editTextItem->setEnabled(text);
    editTextPopupItem->setEnabled(text);
    // One selected entry that can go back is enough, as RevertSelected() leaves out the others.
    // The first time an entry is selected, this reads the saved archive from disk.
    const bool revert = std::any_of(selected.begin(), selected.end(),
                                    [this](const HogEntry* e) { return CanRevertHogEntry(*e, SavedEntries()); });
    revertItem->setEnabled(revert);
    revertPopupItem->setEnabled(revert);
    // The main HOG's entries keep the names and places the game looks for.
    const bool rename = IsDocument && selected.size() == 1;
    renameItem->setEnabled(rename);
    renamePopupItem->setEnabled(rename);
    moveUpItem->setEnabled(IsDocument && !selected.empty());
    moveDownItem->setEnabled(IsDocument && !selected.empty());
    return any;
}

// The entries as they are in the file, which is what Revert goes back to. The list is empty for a
// document without a file and for a file that cannot be read.
const HogEntryList& HogManager::SavedEntries()
{
    // Read once: the file does not change while the window is open.
    if (!Saved) {
        // Made before the read, so that a read that fails leaves an empty archive and is not tried
        // again at each change of selection.
        Saved.emplace();
        if (!ArchivePath.empty()) {
            try {
                Saved = ReadHogArchive(ArchivePath);
            } catch (const Error&) {
                // Nothing to go back to.
            }
        }
    }
    return Saved->Entries;
}

void HogManager::RevertSelected()
{
    std::vector<const HogEntry*> selected = SelectedEntries();
    // The selection may hold entries that have nothing to go back to; they are dropped here, so
    // the step names and counts only what it reverts.
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [this](const HogEntry* e) { return !CanRevertHogEntry(*e, SavedEntries()); }),
                   selected.end());
    if (!selected.empty()) {
        Apply(QStringLiteral("Revert ") + StepObject(selected) + QStringLiteral(" to saved"), [&](HogArchiveEdit& edit) {
            for (const HogEntry* e : selected)
                edit.Revert(IndexOf(e), SavedEntries());
        });
        SelectEntries(selected);
    }
    AfterCommand();
    entryList->setFocus();
}

void HogManager::SetHistory(HistoryTarget history, std::function<std::string()> sourcePath)
{
    HistorySource = std::move(sourcePath);
    FollowHistory(*this, History, history, *editMenu, Host, [this] {
        // Apply() pushes a step and then fills the list itself, so a change of the history during
        // that time is passed over. Undo and redo come through here.
        if (!Applying)
            ShowHistoryChange();
    });
}

// Runs one change of the archive as a single step. If the change throws, what it did so far is
// undone and the exception goes on to the caller. Returns false when the edit recorded nothing;
// then no step is pushed, nothing is marked and the list is not filled again.
bool HogManager::Apply(const QString& text, const std::function<void(HogArchiveEdit&)>& change)
{
    HogArchiveEdit edit(Archive, IsDocument ? Mission : nullptr);
    try {
        change(edit);
    } catch (...) {
        edit.Undo();
        // Rows may still point to entries that the undo took out, so they are built anew before
        // the exception leaves.
        FillList();
        throw;
    }
    if (edit.Empty())
        return false;
    {
        Applying = true;
        // Resets the flag at the end of the block, also when the push throws. Left set, it would
        // keep ShowHistoryChange() from running again.
        struct Done {
            bool& Flag;
            ~Done() { Flag = false; }
        } done{Applying};
        // The edit is moved into the history and must not be used afterwards. False means that no
        // step was kept, so the change has to be marked here.
        if (!PushHogEdit(History, text, std::move(edit), HistorySource))
            MarkChanged();
    }
    FillList();
    return true;
}

void HogManager::ShowHistoryChange()
{
    // Taken before the list is filled, because FillList() selects the first row.
    const std::vector<const HogEntry*> selected = SelectedEntries();
    FillList();
    std::vector<const HogEntry*> still;
    // An undo or redo can take an entry out of the archive. IndexOf() then gives a place past the
    // end and the entry is left out; if none remains, the row FillList() selected stays.
    for (const HogEntry* e : selected)
        if (IndexOf(e) < Archive.Entries.size())
            still.push_back(e);
    if (!still.empty())
        SelectEntries(still);
}

// Finds the rows by the address of their entries, since rows do not outlive FillList(). Entries
// without a row are passed over, and the first match in list order becomes the current row. If the
// filter hides even one match it is cleared, so that the whole set is in view.
void HogManager::SelectEntries(const std::vector<const HogEntry*>& entries)
{
    std::vector<QTreeWidgetItem*> items;
    bool hidden = false;
    for (int i = 0; i < entryList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = entryList->topLevelItem(i);
        if (std::find(entries.begin(), entries.end(), EntryOf(item)) != entries.end()) {
            items.push_back(item);
            hidden = hidden || item->isHidden();
        }
    }
    if (hidden)
        filterEdit->clear();
    SelectOnly(items);
    AfterCommand();
}

// How a step names what it works on: one entry by its name, several by their count.
QString HogManager::StepObject(const std::vector<const HogEntry*>& entries)
{
    if (entries.size() == 1)
        return QString::fromStdString(entries.front()->Name);
    return QString::fromStdString(CountText(entries.size(), "resource", "resources"));
}

// A result of Archive.Entries.size() or more means that the entry is not in the archive. Callers
// that hold an entry for some time test for that before they use it.
std::size_t HogManager::IndexOf(const HogEntry* entry) const { return IndexOfEntry(Archive.Entries, entry); }

// Only opens the name for typing. The itemChanged handler picks up what was typed and queues
// RenameEntry(), which does the rename.
void HogManager::RenameCurrent()
{
    const std::vector<const HogEntry*> selected = SelectedEntries();
    if (!IsDocument || selected.size() != 1)
        return;
    for (int i = 0; i < entryList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = entryList->topLevelItem(i);
        if (EntryOf(item) != selected.front())
            continue;
        // Qt edits only rows that have this flag, and new rows come without it.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        RenamingItem = item;
        entryList->scrollToItem(item);
        entryList->editItem(item, ColName);
        return;
    }
}

// Comes from a queued call, so the entry's place is checked before the entry itself is read. An
// unchanged name returns false without a message, a refused one returns false after the reason was
// shown.
bool HogManager::RenameEntry(const HogEntry* entry, const QString& newName)
{
    const std::size_t index = IndexOf(entry);
    if (!IsDocument || index >= Archive.Entries.size())
        return false;
    const std::string name = newName.trimmed().toStdString();
    // Letter case counts here: readme.txt typed over README.TXT is a change and goes on to the
    // check below.
    if (name == entry->Name)
        return false;
    if (const std::string why = HogRenameRefusal(Archive, index, name); !why.empty()) {
        Prompts().Error(QString::fromStdString(entry->Name) + QStringLiteral(" cannot be renamed to ") + newName.trimmed() +
                        QStringLiteral(": ") + QString::fromStdString(why) + QLatin1Char('.'));
        return false;
    }
    const QString text = QStringLiteral("Rename ") + QString::fromStdString(entry->Name) + QStringLiteral(" to ") +
                         QString::fromStdString(name);
    const bool renamed = Apply(text, [&](HogArchiveEdit& edit) { RenameHogEntry(edit, index, name); });
    SelectEntries({entry});
    entryList->setFocus();
    return renamed;
}

// Puts the selected entries before the given one, or after the last when it is null. Runs after
// the drop has ended and takes the selection as it is then.
void HogManager::MoveSelectedBefore(const HogEntry* before)
{
    const std::vector<const HogEntry*> selected = SelectedEntries();
    if (!IsDocument || selected.empty())
        return;
    std::vector<std::size_t> indexes;
    for (const HogEntry* e : selected)
        indexes.push_back(IndexOf(e));
    // Places are counted before the move, with the moved entries still in the list: in an archive
    // of 5 entries, a drop after the last row gives 5.
    const std::size_t at = before ? IndexOf(before) : Archive.Entries.size();
    // Set before Apply() fills the list, so that it shows the archive's order; in a sorted list
    // the move could not be seen.
    FileOrder = true;
    Apply(QStringLiteral("Move ") + StepObject(selected),
          [&](HogArchiveEdit& edit) { MoveHogEntriesBefore(edit, indexes, at); });
    // Apply() does not fill the list when nothing changed, and a drop that moved nothing should
    // still show the archive's order.
    FillList();
    SelectEntries(selected);
    entryList->setFocus();
}

// Moves the selected entries up with -1 and down with +1.
void HogManager::MoveSelected(int by)
{
    const std::vector<const HogEntry*> selected = SelectedEntries();
    if (!IsDocument || selected.empty())
        return;
    std::vector<std::size_t> indexes;
    for (const HogEntry* e : selected)
        indexes.push_back(IndexOf(e));
    // From here on the list keeps the archive's order until a column header is clicked.
    FileOrder = true;
    Apply((by < 0 ? QStringLiteral("Move up ") : QStringLiteral("Move down ")) + StepObject(selected),
          [&](HogArchiveEdit& edit) { MoveHogEntries(edit, indexes, by); });
    // Even a move that stopped at the end shows the order it is about.
    FillList();
    SelectEntries(selected);
    entryList->setFocus();
}

// Goes from the POG's name to its level, from the level to the name of its palette, and from there
// to the palette in this archive or the main HOG. A step that finds nothing gives no palette, and
// the text then tells why the game palette is used.
PogPalette HogManager::PaletteOfPog(const HogEntry& pog)
{
    const HogEntry* level = LevelOfPog(Archive, pog.Name);
    if (!level)
        return {std::nullopt, "in the game palette (no level of this name)"};
    std::string paletteName;
    try {
        paletteName = LevelPaletteName(Archive, ArchivePath, *level);
    } catch (const Error&) {
        return {std::nullopt, "in the game palette (" + level->Name + " is not a level the game can read)"};
    }
    // Read at the first need and kept, even when it stays empty, so that going from one POG to the
    // next does not read the main HOG again.
    if (!MainHogForPalettes) {
        MainHogPath = FindMainGameFiles(Host.GameDir().toStdString()).Hog;
        MainHogForPalettes.emplace();
        // When this window shows the main HOG itself, its entries are already among the sources
        // and are not read a second time.
        if (!MainHogPath.empty() && MainHogPath != ArchivePath)
            try {
                MainHogForPalettes = ReadHogArchive(MainHogPath);
            } catch (const Error&) {
                // An unreadable main HOG holds no palette: the level's is looked for in this archive only.
            }
    }
    const PaletteSources sources{&Archive, ArchivePath, &*MainHogForPalettes, MainHogPath};
    if (std::optional<GamePaletteData> palette = FindLevelPalette(sources, paletteName))
        return {std::move(palette), "in " + paletteName + ", the palette of " + level->Name};
    return {std::nullopt, "in the game palette (" + paletteName + " of " + level->Name + " is in neither HOG)"};
}

// A hidden pane is not kept up to date, so going through the list costs nothing; SetPreviewShown()
// catches up when the pane opens.
void HogManager::FollowCurrent(const HogEntry* entry)
{
    if (!Preview->isHidden())
        Preview->ShowEntry(entry, &Archive.Songs, ArchivePath);
}

void HogManager::SetPreviewShown(bool shown)
{
    PreviewShown = shown;
    // Without this a second call for the same state would widen or narrow the window again.
    if (shown == !Preview->isHidden())
        return;
    // The window grows by the pane and shrinks back by it, so the list keeps its width.
    if (!shown)
        PaneWidth = Preview->width() + Preview->parentWidget()->layout()->spacing();
    // When hiding, this is the pane's width just measured, with the spacing beside it; when
    // showing, the one kept from the last time. A window 401 wide becomes 841 with a first pane of
    // 440, if the screen has the room.
    const int pane = PaneWidth;
    Preview->setVisible(shown);
    // Pictures want more room than the list needs.
    resize(QSize(width() + (shown ? pane : -pane), shown ? std::max(height(), PreviewHeight) : height())
               .boundedTo(AvailableScreenSize(*this) - QSize(16, 40)));
    // An opened pane is given the current entry, which it may have missed while hidden. A closed
    // one is given none, since FollowCurrent() no longer tells it of changes.
    if (shown)
        Preview->ShowEntry(CurrentEntry(), &Archive.Songs, ArchivePath);
    else
        Preview->ShowEntry(nullptr, nullptr, {});
}

void HogManager::EditSelectedText()
{
    const std::vector<const HogEntry*> selected = SelectedEntries();
    if (selected.size() != 1)
        return;
    const HogEntry* entry = selected.front();
    if (IndexOf(entry) >= Archive.Entries.size())
        return;
    // No value means that there is nothing to put in, and no step is made.
    if (std::optional<Bytes> text = EditHogText(*entry, Archive.Songs, ArchivePath, this)) {
        // The place is looked up again when the change is made, not carried over from before the
        // dialog.
        Apply(QStringLiteral("Edit text of ") + QString::fromStdString(entry->Name),
              [&](HogArchiveEdit& edit) { edit.ReplaceData(IndexOf(entry), std::move(*text)); });
        SelectEntries({entry});
    }
    entryList->setFocus();
}

// Builds the rows anew from the archive and selects the first visible one. Row pointers from
// before are invalid afterwards, and a caller that wants another selection has to set it after
// this call.
void HogManager::FillList()
{
    {
        UpdatesSuspended suspended(this);
        // The list's signals stay blocked to the end of this block, so that no handler works on a
        // half-filled list.
        const QSignalBlocker block(entryList);
        // Off while rows are added, so that they go in by the archive's order; with FileOrder set,
        // that is how they stay.
        entryList->setSortingEnabled(false);
        entryList->clear();
        LevelCount = 0;
        for (const auto& e : Archive.Entries) {
            AddItem(e.get());
            if (IsLevel(*e))
                ++LevelCount;
        }
        if (FileOrder) {
            entryList->header()->setSortIndicatorShown(false);
            // Turning sorting off also makes the headers unclickable, but a click on one is the
            // way back to a sorted list.
            entryList->header()->setSectionsClickable(true);
        } else {
            entryList->setSortingEnabled(true);
        }
        // New rows are all visible, so the filter has to run before the first visible one is
        // looked for.
        ApplyFilter();
        QTreeWidgetItem* first = FirstVisible();
        if (first)
            SelectOnly({first});
        else
            SelCount = 0;
        AfterCommand();
    }
    FitColumns();
    entryList->setFocus();
}

void HogManager::FitColumns()
{
    // A name wider than its column (larger fonts) widens the column instead of being cut, and all
    // four columns stay in view however much room the preview takes.
    const QFontMetrics metrics(entryList->font());
    // The space the style leaves on both sides of a cell's text; without it a name that just fits
    // would be cut.
    const int margin = 2 * (entryList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, entryList) + 1);
    // Starts from the present width, so the column only grows here: a wider one set by the user
    // stays, and so does the width when the longest name is deleted.
    int name = entryList->columnWidth(ColName);
    for (int i = 0; i < entryList->topLevelItemCount(); ++i)
        name = std::max(name, metrics.horizontalAdvance(entryList->topLevelItem(i)->text(ColName)) + margin + 4);
    entryList->setColumnWidth(ColName, name);
    int columns = 0;
    for (int c = 0; c < ColumnCount; ++c)
        columns += entryList->columnWidth(c);
    // The scroll bar is counted even while it is not shown, so the last column is not covered when
    // it appears.
    entryList->setMinimumWidth(columns + 2 * entryList->frameWidth() +
                                entryList->verticalScrollBar()->sizeHint().width());
}

// Hides the rows that do not match, takes them out of the selection and brings SelCount up to
// date. FillList() needs it after each refill, and typing in the filter box runs it as well.
void HogManager::ApplyFilter()
{
    const QString filter = filterEdit->text().trimmed();
    bool hidSelected = false;
    for (int i = 0; i < entryList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = entryList->topLevelItem(i);
        // The text may stand anywhere in the name: "el0" finds LEVEL01.RDL. An empty filter, or
        // one of blanks only, hides nothing.
        const bool hide = !filter.isEmpty() && !item->text(ColName).contains(filter, Qt::CaseInsensitive);
        if (hide && item->isSelected()) {
            item->setSelected(false);
            hidSelected = true;
        }
        item->setHidden(hide);
    }
    // What is hidden cannot be saved or deleted by accident.
    if (hidSelected || (SelCount == 0 && FirstVisible())) {
        // The first visible row is selected only when no visible row is selected any more;
        // otherwise what is left of the selection stays.
        QTreeWidgetItem* first = FirstVisible();
        if (first && entryList->selectedItems().isEmpty())
            SelectOnly({first});
    }
    // selectedItems() leaves hidden rows out, so this count agrees with SelectedEntries().
    SelCount = static_cast<std::int32_t>(entryList->selectedItems().size());
    AfterCommand();
}

// The row the keyboard is on, which need not be a selected one, or null when there is none. The
// preview goes by it, the commands go by SelectedEntries().
const HogEntry* HogManager::CurrentEntry() const { return EntryOf(entryList->currentItem()); }

// In the order the list shows, which differs from the archive's when it is sorted, and without
// hidden rows. Commands take this before they change anything, because their list of rows is then
// filled anew.
std::vector<const HogEntry*> HogManager::SelectedEntries() const
{
    std::vector<const HogEntry*> out;
    for (int i = 0; i < entryList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = entryList->topLevelItem(i);
        if (item->isSelected() && !item->isHidden())
            out.push_back(EntryOf(item));
    }
    return out;
}

// The entries of the visible rows, selected or not, in the order shown.
std::vector<const HogEntry*> HogManager::ListedEntries() const
{
    std::vector<const HogEntry*> out;
    for (int i = 0; i < entryList->topLevelItemCount(); ++i)
        if (!entryList->topLevelItem(i)->isHidden())
            out.push_back(EntryOf(entryList->topLevelItem(i)));
    return out;
}

// Keeps a row selected as long as one is visible. When a click clears the selection, it goes back
// to the current row, or to the first visible one if there is no current row or the filter hides
// it.
void HogManager::ShowSelection()
{
    if (!FirstVisible())
        return;
    SelCount = static_cast<std::int32_t>(SelectedEntries().size());
    if (SelCount == 0) {
        QTreeWidgetItem* current = entryList->currentItem();
        if (!current || current->isHidden())
            current = FirstVisible();
        // Blocked because selecting the row would call this method again.
        const QSignalBlocker block(entryList);
        current->setSelected(true);
        SelCount = 1;
    }
    AfterCommand();
}

// Makes the files for rows dragged out of the list and returns their paths in list order. Existing
// names in the archive become the file names in the given folder.
std::vector<std::string> HogManager::WriteSelectedInto(const std::string& folder)
{
    std::vector<std::string> files;
    Hourglass wait;
    for (const HogEntry* e : SelectedEntries()) {
        // Entry names become file names: none may reach outside the folder.
        CheckPlainFileName(e->Name, ArchivePath.empty() ? "HOG document" : FileNamePart(ArchivePath));
        files.push_back(JoinPath(folder, e->Name));
        SaveHogEntryToFile(*e, Archive.Songs, ArchivePath, files.back());
    }
    return files;
}

// Several entries go into a chosen folder under their own names; a single one gets a save dialog,
// where the name can be changed.
void HogManager::ExportSelected()
{
    const std::vector<const HogEntry*> entries = SelectedEntries();
    if (entries.empty())
        return;
    if (entries.size() != 1) {
        const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
        if (dir) {
            Host.SetSaveDir(*dir);
            // Entry names become file names in SaveDir: none may reach outside it.
            for (const HogEntry* e : entries)
                CheckPlainFileName(e->Name, ArchivePath.empty() ? "HOG document" : FileNamePart(ArchivePath));
            {
                // The names have been checked by now, so a refused one stops the export before the
                // first file is written.
                Hourglass wait;
                // One look through the folder for stale scratch files, and the archive opened once.
                const ScratchSweep sweep;
                // Stays empty for a document without a file; the entries are then saved one at a
                // time through SaveHogEntryToFile().
                std::optional<SourceFile> archive;
                if (!ArchivePath.empty())
                    archive.emplace(ArchivePath);
                for (const HogEntry* e : entries) {
                    const std::string target = JoinPath(dir->toStdString(), e->Name);
                    if (archive)
                        ExtractHogEntry(*e, Archive.Songs, *archive, target);
                    else
                        SaveHogEntryToFile(*e, Archive.Songs, ArchivePath, target);
                }
            }
            Prompts().Information(QString::fromStdString(CountText(entries.size(), "resource", "resources")) +
                                  QStringLiteral(" saved to disk."));
        }
    } else {
        const HogEntry* e = entries.front();
        FileDialog dialog(QStringLiteral("Save resource"), QStringLiteral("All files (*.*)|*.*"), {},
                           QStringLiteral("SaveResDlg"));
        dialog.FileName = QString::fromStdString(e->Name);
        dialog.Options = SaveDialogOptions;
        dialog.InitialDir = Host.StartFolder(FolderKind::Entries);
        if (const auto target = Prompts().SaveFile(dialog)) {
            Host.RememberFolder(FolderKind::Entries, *target);
            SaveHogEntryToFile(*e, Archive.Songs, ArchivePath, target->toStdString());
        }
    }
    entryList->setFocus();
}

void HogManager::AddChosenFiles()
{
    FileDialog dialog(QStringLiteral("Add/replace resource"),
                       QStringLiteral("All files (*.*)|*.*|Descent levels (*.rdl *.rl2 *.sl2)|*.rdl;*.rl2;*.sl2"), {},
                       QStringLiteral("AddResDlg"));
    dialog.Options = OpenDialogOptions;
    dialog.InitialDir = Host.StartFolder(FolderKind::Entries);
    const auto chosen = Prompts().OpenFiles(dialog);
    if (chosen && !chosen->isEmpty()) {
        Host.RememberFolder(FolderKind::Entries, chosen->front());
        // From here on chosen files are treated just like files dropped on the list.
        AddFiles(*chosen);
    }
    entryList->setFocus();
}

// Adds the files as one step, each under the entry name made from its path. An entry of that name
// is replaced. If one file fails, Apply() undoes those before it, so either all go in or none.
void HogManager::AddFiles(const QStringList& paths)
{
    // Every name is checked before any file is added, so a refused one leaves the list as it was.
    std::vector<std::string> names;
    for (const QString& path : paths)
        names.push_back(HogEntryNameOf(path.toStdString()));
    std::vector<const HogEntry*> touched;
    {
        Hourglass wait;
        const QString what = paths.size() == 1 ? QString::fromStdString(names.front())
                                               : QString::fromStdString(CountText(names.size(), "resource", "resources"));
        Apply(QStringLiteral("Add/replace ") + what, [&](HogArchiveEdit& edit) {
            for (const QString& path : paths) {
                const std::string p = path.toStdString();
                const auto size = RegularFileSize(p);
                // No size means that the path does not lead to a regular file that can be read.
                // The exception passes through Apply(), which takes back the files already added.
                if (!size)
                    ThrowIo(p, "cannot open the file");
                const HogAddResult result = edit.AddOrReplace(p, *size);
                // Files of the same name from two folders can end in the same entry, which is then
                // listed once.
                if (std::find(touched.begin(), touched.end(), result.Entry) == touched.end())
                    touched.push_back(result.Entry);
            }
        });
    }
    // The entries just added are what the user looks for next: shown and selected.
    SelectEntries(touched);
    entryList->setFocus();
}

// Asks first, then deletes the selected entries as one step. Hidden rows are not part of the
// selection and stay.
void HogManager::DeleteSelected()
{
    const std::vector<const HogEntry*> doomed = SelectedEntries();
    if (doomed.empty() || !IsDocument)
        return;
    if (!Prompts().ConfirmDelete(static_cast<int>(doomed.size()))) {
        entryList->setFocus();
        return;
    }
    {
        Hourglass wait;
        std::vector<std::size_t> indexes;
        for (const HogEntry* e : doomed)
            indexes.push_back(IndexOf(e));
        // From the end, so the places still to go stay where they were.
        std::sort(indexes.rbegin(), indexes.rend());
        // Made before the change, while the entries can still be asked for their names.
        const QString what = StepObject(doomed);
        Apply(QStringLiteral("Delete ") + what, [&](HogArchiveEdit& edit) {
            for (const std::size_t i : indexes)
                edit.Delete(i);
        });
    }
    QTreeWidgetItem* first = FirstVisible();
    if (first)
        SelectOnly({first});
    else {
        SelCount = 0;
        // With no row left in view FillList() sends no signal, so the preview has to be told here
        // that its entry is gone.
        emit CurrentEntryChanged(nullptr);
    }
    AfterCommand();
    entryList->setFocus();
    update();
}

// Lets the dialog work on the mission itself and afterwards turns the difference into one step.
// The dialog's result is not looked at; what counts is whether the mission's text or its changed
// mark differs.
void HogManager::EditMissionDetails()
{
    if (!IsDocument || !Mission)
        return;
    const MissionFile before = *Mission;
    MissionDetailsDialog form(*Mission, this, Package);
    form.exec();
    // The dialog writes into the mission; the change becomes a step from the mission as it was.
    if (MissionText(*Mission) != MissionText(before) || Mission->MissionModified != before.MissionModified) {
        // The new state is set aside and the old one put back, so that the edit goes from old to
        // new and an undo has the old state to return to.
        MissionFile after = *Mission;
        *Mission = before;
        Apply(QStringLiteral("Change mission details"),
              [&](HogArchiveEdit& edit) { edit.SetMission(std::move(after)); });
    }
    // The sound and music commands may have put entries into the archive.
    FillList();
    entryList->setFocus();
}

// Takes the archive's entries and not the rows, so neither the filter nor the selection limits
// what is written.
void HogManager::ExportAll()
{
    if (Archive.Entries.empty())
        return;
    const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
    if (!dir)
        return;
    Host.SetSaveDir(*dir);
    std::vector<std::string> names;
    for (const auto& e : Archive.Entries)
        names.push_back(e->Name);
    // The game finds an entry by its name whatever the case, so only the first of several alike is written.
    const ExportNames planned = NameExportFiles(names, "", ArchivePath.empty() ? "HOG document" : FileNamePart(ArchivePath));
    // The archive opened once for all its entries, as hog extract does.
    std::shared_ptr<const SourceFile> archive;
    // The writers below share this one open file, which closes when the last of them is gone. A
    // document without a file has none.
    if (!ArchivePath.empty())
        archive = std::make_shared<const SourceFile>(ArchivePath);
    std::vector<ExportAllFile> files;
    // Index leads from the planned file back to its entry, because the plan can leave entries out:
    // if entry 1 of 0, 1 and 2 is refused, the second file comes from entry 2.
    for (const ExportFileName& f : planned.Files)
        files.push_back({FromStd(f.FileName), [this, archive, entry = Archive.Entries[f.Index].get()](const std::string& path) {
                             if (archive)
                                 ExtractHogEntry(*entry, Archive.Songs, *archive, path);
                             else
                                 SaveHogEntryToFile(*entry, Archive.Songs, ArchivePath, path);
                             return std::size_t{1};
                         }});
    // The reasons for entries left out go along with the files, so that the export can tell of
    // both.
    QStringList leftOut;
    for (const std::string& reason : planned.Refused)
        leftOut << FromStd(reason);
    ExportAllFiles(this, *dir, std::move(files), leftOut);
    entryList->setFocus();
}

} // namespace zev::editor

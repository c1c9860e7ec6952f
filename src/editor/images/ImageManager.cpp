/*
 * Runs the dialog that lists a file's bitmaps by category and lets the user preview, copy, paste,
 * delete, save, replace and revert them. FillList rebuilds the rows from the chosen category and
 * the filter, and each row carries the address of its record, which the other methods read back
 * through RecordOf. ShowSelection then sets the commands and decodes the preview, whose frames a
 * timer turns over. SelectSource points Active at the main set or the hoard set to match the
 * chosen category. Edits are recorded in the undo history when there is one; otherwise MarkChanged
 * reports them.
 */
#include "editor/images/ImageManager.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/ScratchFiles.h"
#include "core/images/AnimationImport.h"
#include "core/images/BitmapExportPlan.h"
#include "core/images/ImageImport.h"
#include "core/images/PigFile.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/images/FullView.h"
#include "editor/images/ExportFormatDialog.h"
#include "editor/images/ListCaptions.h"
#include "editor/images/ImportBitmapDialog.h"
#include "editor/images/TextureImage.h"
#include "editor/images/ImagePreview.h"
#include "editor/images/DeleteBitmapsCommand.h"
#include "editor/images/BitmapSteps.h"
#include "editor/platform/UndoHistoryWindow.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/EditMenuState.h"
#include "editor/platform/ExportAll.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/ScreenFit.h"
#include "editor/platform/QtText.h"
#include "editor/platform/UndoKeys.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <set>
#include <unordered_map>
#include <tuple>

namespace zev::editor {

// Captions and category letters run in parallel: a button's id is the index into both arrays, so
// an item moved in one must move in the other. Id 3, for example, is "&Floors/Ceilings" and
// selects the letter "F". Named positions such as HoardItem index them too.
const std::array<const char*, ImageManager::ShowItems> ImageManager::ShowCaptions = {
    "&Items", "&Weapons/Ammo", "&Cockpit info", "&Floors/Ceilings", "W&alls/Doors",
    "Ro&bot textures", "Effect&s", "&Hoard mode", "O&ther"};
const std::array<const char*, ImageManager::ShowItems> ImageManager::ShowLetters = {"I", "W", "C", "F", "T",
                                                                                    "R", "E", "H", "?"};

namespace {

// One stop for each column after the first, in quarters of the list's base unit: with a base unit
// of 6 pixels the last one lies at 296 * 6 / 4 = 444. The column captions made in the constructor
// repeat these numbers and must change with them.
const std::vector<int> TextureTabStops = {128, 168, 208, 238, 268, 296};

std::string DescriptionOf(const Texture& t) { return ImageDescriptionOf(t); }
std::string GroupOf(const Texture& t) { return ImageGroupOf(t); }

// A damaged record has no replacement, so its last column (the "R" of one) says so.
QString RowTextOf(const Texture& t, bool frameRow, bool damaged)
{
    QString text = FromStd(RowText(t, frameRow, DescriptionOf));
    if (damaged)
        text += QStringLiteral("damaged");
    return text;
}

// The row keeps the record's address as a number in Qt::UserRole, and RecordOf casts it back. The
// row does not own the record, so rows must be rebuilt once a record has left the list.
QListWidgetItem* RowItem(const Texture& t, bool frameRow, bool damaged)
{
    auto* item = new QListWidgetItem(RowTextOf(t, frameRow, damaged));
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&t)));
    return item;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // A QDialog makes a focused auto-default button its default, and Enter would then press that
    // button instead of Done.
    b->setAutoDefault(false);
    return b;
}

// How the preview draws the bitmap's transparent and see-through colours, when it uses them.
PictureMarks MarksOf(const Texture& t)
{
    PictureMarks marks;
    // The two bits are tested apart, so a bitmap can get neither mark, one of them or both.
    if (t.type1 & TypeTransparent)
        marks.Transparent = TransparentColour;
    if (t.type1 & TypeSeeThrough)
        marks.SeeThrough = SeeThroughColour;
    return marks;
}

} // namespace

// The sets are built first, then the widgets, and the list is filled last, because FillList reads
// the checked category, the filter field and the cover and switches the buttons. A hoard set is
// made only when a source with a bitmap list was passed; without one the cover stays over the
// hoard item. The undo history is attached later, through SetHistory.
ImageManager::ImageManager(DocumentHost& host, const QString& fileName, ImageSource bitmaps,
                           std::optional<ImageSource> hoard, const TextureList& mainBitmaps,
                           std::function<void()> markChanged, ManagedFile file, QWidget* parent)
    : QDialog(parent), Host(host), MainBitmaps(mainBitmaps), MarkChanged(std::move(markChanged)),
      Palette(host.GamePalette()), DocumentMode(file == ManagedFile::Document)
{
    setObjectName(QStringLiteral("ImageManager"));
    SetHelpContext(this, HelpImageManager);
    setWindowTitle(QStringLiteral("Image Manager - ") + fileName);

    MainSet.Bitmaps = bitmaps.Bitmaps;
    MainSet.Source = std::move(bitmaps.Source);
    // Build needs the bitmap list in place. It makes the orderings by name and by description that
    // the rows and the animation lookups read.
    MainSet.Build(DescriptionOf);
    // Found once here, so a damaged file is never a box per selection; the main window has told
    // the user about the file when it loaded it.
    if (MainSet.Source.HasFile()) {
        try {
            for (const Texture* t : UnreadableBitmaps(*MainSet.Bitmaps, MainSet.Source))
                Damaged.insert(t);
        } catch (const Error&) {
            // The file has gone: each bitmap says so when it is shown.
        }
    }
    if (hoard && hoard->Bitmaps) {
        HoardSet.emplace();
        HoardSet->Bitmaps = hoard->Bitmaps;
        HoardSet->Source = std::move(hoard->Source);
        HoardSet->Build(DescriptionOf);
    }
    // Active points into this object, at MainSet or at the value held by HoardSet. HoardSet is
    // filled before this line and must not be emplaced again while Active may point at it.
    Active = &MainSet;

    // Menu bar and pop-up menu with the same three items.
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    editMenu = edit;
    popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("popupMenu"));
    const struct {
        const char* Name;
        const char* Text;
        QKeySequence Key;
        void (ImageManager::*Handler)();
    } items[] = {{"copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &ImageManager::CopySelected},
                 {"paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &ImageManager::PasteResources},
                 {"delete", "&Delete", QKeySequence(Qt::Key_Delete), &ImageManager::DeleteSelected}};
    // The order of the table must match EditItem, since SetEditMenu uses the enum value as the
    // index into both arrays. The handler is copied into the lambda because the table is a local
    // that is gone once the constructor returns.
    for (std::size_t i = 0; i < 3; ++i)
        std::tie(EditItems[i], PopupItems[i]) = AddEditCommand(edit, popupMenu, items[i].Name, items[i].Text, items[i].Key,
                                                               [this, h = items[i].Handler] { (this->*h)(); });
    edit->addSeparator();
    popupMenu->addSeparator();
    // Revert stays outside the two arrays, so SetEditMenu does not reach it; ShowSelection
    // switches both of its actions by CanRevert.
    std::tie(revertItem, revertPopupItem) =
        AddEditCommand(edit, popupMenu, "revert", "Re&vert to saved", QKeySequence(), [this] { RevertSelected(); });
    revertItem->setEnabled(false);
    revertPopupItem->setEnabled(false);

    // "Show:" with the covered hoard item.
    showBox = new QGroupBox(QStringLiteral("Show:"), this);
    showBox->setObjectName(QStringLiteral("showBox"));
    auto* showLayout = new QVBoxLayout(showBox);
    showLayout->setSpacing(2);
    showGroup = new QButtonGroup(this);
    for (int i = 0; i < ShowItems; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(ShowCaptions[static_cast<std::size_t>(i)]), showBox);
        r->setObjectName(QStringLiteral("showButton%1").arg(i));
        // The loop index becomes the id in the group, which lets CheckedShowItem return an index
        // into the captions and letters directly.
        showGroup->addButton(r, i);
        showLayout->addWidget(r);
        showButtons[static_cast<std::size_t>(i)] = r;
    }
    showAllButton = new QRadioButton(QStringLiteral("All ima&ges"), showBox);
    showAllButton->setObjectName(QStringLiteral("showButton%1").arg(AllItem));
    showGroup->addButton(showAllButton, AllItem);
    showLayout->addWidget(showAllButton);
    showLayout->addStretch();
    // The cover shows the item's caption without its key: Alt+H belongs to the item beneath.
    hoardCover = new QRadioButton(QString::fromLatin1(ShowCaptions[HoardItem]).remove(QLatin1Char('&')), showBox);
    hoardCover->setObjectName(QStringLiteral("hoardCover"));
    // A checked auto-exclusive radio button ignores setChecked(false), and KeepCoverUnchecked
    // depends on that call working.
    hoardCover->setAutoExclusive(false);
    hoardCover->setEnabled(false);
    hoardCover->setFocusPolicy(Qt::NoFocus);
    hoardCover->setAutoFillBackground(true);
    // A disabled button takes no clicks; the cover must swallow them so the item beneath stays unchosen.
    hoardCover->installEventFilter(this);
    // The item beneath is watched as well: the layout moves and resizes it, while the cover is in
    // no layout and has to be placed after it by hand.
    showButtons[HoardItem]->installEventFilter(this);
    // A click, an accelerator and the arrow keys all change the choice.
    connect(showGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        // The signal comes once for the button switched off and once for the one switched on.
        // Filling only for the second builds the list once per change.
        if (on)
            RunGuarded([this] { FillList(); });
    });

    // The preview inside its lowered panel.
    auto* previewPanel = new QFrame(this);
    previewPanel->setObjectName(QStringLiteral("previewPanel"));
    previewPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* previewLayout = new QVBoxLayout(previewPanel);
    previewLayout->setContentsMargins(1, 1, 1, 1);
    preview = new ImagePreview(previewPanel);
    previewLayout->addWidget(preview, 1);
    connect(preview, &ImagePreview::Clicked, this, [this] { RunGuarded([this] { OpenFullView(); }); });
    connect(preview, &ImagePreview::FileDropped, this,
            [this](const QString& path) { RunGuarded([this, path] { ReplaceSelected(path); }); });

    // The buttons.
    auto* side = new QVBoxLayout;
    saveButton = Button(this, "saveButton", "Sa&ve...");
    exportAllButton = Button(this, "exportAllButton", "E&xport all...");
    replaceButton = Button(this, "replaceButton", "&Replace...");
    expandButton = Button(this, "expandButton", "Sh&ow frames");
    contractButton = Button(this, "contractButton", "Hide fra&mes");
    animateCheck = new QCheckBox(QStringLiteral("A&nimate"), this);
    animateCheck->setObjectName(QStringLiteral("animateCheck"));
    okButton = Button(this, "okButton", "&Done");
    okButton->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(saveButton), static_cast<QWidget*>(exportAllButton),
                       static_cast<QWidget*>(replaceButton), static_cast<QWidget*>(expandButton),
                       static_cast<QWidget*>(contractButton), static_cast<QWidget*>(animateCheck)})
        side->addWidget(w);
    side->addStretch();
    side->addWidget(okButton);
    ConnectCommand(saveButton, [this] { ExportSelected(); });
    ConnectCommand(exportAllButton, [this] { ExportAll(); });
    ConnectCommand(replaceButton, [this] { ReplaceSelected(); });
    ConnectCommand(expandButton, [this] { ShowFrames(); });
    ConnectCommand(contractButton, [this] { HideFrames(); });
    ConnectCommand(animateCheck, [this] { RememberAnimateChoice(); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // The filter field, the column captions and the list.
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Fi&lter:"), this);
    filterEdit = new QLineEdit(this);
    LeaveUndoKeysToWindow(*filterEdit);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setPlaceholderText(QStringLiteral("Part of a name or description"));
    filterEdit->setClearButtonEnabled(true);
    filterEdit->installEventFilter(this);
    filterLabel->setBuddy(filterEdit);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filterEdit, 1);
    connect(filterEdit, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { FillList(); }); });

    imageList = new TabStopList(this);
    imageList->setObjectName(QStringLiteral("imageList"));
    imageList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    imageList->SetTabStops(TextureTabStops);
    // Dragging rows out of the list writes them as files first, so the list has real paths to hand
    // on.
    imageList->SetDragOut([this](const std::string& folder) { return WriteSelectedInto(folder); });
    imageList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imageList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu->exec(imageList->viewport()->mapToGlobal(at)); });
    connect(imageList, &QListWidget::itemSelectionChanged, this,
            [this] { RunGuarded([this] { ShowSelection(); }); });
    connect(imageList, &QListWidget::itemDoubleClicked, this,
            [this] { RunGuarded([this] { ToggleFrames(); }); });
    auto* captions = new ListCaptions(*imageList,
                                       {{QStringLiteral("Description"), 0},
                                        {QStringLiteral("Size"), 128},
                                        {QStringLiteral("Name"), 168},
                                        {QStringLiteral("Transp"), 208},
                                        {QStringLiteral("S-Thru"), 238},
                                        {QStringLiteral("Anim"), 268},
                                        {QStringLiteral("Rep"), 296}},
                                       this);
    captions->setObjectName(QStringLiteral("imageCaptions"));
    // Every column, the last caption and the widest word under it ("damaged") included, fits without a
    // horizontal scroll bar.
    const int lastColumn = TextureTabStops.back() * imageList->BaseUnit() / 4 +
                           imageList->fontMetrics().horizontalAdvance(QStringLiteral("damaged"));
    // Room for the vertical scroll bar is counted in from the start, so a list long enough to need
    // one does not lose the end of its last column.
    imageList->setMinimumWidth(std::max(captions->sizeHint().width(), lastColumn) + imageList->frameWidth() +
                               imageList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);

    // Room for ten rows below the preview.
    imageList->setMinimumHeight(10 * imageList->fontMetrics().height() + 2 * imageList->frameWidth());

    auto* top = new QHBoxLayout;
    top->addWidget(showBox);
    top->addWidget(previewPanel, 1);
    auto* layout = new QVBoxLayout(ScrollingBody(*this, side));
    BodyFrameLayout(*this)->setMenuBar(menuBar);
    // The preview and the list share the height the window grows by.
    layout->addLayout(top, 1);
    layout->addLayout(filterRow);
    layout->addWidget(captions);
    layout->addWidget(imageList, 1);

    frameTimer = new QTimer(this);
    frameTimer->setObjectName(QStringLiteral("frameTimer"));
    frameTimer->setInterval(100);
    connect(frameTimer, &QTimer::timeout, this, [this] { OnFrameTimer(); });

    // The layout is brought up to date before its minimum is measured. The result is taken side by
    // side with 577 x 410: a measured minimum of 600 x 380 gives 600 x 410.
    layout->activate();
    const QSize least = QSize(577, 410).expandedTo(WholeMinimumSize(*this));
    FitOnScreen(*this, least, least);

    SetEditMenu(EditItem::Copy, false);
    SetEditMenu(EditItem::Delete, false);
    SetEditMenu(EditItem::Paste, ResourceClipboard().CanPaste(ClipImages));
    hoardCover->setVisible(!HoardSet);
    PlaceHoardCover();
    animateCheck->setChecked(Host.Animate());

    // The category is checked without a signal, so the list has to be filled by hand. The further
    // ShowSelection finds row 0 already previewed and does not decode it again; with an empty list
    // it only settles the revert actions.
    CheckShowItem(0);
    FillList();
    ShowSelection();
}

// The timer is a child object, which Qt deletes after the members of this class, so it is stopped
// while the frames it shows still exist.
ImageManager::~ImageManager() { frameTimer->stop(); }

// Accepting, rejecting and closing the window all arrive here, so the timer stops even when the
// dialog object lives on after it is closed.
void ImageManager::done(int result)
{
    frameTimer->stop();
    QDialog::done(result);
}

// The result is -1 when no button is checked. FillList tests for that before it looks up a letter.
int ImageManager::CheckedShowItem() const { return showGroup->checkedId(); }

void ImageManager::CheckShowItem(int item)
{
    // The group's signal is held back because it would run FillList. The callers fill the list
    // themselves, and FillList itself calls this method and would otherwise be entered again.
    const QSignalBlocker block(showGroup);
    showButtons[static_cast<std::size_t>(item)]->setChecked(true);
}

void ImageManager::PlaceHoardCover()
{
    // Over the hoard item, 8 pixels right of the group's left edge, hiding it from the mouse.
    const QRect under = showButtons[HoardItem]->geometry();
    // The cover runs from x = 8 to the item's right edge: with the item at left 11 and 90 wide
    // that is 90 + 11 - 8 = 93 pixels, or the cover's own size hint if that is wider.
    hoardCover->setGeometry(8, under.top(), std::max(under.width() + under.left() - 8, hoardCover->sizeHint().width()),
                           under.height());
    hoardCover->raise();
}

// Three widgets are watched: the hoard item, whose moves take the cover along, the cover, which
// swallows the release of a click, and the filter field. Returning true ends the event here; moves
// of the hoard item still go on to the base class.
bool ImageManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == showButtons[HoardItem] && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PlaceHoardCover();
    if (watched == hoardCover && event->type() == QEvent::MouseButtonRelease) {
        KeepCoverUnchecked();
        return true;
    }
    if (watched == filterEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape first empties a filter that holds text and keeps the window open. With an empty
        // filter the key passes on, and QDialog closes the window as usual.
        if (key->key() == Qt::Key_Escape && !filterEdit->text().isEmpty()) {
            filterEdit->clear();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the filter goes to the list rather than closing the window.
            imageList->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ImageManager::KeepCoverUnchecked() { hoardCover->setChecked(false); }

// The menu and the pop-up menu hold separate actions for one command, so both are switched here
// together and cannot drift apart.
void ImageManager::SetEditMenu(EditItem item, bool enabled)
{
    const auto i = static_cast<std::size_t>(item);
    EditItems[i]->setEnabled(enabled);
    PopupItems[i]->setEnabled(enabled);
}

// The keyboard can check the covered item although there is no hoard set. Testing HoardSet first
// keeps SelectSource from dereferencing an empty optional in that moment.
bool ImageManager::HoardMode() const { return HoardSet && CheckedShowItem() == HoardItem; }

// Commands call this before they use Active instead of relying on a signal, so Active also follows
// a category that CheckShowItem changed silently.
void ImageManager::SelectSource() { Active = HoardMode() ? &*HoardSet : &MainSet; }

// A row outside the list, -1 included, gives nullptr, since QListWidget::item does so. Callers use
// this as their test for "no row".
Texture* ImageManager::RecordOf(int row) const
{
    const QListWidgetItem* item = imageList->item(row);
    return item ? reinterpret_cast<Texture*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// A frame row is known by its text alone, so the text built for frame rows must keep the form
// IsFrameRow looks for. The range check lets ToggleFrames and ShowSelection ask about row + 1 at
// the end of the list.
bool ImageManager::IsFrameRowAt(int row) const
{
    return row >= 0 && row < imageList->count() && IsFrameRow(ToStd(imageList->RowText(row)));
}

ImageRow ImageManager::RowKindAt(int row) const
{
    // The text is tested before the record, because a frame row can hold a record whose frame is
    // FirstFrame too and would then pass for the row of the whole animation. A row without a
    // record counts as a plain bitmap.
    if (IsFrameRowAt(row))
        return ImageRow::Frame;
    const Texture* record = RecordOf(row);
    return record && record->frame == FirstFrame ? ImageRow::Animation : ImageRow::Bitmap;
}

bool ImageManager::IsAnimationRow(int row) const { return RowKindAt(row) == ImageRow::Animation; }

// A single selected row wins over the list's current row. If row 4 is selected while row 7 is
// current, the result is 4 and ShownIndex becomes -1, so that ShowSelection decodes the preview
// again. With no row or several rows selected the list's current row is returned, which is -1 when
// there is none.
int ImageManager::CurrentRow()
{
    const std::vector<int> rows = imageList->SelectedRows();
    if (rows.size() == 1) {
        if (rows.front() != imageList->currentRow())
            ShownIndex = -1;
        return rows.front();
    }
    return imageList->currentRow();
}

// An empty or blank filter lets every record through. Otherwise the trimmed text may stand
// anywhere in the name or the description, in either case: " DOOR " finds a description such as
// "Steel door".
bool ImageManager::MatchesFilter(const Texture& t) const
{
    const QString filter = filterEdit->text().trimmed();
    if (filter.isEmpty())
        return true;
    return FromStd(t.Name).contains(filter, Qt::CaseInsensitive) ||
           FromStd(DescriptionOf(t)).contains(filter, Qt::CaseInsensitive);
}

bool ImageManager::StartAt(const std::string& name)
{
    filterEdit->clear();
    CheckShowItem(AllItem);
    FillList();
    for (int row = 0; row < imageList->count(); ++row) {
        const Texture* t = RecordOf(row);
        // Frame rows are passed over, so the match is the row that stands for the bitmap or the
        // whole animation; names are compared without regard to case.
        if (!t || IsFrameRowAt(row) || QString::compare(FromStd(t->Name), FromStd(name), Qt::CaseInsensitive) != 0)
            continue;
        imageList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        imageList->scrollToItem(imageList->item(row));
        ShowSelection();
        return true;
    }
    return false;
}

void ImageManager::ClearPreview()
{
    preview->SetImage({});
    preview->SetFailure({});
    preview->SetHint(false);
    // OpenFullView tests this flag, so it has to fall together with the hint; otherwise a click on
    // the empty preview would open a view.
    HintShown = false;
}

// Makes the rows anew from the chosen category and the filter. No frame rows are made, so
// animations that were open are shut afterwards. With rows present the first one is selected and
// ShowSelection does the rest; with none the preview is emptied and the commands that need a row
// are switched off.
void ImageManager::FillList()
{
    {
        UpdatesSuspended frozen(this);
        // Clearing and selecting would each send a selection signal and run ShowSelection on a
        // half-built list. The block ends with this scope, before the direct call further down.
        const QSignalBlocker block(imageList);
        imageList->clear();
        int item = CheckedShowItem();
        if (item == HoardItem && hoardCover->isVisible()) {
            // The covered item, reached by keyboard, shows the one above it.
            item = EffectsItem;
            CheckShowItem(item);
        }
        SelectSource();
        HintShown = false;
        if (item >= 0) {
            const std::string_view letter =
                item == AllItem ? AllCategories : std::string_view(ShowLetters[static_cast<std::size_t>(item)]);
            for (Texture* t : RecordsOfCategory(Active->ByDescription, letter, GroupOf))
                if (MatchesFilter(*t))
                    imageList->addItem(RowItem(*t, false, IsDamaged(*t)));
        }
        // After a rebuild the same row number means another record. Without the reset, row 0 of
        // the new category would count as already previewed and the old picture would stay.
        ShownIndex = -1;
        if (imageList->count() > 0) {
            imageList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            SelCount = 1;
            NormalSelCount = 1;
        }
    }
    if (imageList->count() > 0) {
        // Typing in the filter comes through here at each change of its text, so the focus must
        // not be pulled out of the field.
        if (!filterEdit->hasFocus())
            imageList->setFocus();
        SetEditMenu(EditItem::Copy, false);
        // Paste depends on the clipboard and not on the selection, so it is set here;
        // ShowSelection only turns it off, for the hoard set. Copy and Delete stay off until
        // ShowSelection has counted the rows.
        SetEditMenu(EditItem::Paste, ResourceClipboard().CanPaste(ClipImages));
        SetEditMenu(EditItem::Delete, false);
        ShowSelection();
        return;
    }
    // Export all is not in this group, because it works on the whole set and not on the rows that
    // the filter leaves.
    for (QWidget* w : {static_cast<QWidget*>(saveButton), static_cast<QWidget*>(replaceButton),
                       static_cast<QWidget*>(expandButton), static_cast<QWidget*>(contractButton),
                       static_cast<QWidget*>(animateCheck)})
        w->setEnabled(false);
    preview->SetDropsAccepted(false);
    frameTimer->stop();
    // The frames and their count are cleared together, since OnFrameTimer indexes FrameBitmaps
    // whenever FrameCount is above 1.
    FrameBitmaps.clear();
    FrameCount = 0;
    SelCount = 0;
    NormalSelCount = 0;
    ClearPreview();
    SetEditMenu(EditItem::Copy, false);
    SetEditMenu(EditItem::Paste, false);
    SetEditMenu(EditItem::Delete, false);
}

// A replaced bitmap has its picture in memory and is no longer read from the file, so Data
// overrides an entry that is still in Damaged.
bool ImageManager::IsDamaged(const Texture& t) const { return !t.Data && Damaged.contains(&t); }

// Gives a null image instead of letting the Error out, so one unreadable frame does not keep the
// others of its animation from being shown. The caller passes the same failure text for each
// frame, and only the first reason is kept.
QImage ImageManager::Decode(const Texture& t, QString& failure)
{
    try {
        return TextureImage(Active->Source, t, Palette);
    } catch (const Error& e) {
        // The preview stays grey with the reason in it; the row is marked from now on.
        if (failure.isEmpty())
            failure = FromStd(e.what());
        // Damaged speaks of the main file only, so a hoard bitmap that cannot be read is not
        // entered, nor is a bitmap with data in memory.
        if (Active == &MainSet && !t.Data)
            Damaged.insert(&t);
        return {};
    }
}

void ImageManager::MarkDamagedRows()
{
    for (int r = 0; r < imageList->count(); ++r) {
        const Texture* t = RecordOf(r);
        if (!t || !IsDamaged(*t))
            continue;
        // The text is built anew rather than added to, so a row that is already marked comes out
        // the same and never gets the word twice.
        const QString text = RowTextOf(*t, IsFrameRowAt(r), true);
        if (imageList->item(r)->text() != text)
            imageList->item(r)->setText(text);
    }
}

// Follows each change of the selection or the rows. The first half counts the selected rows and
// switches the commands; the second half decodes the preview and is skipped while the previewed
// row stays the same. A caller that needs a fresh preview for the same row sets ShownIndex to -1
// first, as FillList and ShowChangedRecords do.
void ImageManager::ShowSelection()
{
    // Revert is settled before the return for an empty list, so it is also switched off when no
    // row is left.
    for (QAction* a : {revertItem, revertPopupItem})
        a->setEnabled(CanRevert());
    if (imageList->count() == 0)
        return;
    SelectSource();
    auto count = [this] {
        const std::vector<int> rows = imageList->SelectedRows();
        SelCount = static_cast<int>(rows.size());
        NormalSelCount = 0;
        for (int row : rows)
            if (!IsFrameRowAt(row))
                ++NormalSelCount;
    };
    count();
    // Extended selection allows nothing to be selected. The current row, or row 0 if there is
    // none, is then selected again, with signals held because they would call this method from
    // within itself.
    if (SelCount == 0) {
        const QSignalBlocker block(imageList);
        imageList->SelectRow(std::max(imageList->currentRow(), 0));
        count();
    }
    // Hoard bitmaps can be viewed and saved but not copied, pasted, deleted or replaced. Copy and
    // Delete look at NormalSelCount: with an animation row and two of its frames selected,
    // SelCount is 3 and NormalSelCount is 1; with frames alone it is 0 and both are off.
    const bool hoard = HoardMode();
    SetEditMenu(EditItem::Copy, NormalSelCount > 0 && !hoard);
    SetEditMenu(EditItem::Delete, NormalSelCount > 0 && DocumentMode && !hoard);
    if (hoard)
        SetEditMenu(EditItem::Paste, false);

    const int row = CurrentRow();
    Texture* record = RecordOf(row);
    const bool animation = IsAnimationRow(row);
    // Replace follows the selection even when the previewed row stays the same (Ctrl+A); on the row
    // of a whole animation it replaces every frame.
    replaceButton->setEnabled(SelCount == 1 && !hoard);
    preview->SetDropsAccepted(replaceButton->isEnabled());
    if (row == ShownIndex || !record)
        return;

    // The timer is stopped before the frames change and started after the new picture is set, so
    // the first frame stands for a full interval.
    frameTimer->stop();
    FrameBitmaps.clear();
    FrameCount = 1;
    CurrentFrame = 0;
    QString failure;
    saveButton->setEnabled(true);
    if (animation) {
        Hourglass wait;
        // A frame that fails to decode still adds a null image, which keeps the position in
        // FrameBitmaps equal to the place in the animation.
        for (const Texture* f : AnimationFrames(Active->ByName, *record))
            FrameBitmaps.push_back(Decode(*f, failure));
        // When no frames are found by name the row's own record stands in, so the indexing below
        // has at least one entry.
        if (FrameBitmaps.empty())
            FrameBitmaps.push_back(Decode(*record, failure));
        FrameCount = static_cast<int>(FrameBitmaps.size());
        // Whether an animation is open is not stored anywhere; a frame row directly beneath it
        // tells.
        contractButton->setEnabled(IsFrameRowAt(row + 1));
        expandButton->setEnabled(!contractButton->isEnabled());
        animateCheck->setEnabled(true);
    } else {
        FrameBitmaps.push_back(Decode(*record, failure));
        expandButton->setEnabled(false);
        contractButton->setEnabled(false);
        animateCheck->setEnabled(false);
    }
    preview->SetMarks(MarksOf(*record));
    preview->SetImage(FrameBitmaps[static_cast<std::size_t>(CurrentFrame)]);
    HintShown = false;
    ShowClickHint(*record);
    ShownIndex = row;
    frameTimer->start();
    preview->SetFailure(failure);
    if (!failure.isEmpty())
        MarkDamagedRows();
}

// One side larger than the preview is enough for the hint. A bitmap of exactly the preview's size
// gets none, and OpenFullView then ignores the click.
void ImageManager::ShowClickHint(const Texture& record)
{
    HintShown = record.Width > ImagePreview::PreviewWidth || record.Height > ImagePreview::PreviewHeight;
    preview->SetHint(HintShown);
}

// Ticks for still pictures too, and the count test then leaves them alone. With 4 frames the index
// runs 0, 1, 2, 3 and back to 0. Unchecking Animate keeps whichever frame is showing at the time.
void ImageManager::OnFrameTimer()
{
    if (FrameCount <= 1 || !animateCheck->isChecked())
        return;
    CurrentFrame = CurrentFrame + 1 >= FrameCount ? 0 : CurrentFrame + 1;
    preview->SetImage(FrameBitmaps[static_cast<std::size_t>(CurrentFrame)]);
}

// The host keeps the choice, and the constructor reads it back for the next dialog.
void ImageManager::RememberAnimateChoice()
{
    Host.SetAnimate(animateCheck->isChecked());
    imageList->setFocus();
}

void ImageManager::OpenFullView()
{
    if (!HintShown || imageList->count() == 0)
        return;
    // The view gets the image the preview holds at this moment, so a running animation opens at
    // its present frame and stands still there.
    FullView view(preview->Image(), this);
    view.exec();
}

// Opens or shuts the animation of the current row, depending on whether a frame row follows it; on
// any other row it does nothing. The two buttons are switched here as well, because ShowSelection
// leaves them alone while the previewed row is unchanged.
void ImageManager::ToggleFrames()
{
    SelectSource();
    const int row = imageList->currentRow();
    Texture* record = RecordOf(row);
    if (!record || !IsAnimationRow(row))
        return;
    // Taking away a selected frame row changes the selection, and the signal would run
    // ShowSelection in the middle of the loop.
    const QSignalBlocker block(imageList);
    if (IsFrameRowAt(row + 1)) {
        // takeItem hands the item over to the caller, so it is deleted here. Each removal moves
        // the next frame up to row + 1, which is why the index stays the same.
        while (IsFrameRowAt(row + 1))
            delete imageList->takeItem(row + 1);
        expandButton->setEnabled(true);
        contractButton->setEnabled(false);
    } else {
        int at = row + 1;
        // The insert position advances with each frame, so the rows stand in the order
        // AnimationFrames gives.
        for (const Texture* f : AnimationFrames(Active->ByName, *record))
            imageList->insertItem(at++, RowItem(*f, true, IsDamaged(*f)));
        expandButton->setEnabled(false);
        contractButton->setEnabled(true);
    }
    // Rows moved under the selection: count it again.
    ShowSelection();
}

// Both this and HideFrames only toggle. They do what their buttons say because just the fitting
// button of the two is enabled for an animation.
void ImageManager::ShowFrames()
{
    ToggleFrames();
    imageList->setFocus();
}

void ImageManager::HideFrames()
{
    ToggleFrames();
    imageList->setFocus();
}

// Frame rows are left out, so a frame selected beside its animation is not handed on a second time
// when the caller adds the animation's frames. The pointers do not own the records and hold only
// until the list of bitmaps changes.
std::vector<const Texture*> ImageManager::SelectedNormalRecords() const
{
    std::vector<const Texture*> out;
    for (int row : imageList->SelectedRows())
        if (!IsFrameRowAt(row))
            out.push_back(RecordOf(row));
    return out;
}

void ImageManager::CopySelected()
{
    SelectSource();
    ClearResourceClipboard();
    if (NormalSelCount == 0 || HoardMode())
        return;
    {
        Hourglass wait;
        std::vector<const Texture*> copies;
        for (const Texture* t : SelectedNormalRecords()) {
            // The record of an animation's row is just its first frame; the others are looked up
            // by name, whether or not their rows are open.
            if (t->frame == FirstFrame) {
                for (const Texture* f : AnimationFrames(Active->ByName, *t))
                    copies.push_back(f);
            } else {
                copies.push_back(t);
            }
        }
        ResourceClipboard().CopyImages(copies, Active->Source);
    }
    // The clipboard has new contents, so Paste is judged again here; selecting another row would
    // not do it.
    SetEditMenu(EditItem::Paste, ResourceClipboard().CanPaste(ClipImages));
}

void ImageManager::PasteResources()
{
    Hourglass wait;
    SelectSource();
    if (HoardMode() || !ResourceClipboard().CanPaste(ClipImages))
        return;
    const TextureList clip = ResourceClipboard().PasteImages();
    ListChanges<TextureList> changes;
    PasteTextures(*Active, clip, MainBitmaps, DescriptionOf, changes);
    // PasteTextures has already changed the set and noted what it did in changes, so the step is
    // filed as done and not carried out again. When PushDone reports that it took no step, the
    // change is reported directly.
    if (!PushDone(History, BitmapStepText(QStringLiteral("Paste"), clip), std::move(changes), TakeInBitmaps(ListSource())))
        MarkChanged();
    // The pasted records make the record list differ from IndexedRecords, which leads to new
    // orderings and a full rebuild of the rows.
    ShowChangedRecords();
}

void ImageManager::DeleteSelected()
{
    SelectSource();
    if (!DocumentMode || HoardMode() || NormalSelCount == 0)
        return;
    // The question counts rows, not records: an animation of 8 frames counts as one.
    if (!Prompts().ConfirmDelete(NormalSelCount))
        return;
    // The command is given plain records, so the frames are gathered here one by one.
    // DeleteTextures, used without a history, is given only the records of the selected rows.
    if (History.Stack) {
        // The step takes every frame of a selected animation with it, as the delete does.
        std::vector<const Texture*> records;
        for (const Texture* t : SelectedNormalRecords()) {
            if (t->frame == FirstFrame)
                for (const Texture* f : AnimationFrames(Active->ByName, *t))
                    records.push_back(f);
            else
                records.push_back(t);
        }
        const QString text = NormalSelCount == 1 && !records.empty()
                                 ? QStringLiteral("Delete ") + FromStd(records.front()->Name)
                                 : QStringLiteral("Delete %1 resources").arg(NormalSelCount);
        PushEdit(History, std::make_unique<DeleteBitmapsCommand>(text, *Active->Bitmaps, records, ListSource()));
        return; // the history's signal redraws the list
    }
    {
        Hourglass wait;
        DeleteTextures(*Active, SelectedNormalRecords());
        MarkChanged();
    }
    // Until this rebuild the rows still hold the addresses of records that are no longer in the
    // list.
    FillList();
}

// Writes the selected rows for a drag out of the list and returns the paths of the files made. The
// format is settled for each row on its own, so one drag can give both kinds: a 320 x 200 bitmap
// stays GIF, one 321 pixels wide becomes BMP. An animation may add more than one path.
std::vector<std::string> ImageManager::WriteSelectedInto(const std::string& folder)
{
    SelectSource();
    const std::string sourceName = Active->Source.DisplayName().empty() ? FileNamePart(Active->Source.Path())
                                                                        : Active->Source.DisplayName();
    std::vector<std::string> files;
    Hourglass wait;
    for (int row : imageList->SelectedRows()) {
        const Texture* texture = RecordOf(row);
        if (!texture)
            continue;
        // What Save proposes: GIF, an animation as one looping file; BMP where GIF is not offered.
        ExportOptions options;
        if (!ExportFormatDialog::GifAllowed(*texture))
            options.Format = ExportFormat::Bmp;
        const ImageRow kind = RowKindAt(row);
        const std::string path = JoinPath(folder, SuggestFileName(*texture, kind, options, sourceName));
        const SaveResult result =
            SaveTexture(*texture, path, kind, options, Active->Source, *Active->Bitmaps, Palette, SaveMessage::Silent);
        files.insert(files.end(), result.Files.begin(), result.Files.end());
    }
    return files;
}

// Asks for the format first and for the target second: a file name for one row, a folder for
// several. The format is chosen with the current row's bitmap in view and then used for each
// selected row.
void ImageManager::ExportSelected()
{
    const int current = CurrentRow();
    const Texture* currentRecord = RecordOf(current);
    if (!currentRecord)
        return;
    ExportOptions options;
    {
        // The inner scope destroys the format dialog before the file or folder dialog opens; only
        // the copied options live on.
        ExportFormatDialog dialog(currentRecord, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        options = dialog.Options();
    }
    SelectSource();
    const QString fmt = FromStd(ExportFormatName(options.Format));
    FileDialog save(QStringLiteral("Save ") + fmt + QStringLiteral(" image"),
                     fmt + QStringLiteral(" Images|*.") + fmt.toLower(), fmt.toLower(), QStringLiteral("SaveImgDlg"));
    save.Options = SaveDialogOptions;
    const std::string sourceName = Active->Source.DisplayName().empty() ? FileNamePart(Active->Source.Path())
                                                                        : Active->Source.DisplayName();
    const std::vector<int> rows = imageList->SelectedRows();

    // An empty selection takes this way as well, with the list's current row as the one to save.
    if (rows.size() <= 1) {
        const Texture& texture = *currentRecord;
        const ImageRow kind = RowKindAt(current);
        const bool wholeAnimation = kind == ImageRow::Animation;
        save.FileName = FromStd(SuggestFileName(texture, kind, options, sourceName));
        save.InitialDir = Host.StartFolder(FolderKind::Pictures);
        const auto path = Prompts().SaveFile(save);
        if (!path)
            return;
        // The folder is remembered as soon as it is chosen, so it is kept even when the question
        // about the frames is then answered with Cancel.
        Host.RememberFolder(FolderKind::Pictures, *path);
        // The user has named one file, but without an animated GIF the frames of an animation go
        // into files of their own, so this is confirmed before anything is written.
        if (wholeAnimation && !options.OneAnimatedFile() &&
            Prompts().Message(MessageKind::Confirmation, FromStd(ConfirmFramesMessage()), PromptButtons::YesCancel) !=
                PromptAnswer::Yes)
            return;
        SaveResult result;
        {
            Hourglass wait;
            result = SaveTexture(texture, ToStd(*path), kind, options, Active->Source, *Active->Bitmaps, Palette,
                                 SaveMessage::Told);
        }
        if (!result.Message.empty())
            Prompts().Information(FromStd(result.Message));
        imageList->setFocus();
        return;
    }

    const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
    if (!dir)
        return;
    Host.SetSaveDir(*dir);
    // The loop below does not return to the event loop, so the area the folder dialog covered is
    // drawn now and not after the last file.
    repaint();
    int saved = 0;
    QString failure;
    {
        Hourglass wait;
        const ScratchSweep sweep; // the folder looked through once for them all
        for (int row : rows) {
            const Texture& texture = *RecordOf(row);
            // Each row by its own kind: an animation row saves its frames, a frame row one picture.
            const ImageRow kind = RowKindAt(row);
            try {
                const std::string name = SuggestFileName(texture, kind, options, sourceName);
                const SaveResult result = SaveTexture(texture, JoinPath(ToStd(*dir), name), kind, options,
                                                      Active->Source, *Active->Bitmaps, Palette, SaveMessage::Silent);
                // Counting goes by rows: an animation saved as 5 files adds 1, and a row for which
                // no file was written adds nothing.
                if (!result.Files.empty())
                    ++saved;
            } catch (const Error& e) {
                // A failed file is told and not counted; the others are still written.
                if (failure.isEmpty())
                    failure = FromStd(e.what());
            }
        }
    }
    if (!failure.isEmpty())
        Prompts().ErrorBox(failure);
    Prompts().Information(FromStd(ImagesSavedMessage(saved)));
    imageList->setFocus();
}

// Exports the whole active set, whatever the filter and the selection say. A plan first settles
// the names and sorts out the bitmaps that cannot be written; the writing itself is passed on as
// one function for each file.
void ImageManager::ExportAll()
{
    SelectSource();
    if (!Active->Bitmaps || Active->Bitmaps->empty())
        return;
    ExportOptions options;
    {
        ExportFormatDialog dialog(nullptr, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        options = dialog.Options();
    }
    // Only an animated GIF holds a whole animation; in any other format each frame is a file.
    options.Animations = options.OneAnimatedFile();
    options.Separate = !options.Animations;
    const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
    if (!dir)
        return;
    Host.SetSaveDir(*dir);
    const std::string sourceName = Active->Source.DisplayName().empty() ? FileNamePart(Active->Source.Path())
                                                                        : Active->Source.DisplayName();
    // Damaged names records of the main file, so a hoard export starts with an empty set. A bitmap
    // replaced since it was found damaged has its data in memory and is exported like the others.
    std::set<const Texture*> damaged;
    if (Active == &MainSet)
        for (const Texture* t : Damaged)
            if (!t->Data)
                damaged.insert(t);
    // Engine names (NAME#N for frames): each file goes back by its name alone, and no two share one.
    const BitmapExportPlan plan = PlanBitmapExport(*Active->Bitmaps, options, sourceName, damaged, ExportNaming::Engine);
    std::vector<ExportAllFile> files;
    QStringList leftOut;
    const ImageSet* set = Active;
    for (const BitmapExportStep& step : plan.Steps) {
        switch (step.Kind) {
        case BitmapExportStep::What::Write:
            // The step is copied into the function because plan is a local, and set holds on to
            // the source chosen now, whatever Active points at later. The result is the number of
            // files the save has written.
            files.push_back({FromStd(step.FileName), [this, set, step, options](const std::string& path) {
                                 return SaveTexture(*step.Bitmap, path, step.Row, options, set->Source, *set->Bitmaps,
                                                    Palette, SaveMessage::Silent)
                                     .Files.size();
                             }});
            break;
        // A bitmap that cannot be written is not passed over in silence; its line in leftOut goes
        // along with the files.
        case BitmapExportStep::What::Damaged:
            leftOut << FromStd(BitmapLabel(*step.Missing) + ": its data lies past the end of " + sourceName);
            break;
        case BitmapExportStep::What::Refused:
            leftOut << FromStd(step.Reason);
            break;
        }
    }
    ExportAllFiles(this, *dir, std::move(files), leftOut);
    imageList->setFocus();
}

// Attaches the undo history after construction; until then History has no stack and edits are
// applied directly. ShowChangedRecords is given as the callback, so a change that comes from the
// history redraws the list in the same way as one made here.
void ImageManager::SetHistory(HistoryTarget history, std::function<BitmapSource()> source)
{
    HistorySource = std::move(source);
    // This has to describe the records that the present orderings were built from. Taken at
    // another time, it would make ShowChangedRecords miss a change.
    IndexedRecords = MainRecords();
    FollowHistory(*this, History, history, *editMenu, Host, [this] { ShowChangedRecords(); });
}

std::vector<Texture*> ImageManager::RecordsToRevert() const
{
    // The main PIG's bitmaps only: a document's file is no PIG to read them back from.
    std::vector<Texture*> out;
    if (HoardMode() || DocumentMode || !MainSet.Source.HasFile() || MainSet.Source.Path().empty())
        return out;
    for (int row : imageList->SelectedRows()) {
        Texture* t = RecordOf(row);
        if (!t)
            continue;
        if (IsAnimationRow(row)) {
            // Only replaced frames are taken: an animation of 6 frames with 2 of them replaced
            // gives 2 records.
            for (Texture* f : AnimationFrames(MainSet.ByName, *t))
                if (f->IsReplaced())
                    out.push_back(f);
        } else if (t->IsReplaced()) {
            out.push_back(t);
        }
    }
    return out;
}

bool ImageManager::CanRevert() const { return !RecordsToRevert().empty(); }

// Reads the file again and pairs its bitmaps with the selected ones by key, since the records just
// read have addresses of their own. The records in the list keep their places; the step exchanges
// their contents.
void ImageManager::RevertSelected()
{
    const std::vector<Texture*> targets = RecordsToRevert();
    if (targets.empty())
        return;
    // The first call gives a function and the second runs it, so the source is the one that holds
    // at this moment.
    const BitmapSource source = ListSource()();
    PigContents saved;
    {
        Hourglass wait;
        saved = ReadPigFile(source.Path());
    }
    std::unordered_map<std::string, const Texture*> byKey;
    // emplace keeps the first bitmap of a key and ignores later ones. The map points into saved,
    // which must therefore stay alive until the step has its copies.
    for (const auto& t : saved.Bitmaps)
        byKey.emplace(t->Key(), t.get());
    // An animation's frames count once, as its row does.
    std::vector<std::string> names;
    for (const Texture* t : targets)
        if (std::find(names.begin(), names.end(), t->Name) == names.end())
            names.push_back(t->Name);
    auto step = MakeReplaceStep(StepText(QStringLiteral("Revert"), names.size(), QStringLiteral("bitmaps"),
                                         FromStd(names.front())),
                                ListSource());
    int missing = 0;
    for (Texture* t : targets) {
        const auto it = byKey.find(t->Key());
        // A bitmap the file does not hold is skipped and counted. With 3 targets and 1 missing the
        // other 2 go back; the message below appears only when all 3 are missing.
        if (it == byKey.end()) {
            ++missing;
            continue;
        }
        // The record as the file holds it; what the editor keeps beside the header stays.
        Texture back = *it->second;
        back.oldIndex = t->oldIndex;
        back.Palette = t->Palette;
        step->Add(*t, std::move(back));
    }
    if (missing == static_cast<int>(targets.size())) {
        Prompts().Information(FromStd(source.Path()) + QStringLiteral(" holds no bitmap of that name to go back to."));
        return;
    }
    if (History.Stack) {
        PushEdit(History, std::move(step));
    } else {
        // Without a history nothing else carries the step out, so redo is called once by hand. The
        // step is dropped at the end of the method, and no undo remains.
        step->redo();
        MarkChanged();
    }
    ShowChangedRecords();
}

// Steps get a function and not a source, so they can ask again each time they need it. Without one
// from SetHistory, the present source is copied into the function, which no longer depends on
// Active afterwards.
std::function<BitmapSource()> ImageManager::ListSource() const
{
    if (HistorySource)
        return HistorySource;
    return [source = Active->Source] { return source; };
}

// The addresses in list order serve as a fingerprint of the record list. ShowChangedRecords
// compares only the addresses, so an old list may name records that are gone.
std::vector<const Texture*> ImageManager::MainRecords() const
{
    std::vector<const Texture*> out;
    out.reserve(MainSet.Bitmaps->size());
    for (const auto& t : *MainSet.Bitmaps)
        out.push_back(t.get());
    return out;
}

// Brings the view up to date after an edit, an undo or a redo. A record added, removed or moved
// means a full rebuild; otherwise only the row texts are refreshed, which leaves the selection and
// the open animations as they are.
void ImageManager::ShowChangedRecords()
{
    // Records came, went or took another's place: the orderings are made anew, and the rows with them.
    if (std::vector<const Texture*> now = MainRecords(); now != IndexedRecords) {
        MainSet.Build(DescriptionOf);
        IndexedRecords = std::move(now);
        FillList();
        return;
    }
    for (int r = 0; r < imageList->count(); ++r)
        if (const Texture* t = RecordOf(r))
            if (const QString text = RowTextOf(*t, IsFrameRowAt(r), IsDamaged(*t)); imageList->item(r)->text() != text)
                imageList->item(r)->setText(text);
    // The records are the same but their pictures may not be, so the preview is decoded again
    // although the row has not changed.
    ShownIndex = -1;
    ShowSelection();
}

// Serves both the button, which passes no path and so opens the file dialog, and a file dropped on
// the preview. Pictures are loaded, checked and converted into copies first; the records
// themselves change only when the finished step is carried out, so a failure or a Cancel before
// that leaves them untouched.
void ImageManager::ReplaceSelected(const QString& chosen)
{
    SelectSource();
    if (HoardMode())
        return;
    const int row = CurrentRow();
    Texture* target = RecordOf(row);
    if (!target)
        return;
    // The row of a whole animation takes an animation picture and replaces every frame.
    const bool wholeAnimation = IsAnimationRow(row);
    QString path = chosen;
    if (path.isEmpty()) {
        FileDialog open(QStringLiteral("Replace image with:"),
                         QStringLiteral("All Images|*.bmp;*.gif;*.pcx;*.tga;*.png|BMP Images|*.bmp|GIF Images|*.gif|"
                                        "PCX Images|*.pcx|TGA Images|*.tga|PNG Images|*.png"),
                         {}, QStringLiteral("OpenImgDlg"));
        open.Options = OpenDialogOptions;
        open.InitialDir = Host.StartFolder(FolderKind::Pictures);
        const auto answer = Prompts().OpenFile(open);
        if (!answer)
            return;
        Host.RememberFolder(FolderKind::Pictures, *answer);
        path = *answer;
    }
    if (!AcceptImportFile(ToStd(path)))
        return;
    std::vector<ImportPicture> pictures;
    std::vector<Texture*> frames;
    if (wholeAnimation) {
        // AnimationFrames gives the frames in order but as const. The same records are looked up
        // in the owning list to get pointers the step may write through, still in frame order.
        for (const Texture* f : AnimationFrames(*Active->Bitmaps, *target))
            for (const auto& t : *Active->Bitmaps)
                if (t.get() == f)
                    frames.push_back(t.get());
        try {
            Hourglass wait;
            pictures = LoadAnimationFrames(ToStd(path), Palette, true);
        } catch (const Error& e) {
            Prompts().ErrorBox(FromStd(e.what()));
            return;
        }
        // Picture and frame are paired by position, so the counts must agree before anything is
        // changed: 5 pictures for an animation of 6 frames stop here.
        if (pictures.size() != frames.size()) {
            Prompts().ErrorBox(QStringLiteral("%1 has %2, but %3 has %4 frames; an animation is replaced whole.")
                                   .arg(FromStd(FileNamePart(ToStd(path))))
                                   .arg(pictures.size() == 1 ? QStringLiteral("1 frame")
                                                             : QStringLiteral("%1 frames").arg(pictures.size()))
                                   .arg(FromStd(target->Name))
                                   .arg(frames.size()));
            return;
        }
    } else {
        Hourglass wait;
        pictures.push_back(LoadImportPicture(ToStd(path), Palette, true));
        frames.push_back(target);
    }
    // The dialog shows the first frame; its size rules and colour choices go for every frame alike.
    ImportBitmapDialog dialog(pictures.front(), *target, Palette, this, Host.ImportMatching());
    if (dialog.exec() == QDialog::Accepted) {
        // The matching choice is remembered only after OK; a cancelled dialog leaves the host's
        // setting alone.
        Host.SetImportMatching(dialog.Matching());
        // The import works on copies; the history's step swaps them in, and back on undo.
        std::vector<Texture> made;
        for (const Texture* f : frames)
            made.push_back(*f);
        if (wholeAnimation) {
            std::vector<Texture*> copies;
            // Pointers into made are taken only after it has its full size, because a vector that
            // grows can move its elements and leave them dangling.
            for (Texture& t : made)
                copies.push_back(&t);
            try {
                Hourglass wait;
                ImportAnimation(copies, pictures, dialog.Settings(), ColourMatcher(Palette, dialog.Matching()),
                                FileNamePart(ToStd(path)));
            } catch (const Error& e) {
                Prompts().ErrorBox(FromStd(e.what()));
                return;
            }
        } else {
            ApplyImport(made.front(), dialog.ImportDib);
        }
        auto step = MakeReplaceStep(QStringLiteral("Replace ") + FromStd(target->Name), ListSource());
        // The copies were made in the order of frames, so entry i of one belongs to entry i of the
        // other. They are moved into the step, and made must not be read afterwards.
        for (std::size_t i = 0; i < frames.size(); ++i)
            step->Add(*frames[i], std::move(made[i]));
        if (History.Stack) {
            PushEdit(History, std::move(step));
        } else {
            step->redo();
            MarkChanged();
        }
        ShowChangedRecords();
        {
            // ShowChangedRecords may have rebuilt the list and gone to row 0, so the replaced row
            // is chosen again. With the signal held back, ShowSelection runs just once, by the
            // call below.
            const QSignalBlocker block(imageList);
            imageList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        }
        ShowSelection();
    }
    imageList->setFocus();
}

} // namespace zev::editor

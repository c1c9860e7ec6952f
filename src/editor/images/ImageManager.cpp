#include "editor/images/ImageManager.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/images/ImageImport.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/images/FullView.h"
#include "editor/images/ExportFormatDialog.h"
#include "editor/images/ListCaptions.h"
#include "editor/images/ImportBitmapDialog.h"
#include "editor/images/TextureImage.h"
#include "editor/images/ImagePreview.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"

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

namespace zev::editor {

const std::array<const char*, ImageManager::ShowItems> ImageManager::ShowCaptions = {
    "&Items", "&Weapons/Ammo", "&Cockpit info", "&Floors/Ceilings", "W&alls/Doors",
    "Ro&bot textures", "&Effects", "&Hoard mode", "O&ther"};
const std::array<const char*, ImageManager::ShowItems> ImageManager::ShowLetters = {"I", "W", "C", "F", "T",
                                                                                    "R", "E", "H", "?"};

namespace {

const std::vector<int> TextureTabStops = {128, 168, 208, 238, 268, 296};

std::string DescriptionOf(const Texture& t) { return ImageDescriptionOf(t); }
std::string GroupOf(const Texture& t) { return ImageGroupOf(t); }

QString RowTextOf(const Texture& t, bool frameRow) { return FromStd(RowText(t, frameRow, DescriptionOf)); }

QListWidgetItem* RowItem(const Texture& t, bool frameRow)
{
    auto* item = new QListWidgetItem(RowTextOf(t, frameRow));
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&t)));
    return item;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

ImageManager::ImageManager(DocumentHost& host, const QString& fileName, ImageSource bitmaps,
                           std::optional<ImageSource> hoard, const TextureList& mainBitmaps,
                           std::function<void()> markChanged, bool documentMode, QWidget* parent)
    : QDialog(parent), Host(host), MainBitmaps(mainBitmaps), MarkChanged(std::move(markChanged)),
      Palette(host.GamePalette()), DocumentMode(documentMode)
{
    setObjectName(QStringLiteral("ImageManager"));
    setWindowTitle(QStringLiteral("Image Manager - ") + fileName);

    MainSet.Bitmaps = bitmaps.Bitmaps;
    MainSet.Source = std::move(bitmaps.Source);
    MainSet.Build(DescriptionOf);
    if (hoard && hoard->Bitmaps) {
        HoardSet.emplace();
        HoardSet->Bitmaps = hoard->Bitmaps;
        HoardSet->Source = std::move(hoard->Source);
        HoardSet->Build(DescriptionOf);
    }
    Active = &MainSet;

    // Menu bar and pop-up menu with the same three items.
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        const char* Text;
        QKeySequence Key;
        void (ImageManager::*Handler)();
    } items[] = {{"&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &ImageManager::Copy1Click},
                 {"&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &ImageManager::Paste1Click},
                 {"&Delete", QKeySequence(Qt::Key_Delete), &ImageManager::Delete1Click}};
    const char* names[] = {"Copy", "Paste", "Delete"};
    for (std::size_t i = 0; i < 3; ++i) {
        EditItems[i] = edit->addAction(QString::fromLatin1(items[i].Text));
        EditItems[i]->setObjectName(QString::fromLatin1(names[i]) + QLatin1Char('1'));
        EditItems[i]->setShortcut(items[i].Key);
        PopupItems[i] = PopupMenu1->addAction(QString::fromLatin1(items[i].Text));
        PopupItems[i]->setObjectName(QString::fromLatin1(names[i]) + QLatin1Char('2'));
        PopupItems[i]->setShortcut(items[i].Key);
        PopupItems[i]->setShortcutContext(Qt::WidgetShortcut); // the menu bar's item takes the key
        ConnectCommand(EditItems[i], [this, h = items[i].Handler] { (this->*h)(); });
        ConnectCommand(PopupItems[i], [this, h = items[i].Handler] { (this->*h)(); });
    }

    // "Show:" with the covered hoard item.
    grpShow = new QGroupBox(QStringLiteral("Show:"), this);
    grpShow->setObjectName(QStringLiteral("grpShow"));
    auto* showLayout = new QVBoxLayout(grpShow);
    showLayout->setSpacing(2);
    showGroup = new QButtonGroup(this);
    for (int i = 0; i < ShowItems; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(ShowCaptions[static_cast<std::size_t>(i)]), grpShow);
        r->setObjectName(QStringLiteral("grpShow%1").arg(i));
        showGroup->addButton(r, i);
        showLayout->addWidget(r);
        showButtons[static_cast<std::size_t>(i)] = r;
    }
    showLayout->addStretch();
    btnHMHide = new QRadioButton(QString::fromLatin1(ShowCaptions[HoardItem]), grpShow);
    btnHMHide->setObjectName(QStringLiteral("btnHMHide"));
    btnHMHide->setAutoExclusive(false);
    btnHMHide->setEnabled(false);
    btnHMHide->setFocusPolicy(Qt::NoFocus);
    btnHMHide->setAutoFillBackground(true);
    // A disabled button takes no clicks; the cover must swallow them so the item beneath stays unchosen.
    btnHMHide->installEventFilter(this);
    showButtons[HoardItem]->installEventFilter(this);
    // A click, an accelerator and the arrow keys all change the choice.
    connect(showGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            RunGuarded([this] { GrpShowClick(); });
    });

    // The preview inside its lowered panel.
    auto* previewPanel = new QFrame(this);
    previewPanel->setObjectName(QStringLiteral("previewPanel"));
    previewPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* previewLayout = new QVBoxLayout(previewPanel);
    previewLayout->setContentsMargins(1, 1, 1, 1);
    paintBox1 = new ImagePreview(previewPanel);
    previewLayout->addWidget(paintBox1);
    connect(paintBox1, &ImagePreview::Clicked, this, [this] { RunGuarded([this] { paintBox1Click(); }); });
    connect(paintBox1, &ImagePreview::FileDropped, this,
            [this](const QString& path) { RunGuarded([this, path] { BtnReplaceClick(path); }); });

    // The buttons.
    auto* side = new QVBoxLayout;
    BtnSave = Button(this, "BtnSave", "&Save...");
    BtnReplace = Button(this, "BtnReplace", "&Replace...");
    btnExpand = Button(this, "btnExpand", "Sh&ow frames");
    btnContract = Button(this, "btnContract", "&Hide frames");
    chkAnimate = new QCheckBox(QStringLiteral("A&nimate"), this);
    chkAnimate->setObjectName(QStringLiteral("chkAnimate"));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->addItem(QStringLiteral("1\u00d7"), 1);
    cmbZoom->addItem(QStringLiteral("2\u00d7"), 2);
    cmbZoom->addItem(QStringLiteral("4\u00d7"), 4);
    cmbZoom->addItem(QStringLiteral("Fit"), ImagePreview::ZoomFit);
    zoomLabel->setBuddy(cmbZoom);
    BtnOk = Button(this, "BtnOk", "&Done");
    BtnOk->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(BtnSave), static_cast<QWidget*>(BtnReplace),
                       static_cast<QWidget*>(btnExpand), static_cast<QWidget*>(btnContract),
                       static_cast<QWidget*>(chkAnimate)})
        side->addWidget(w);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(cmbZoom, 1);
    side->addLayout(zoomRow);
    side->addStretch();
    side->addWidget(BtnOk);
    ConnectCommand(BtnSave, [this] { BtnSaveClick(); });
    ConnectCommand(BtnReplace, [this] { BtnReplaceClick(); });
    ConnectCommand(btnExpand, [this] { btnExpandClick(); });
    ConnectCommand(btnContract, [this] { btnContractClick(); });
    ConnectCommand(chkAnimate, [this] { chkAnimateClick(); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmbZoom, &QComboBox::currentIndexChanged, this, [this] {
        paintBox1->SetZoom(cmbZoom->currentData().toInt());
    });

    // The filter field, the column captions and the list.
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Fi&lter:"), this);
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(QStringLiteral("Part of a name or description"));
    edtFilter->setClearButtonEnabled(true);
    edtFilter->installEventFilter(this);
    filterLabel->setBuddy(edtFilter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(edtFilter, 1);
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { GrpShowClick(); }); });

    TextureListT = new TabStopList(this);
    TextureListT->setObjectName(QStringLiteral("TextureListT"));
    TextureListT->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TextureListT->SetTabStops(TextureTabStops);
    TextureListT->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TextureListT, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->exec(TextureListT->viewport()->mapToGlobal(at)); });
    connect(TextureListT, &QListWidget::itemSelectionChanged, this,
            [this] { RunGuarded([this] { TextureListTClick(); }); });
    connect(TextureListT, &QListWidget::itemDoubleClicked, this,
            [this] { RunGuarded([this] { TextureListTDblClick(); }); });
    auto* captions = new ListCaptions(*TextureListT,
                                       {{QStringLiteral("Description"), 0},
                                        {QStringLiteral("Size"), 128},
                                        {QStringLiteral("Name"), 168},
                                        {QStringLiteral("Transp"), 208},
                                        {QStringLiteral("S-Thru"), 238},
                                        {QStringLiteral("Anim"), 268},
                                        {QStringLiteral("Rep"), 296}},
                                       this);
    captions->setObjectName(QStringLiteral("TextureCaptions"));
    // Every column, the last caption included, fits without a horizontal scroll bar.
    TextureListT->setMinimumWidth(captions->sizeHint().width() + TextureListT->frameWidth() +
                                  TextureListT->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);

    // Room for ten rows below the preview.
    TextureListT->setMinimumHeight(10 * TextureListT->fontMetrics().height() + 2 * TextureListT->frameWidth());

    auto* top = new QHBoxLayout;
    top->addWidget(grpShow);
    top->addWidget(previewPanel, 0, Qt::AlignTop);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addLayout(filterRow);
    layout->addWidget(captions);
    layout->addWidget(TextureListT, 1);

    FrameTimer = new QTimer(this);
    FrameTimer->setObjectName(QStringLiteral("FrameTimer"));
    FrameTimer->setInterval(100);
    connect(FrameTimer, &QTimer::timeout, this, [this] { FrameTimerTimer(); });

    setMinimumSize(QSize(577, 410).expandedTo(layout->minimumSize()));
    resize(minimumSize().expandedTo(QSize(577, 410)));

    SetEditMenu(EditItem::Copy, false);
    SetEditMenu(EditItem::Delete, false);
    SetEditMenu(EditItem::Paste, ResourceClipboard().CanPaste(ClipImages));
    btnHMHide->setVisible(!HoardSet);
    PlaceHoardCover();
    chkAnimate->setChecked(Host.Animate());

    CheckShowItem(0);
    GrpShowClick();
    TextureListTClick();
}

ImageManager::~ImageManager() { FrameTimer->stop(); }

void ImageManager::done(int result)
{
    FrameTimer->stop();
    QDialog::done(result);
}

int ImageManager::CheckedShowItem() const { return showGroup->checkedId(); }

void ImageManager::CheckShowItem(int item)
{
    const QSignalBlocker block(showGroup);
    showButtons[static_cast<std::size_t>(item)]->setChecked(true);
}

void ImageManager::PlaceHoardCover()
{
    // Over the hoard item, 8 pixels right of the group's left edge, hiding it from the mouse.
    const QRect under = showButtons[HoardItem]->geometry();
    btnHMHide->setGeometry(8, under.top(), std::max(under.width() + under.left() - 8, btnHMHide->sizeHint().width()),
                           under.height());
    btnHMHide->raise();
}

bool ImageManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == showButtons[HoardItem] && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PlaceHoardCover();
    if (watched == btnHMHide && event->type() == QEvent::MouseButtonRelease) {
        btnHMHideClick();
        return true;
    }
    if (watched == edtFilter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !edtFilter->text().isEmpty()) {
            edtFilter->clear();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in the filter goes to the list rather than closing the window.
            TextureListT->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ImageManager::btnHMHideClick() { btnHMHide->setChecked(false); }

void ImageManager::SetEditMenu(EditItem item, bool enabled)
{
    const auto i = static_cast<std::size_t>(item);
    EditItems[i]->setEnabled(enabled);
    PopupItems[i]->setEnabled(enabled);
}

bool ImageManager::HoardMode() const { return HoardSet && CheckedShowItem() == HoardItem; }

void ImageManager::SelectSource() { Active = HoardMode() ? &*HoardSet : &MainSet; }

Texture* ImageManager::RecordOf(int row) const
{
    const QListWidgetItem* item = TextureListT->item(row);
    return item ? reinterpret_cast<Texture*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

bool ImageManager::IsFrameRowAt(int row) const
{
    return row >= 0 && row < TextureListT->count() && IsFrameRow(ToStd(TextureListT->RowText(row)));
}

int ImageManager::CurrentRow()
{
    const std::vector<int> rows = TextureListT->SelectedRows();
    if (rows.size() == 1) {
        if (rows.front() != TextureListT->currentRow())
            ShownIndex = -1;
        return rows.front();
    }
    return TextureListT->currentRow();
}

bool ImageManager::MatchesFilter(const Texture& t) const
{
    const QString filter = edtFilter->text().trimmed();
    if (filter.isEmpty())
        return true;
    return FromStd(t.Name).contains(filter, Qt::CaseInsensitive) ||
           FromStd(DescriptionOf(t)).contains(filter, Qt::CaseInsensitive);
}

void ImageManager::ClearPreview()
{
    paintBox1->SetImage({});
    paintBox1->SetHint(false);
    HintShown = false;
}

void ImageManager::GrpShowClick()
{
    {
        UpdatesSuspended frozen(this);
        const QSignalBlocker block(TextureListT);
        TextureListT->clear();
        int item = CheckedShowItem();
        if (item == HoardItem && btnHMHide->isVisible()) {
            // The covered item, reached by keyboard, shows the one above it.
            item = EffectsItem;
            CheckShowItem(item);
        }
        SelectSource();
        HintShown = false;
        if (item >= 0) {
            for (Texture* t : RecordsOfCategory(Active->ByDescription, ShowLetters[static_cast<std::size_t>(item)], GroupOf))
                if (MatchesFilter(*t))
                    TextureListT->addItem(RowItem(*t, false));
        }
        ShownIndex = -1;
        if (TextureListT->count() > 0) {
            TextureListT->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            SelCount = 1;
            NormalSelCount = 1;
        }
    }
    if (TextureListT->count() > 0) {
        if (!edtFilter->hasFocus())
            TextureListT->setFocus();
        SetEditMenu(EditItem::Copy, false);
        SetEditMenu(EditItem::Paste, ResourceClipboard().CanPaste(ClipImages));
        SetEditMenu(EditItem::Delete, false);
        TextureListTClick();
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(BtnSave), static_cast<QWidget*>(BtnReplace),
                       static_cast<QWidget*>(btnExpand), static_cast<QWidget*>(btnContract),
                       static_cast<QWidget*>(chkAnimate)})
        w->setEnabled(false);
    paintBox1->SetDropsAccepted(false);
    FrameTimer->stop();
    FrameBitmaps.clear();
    FrameCount = 0;
    SelCount = 0;
    NormalSelCount = 0;
    ClearPreview();
    SetEditMenu(EditItem::Copy, false);
    SetEditMenu(EditItem::Paste, false);
    SetEditMenu(EditItem::Delete, false);
}

QImage ImageManager::Decode(const Texture& t, QString& failure) const
{
    try {
        return TextureImage(Active->Source, t, Palette);
    } catch (const Error& e) {
        // The preview stays grey; the reason is told once the frames are done.
        if (failure.isEmpty())
            failure = FromStd(e.what());
        return {};
    }
}

void ImageManager::TextureListTClick()
{
    if (TextureListT->count() == 0)
        return;
    SelectSource();
    auto count = [this] {
        const std::vector<int> rows = TextureListT->SelectedRows();
        SelCount = static_cast<int>(rows.size());
        NormalSelCount = 0;
        for (int row : rows)
            if (!IsFrameRowAt(row))
                ++NormalSelCount;
    };
    count();
    if (SelCount == 0) {
        const QSignalBlocker block(TextureListT);
        TextureListT->SelectRow(std::max(TextureListT->currentRow(), 0));
        count();
    }
    const bool hoard = HoardMode();
    SetEditMenu(EditItem::Copy, NormalSelCount > 0 && !hoard);
    SetEditMenu(EditItem::Delete, NormalSelCount > 0 && DocumentMode && !hoard);
    if (hoard)
        SetEditMenu(EditItem::Paste, false);

    const int row = CurrentRow();
    Texture* record = RecordOf(row);
    const bool animation = record && record->frame == FirstFrame && !IsFrameRowAt(row);
    // Replace follows the selection even when the previewed row stays the same (Ctrl+A).
    BtnReplace->setEnabled(!animation && SelCount == 1 && !hoard);
    paintBox1->SetDropsAccepted(BtnReplace->isEnabled());
    if (row == ShownIndex || !record)
        return;

    FrameTimer->stop();
    FrameBitmaps.clear();
    FrameCount = 1;
    CurrentFrame = 0;
    QString failure;
    BtnSave->setEnabled(true);
    if (animation) {
        Hourglass wait;
        for (const Texture* f : AnimationFrames(Active->ByName, *record))
            FrameBitmaps.push_back(Decode(*f, failure));
        if (FrameBitmaps.empty())
            FrameBitmaps.push_back(Decode(*record, failure));
        FrameCount = static_cast<int>(FrameBitmaps.size());
        btnContract->setEnabled(IsFrameRowAt(row + 1));
        btnExpand->setEnabled(!btnContract->isEnabled());
        chkAnimate->setEnabled(true);
    } else {
        FrameBitmaps.push_back(Decode(*record, failure));
        btnExpand->setEnabled(false);
        btnContract->setEnabled(false);
        chkAnimate->setEnabled(false);
    }
    paintBox1->SetImage(FrameBitmaps[static_cast<std::size_t>(CurrentFrame)]);
    HintShown = false;
    ShowClickHint(*record);
    ShownIndex = row;
    FrameTimer->start();
    if (!failure.isEmpty())
        Prompts().ErrorBox(failure);
}

void ImageManager::ShowClickHint(const Texture& record)
{
    HintShown = record.Width > ImagePreview::PreviewWidth || record.Height > ImagePreview::PreviewHeight;
    paintBox1->SetHint(HintShown);
}

void ImageManager::FrameTimerTimer()
{
    if (FrameCount <= 1 || !chkAnimate->isChecked())
        return;
    CurrentFrame = CurrentFrame + 1 >= FrameCount ? 0 : CurrentFrame + 1;
    paintBox1->SetImage(FrameBitmaps[static_cast<std::size_t>(CurrentFrame)]);
}

void ImageManager::chkAnimateClick()
{
    Host.SetAnimate(chkAnimate->isChecked());
    TextureListT->setFocus();
}

void ImageManager::paintBox1Click()
{
    if (!HintShown || TextureListT->count() == 0)
        return;
    FullView view(paintBox1->Image(), this);
    view.exec();
}

void ImageManager::ToggleFrames()
{
    SelectSource();
    const int row = TextureListT->currentRow();
    Texture* record = RecordOf(row);
    if (!record || IsFrameRowAt(row) || record->frame != FirstFrame)
        return;
    const QSignalBlocker block(TextureListT);
    if (IsFrameRowAt(row + 1)) {
        while (IsFrameRowAt(row + 1))
            delete TextureListT->takeItem(row + 1);
        btnExpand->setEnabled(true);
        btnContract->setEnabled(false);
    } else {
        int at = row + 1;
        for (const Texture* f : AnimationFrames(Active->ByName, *record))
            TextureListT->insertItem(at++, RowItem(*f, true));
        btnExpand->setEnabled(false);
        btnContract->setEnabled(true);
    }
    // Rows moved under the selection: count it again.
    TextureListTClick();
}

void ImageManager::TextureListTDblClick() { ToggleFrames(); }

void ImageManager::btnExpandClick()
{
    ToggleFrames();
    TextureListT->setFocus();
}

void ImageManager::btnContractClick()
{
    ToggleFrames();
    TextureListT->setFocus();
}

std::vector<const Texture*> ImageManager::SelectedNormalRecords() const
{
    std::vector<const Texture*> out;
    for (int row : TextureListT->SelectedRows())
        if (!IsFrameRowAt(row))
            out.push_back(RecordOf(row));
    return out;
}

void ImageManager::Copy1Click()
{
    SelectSource();
    ClearResourceClipboard();
    if (NormalSelCount == 0 || HoardMode())
        return;
    {
        Hourglass wait;
        std::vector<const Texture*> copies;
        for (const Texture* t : SelectedNormalRecords()) {
            if (t->frame == FirstFrame) {
                for (const Texture* f : AnimationFrames(Active->ByName, *t))
                    copies.push_back(f);
            } else {
                copies.push_back(t);
            }
        }
        ResourceClipboard().CopyImages(copies, Active->Source);
    }
    SetEditMenu(EditItem::Paste, ResourceClipboard().CanPaste(ClipImages));
}

void ImageManager::Paste1Click()
{
    Hourglass wait;
    SelectSource();
    if (HoardMode() || !ResourceClipboard().CanPaste(ClipImages))
        return;
    PasteTextures(*Active, ResourceClipboard().PasteImages(), MainBitmaps, DescriptionOf);
    MarkChanged();
    GrpShowClick();
}

void ImageManager::Delete1Click()
{
    SelectSource();
    if (!DocumentMode || HoardMode() || NormalSelCount == 0)
        return;
    if (!Prompts().ConfirmDelete(NormalSelCount))
        return;
    {
        Hourglass wait;
        DeleteTextures(*Active, SelectedNormalRecords());
    }
    MarkChanged();
    GrpShowClick();
}

void ImageManager::BtnSaveClick()
{
    const int current = CurrentRow();
    const Texture* currentRecord = RecordOf(current);
    if (!currentRecord)
        return;
    ExportOptions options;
    {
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
    const std::vector<int> rows = TextureListT->SelectedRows();

    if (rows.size() <= 1) {
        const Texture& texture = *currentRecord;
        const bool frameRow = IsFrameRowAt(current);
        const bool wholeAnimation = texture.frame == FirstFrame && !frameRow;
        save.FileName = FromStd(SuggestFileName(texture, frameRow, wholeAnimation, options, sourceName));
        const auto path = Prompts().SaveFile(save);
        if (!path)
            return;
        if (wholeAnimation && !options.OneAnimatedFile() &&
            Prompts().Message(MessageKind::Confirmation, FromStd(ConfirmFramesMessage()), PromptButtons::YesCancel) !=
                PromptAnswer::Yes)
            return;
        SaveResult result;
        {
            Hourglass wait;
            result = SaveTexture(texture, ToStd(*path), wholeAnimation, options, Active->Source, *Active->Bitmaps,
                                 Palette, true);
        }
        if (!result.Message.empty())
            Prompts().Information(FromStd(result.Message));
        TextureListT->setFocus();
        return;
    }

    const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
    if (!dir)
        return;
    Host.SetSaveDir(*dir);
    repaint();
    int saved = 0;
    QString failure;
    {
        Hourglass wait;
        for (int row : rows) {
            const Texture& texture = *RecordOf(row);
            const bool frameRow = IsFrameRowAt(row);
            // Each row by its own kind: an animation row saves its frames, a frame row one picture.
            const bool wholeAnimation = texture.frame == FirstFrame && !frameRow;
            try {
                const std::string name = SuggestFileName(texture, frameRow, wholeAnimation, options, sourceName);
                const SaveResult result = SaveTexture(texture, JoinPath(ToStd(*dir), name), wholeAnimation, options,
                                                      Active->Source, *Active->Bitmaps, Palette, false);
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
    TextureListT->setFocus();
}

void ImageManager::BtnReplaceClick(const QString& chosen)
{
    SelectSource();
    if (HoardMode())
        return;
    const int row = CurrentRow();
    Texture* target = RecordOf(row);
    if (!target || (target->frame == FirstFrame && !IsFrameRowAt(row)))
        return;
    QString path = chosen;
    if (path.isEmpty()) {
        FileDialog open(QStringLiteral("Replace image with:"),
                         QStringLiteral("All Images|*.bmp;*.gif;*.pcx;*.tga;*.png|BMP Images|*.bmp|GIF Images|*.gif|"
                                        "PCX Images|*.pcx|TGA Images|*.tga|PNG Images|*.png"),
                         {}, QStringLiteral("OpenImgDlg"));
        open.Options = OpenDialogOptions;
        const auto answer = Prompts().OpenFile(open);
        if (!answer)
            return;
        path = *answer;
    }
    if (!AcceptImportFile(ToStd(path)))
        return;
    ImportPicture picture;
    {
        Hourglass wait;
        picture = LoadImportPicture(ToStd(path), Palette);
    }
    ImportBitmapDialog dialog(std::move(picture), *target, Palette, this);
    if (dialog.exec() == QDialog::Accepted) {
        ApplyImport(*target, dialog.ImportDib);
        TextureListT->item(row)->setText(RowTextOf(*target, IsFrameRowAt(row)));
        ShownIndex = -1;
        {
            const QSignalBlocker block(TextureListT);
            TextureListT->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        }
        TextureListTClick();
        MarkChanged();
    }
    TextureListT->setFocus();
}

} // namespace zev::editor

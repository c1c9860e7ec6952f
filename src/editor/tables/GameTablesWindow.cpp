/*
 * Shows game tables in cascading panes and edits the chosen row through an undo history. Choosing
 * a table rebuilds the row list, and choosing a row rebuilds the grid and the pictures, both by
 * way of the lists' currentRowChanged signal. GridLines ties a grid line back to its field and
 * value, so an edited cell can be checked, pushed as a TableValueCommand and shown again. An undo
 * or redo comes back through the stack's indexChanged and brings the changed row into view.
 * Filling and Pushing keep the window's own writes from being taken for user edits.
 */
#include "editor/tables/GameTablesWindow.h"

#include "editor/tables/TableValueCommand.h"

#include "editor/images/TextureImage.h"
#include "editor/platform/Help.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/ScreenFit.h"
#include "editor/platform/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QAction>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace zev::editor {

namespace {

// The order must match the header labels and the column count the constructor gives the grid.
enum GridColumn { FieldColumn, ValueColumn, UnitColumn, RangeColumn };

QString L(const char* s) { return QString::fromLatin1(s); }
QString S(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "gun_points[2].y", "strength[4]", "n_guns".
QString ValueName(const FieldLayout& f, std::size_t value)
{
    QString name = S(f.Spec.Name);
    // `value` counts through all components of all elements: with Width 3, value 7 is element 7 /
    // 3 = 2 and component 7 % 3 = 1, so "[2].y".
    const std::size_t element = value / f.Spec.Width;
    if (f.Spec.Count > 1)
        name += QStringLiteral("[%1]").arg(element);
    if (f.Spec.Width == 3)
        name += QStringLiteral(".%1").arg(QLatin1Char("xyz"[value % 3]));
    else if (f.Spec.Width == 2)
        name += value % 2 ? L(".first") : L(".count");
    return name;
}

// Reads a field by name, with -1 for an unknown field or a row past the end. A negative number
// cast to size_t lands past the end too, so callers can pass on unchecked references.
std::int64_t RowValue(const GameTable& t, std::size_t row, std::string_view field, std::size_t value = 0)
{
    const FieldLayout* f = t.Schema->Find(field);
    return f && row < t.Rows.size() ? GetValue(*f, t.Rows[row], value) : -1;
}

} // namespace

QString FieldValueText(const FieldLayout& field, std::int64_t raw)
{
    if (field.Spec.Type != FieldType::Fix)
        return QString::number(raw);
    char buf[40];
    // to_chars without a precision writes the shortest text that reads back as the same double,
    // and whatever the locale is, so a shown value can be typed in again without drifting. Its
    // longest result fits well inside the buffer.
    const auto r = std::to_chars(buf, buf + sizeof buf, FixToDouble(raw));
    return QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf));
}

GameTablesWindow::GameTablesWindow(DocumentHost& host, TableFile& tables, GameTablesSetup setup, QWidget* parent)
    : QDialog(parent), Host(host), Tables(tables), Setup(std::move(setup))
{
    setObjectName(L("gameTablesWindow"));
    SetHelpContext(this, HelpGameTables);
    setWindowTitle(Setup.Title.isEmpty() ? L("Game Tables") : Setup.Title);
    // Never larger than the screen: the splitter and the grid share what there is.
    resize(QSize(1000, 640).boundedTo(AvailableScreenSize(*this) - QSize(16, 40)));

    // The widgets start without a parent; the splitter and the layouts further down take them
    // over. The timer sits in no layout and so gets its parent here.
    tableList = new QListWidget;
    tableList->setObjectName(L("tableList"));
    rowList = new QListWidget;
    rowList->setObjectName(L("rowList"));
    propertyGrid = new QTableWidget(0, 4);
    propertyGrid->setObjectName(L("propertyGrid"));
    propertyGrid->setHorizontalHeaderLabels({L("Field"), L("Value"), L("Unit"), L("Allowed")});
    propertyGrid->verticalHeader()->hide();
    propertyGrid->horizontalHeader()->setStretchLastSection(true);
    propertyGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    pictureList = new QListWidget;
    pictureList->setObjectName(L("pictureList"));
    pictureList->setViewMode(QListView::IconMode);
    pictureList->setIconSize(QSize(64, 64));
    pictureList->setMaximumHeight(110);
    pictureList->setMovement(QListView::Static);
    clipView = new QLabel;
    clipView->setObjectName(L("clipView"));
    clipView->setFixedSize(96, 96);
    clipView->setAlignment(Qt::AlignCenter);
    findingLabel = new QLabel;
    findingLabel->setObjectName(L("findingLabel"));
    findingLabel->setWordWrap(true);
    frameTimer = new QTimer(this);
    frameTimer->setObjectName(L("frameTimer"));

    Steps = Setup.History;
    // Setup.History.Stack stays null when the window makes its own stack; OnCellChanged tests that
    // later to decide whether to call Setup.Changed.
    if (!Steps.Stack) {
        Steps.Stack = new QUndoStack(this);
        Steps.Stack->setObjectName(L("tablesHistory"));
    }
    // A shared stack may already hold steps, so the starting index has to be known before the
    // first move is compared with it.
    HistoryIndex = Steps.Stack->index();
    connect(Steps.Stack, &QUndoStack::indexChanged, this, [this](int index) { OnHistoryMoved(index); });
    // The keys of the Edit menu, on this window's history.
    QAction* undo = Steps.Stack->createUndoAction(this);
    undo->setObjectName(L("undoItem"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = Steps.Stack->createRedoAction(this);
    redo->setObjectName(L("redoItem"));
    redo->setShortcuts({QKeySequence(L("Ctrl+Shift+Z")), QKeySequence(L("Ctrl+Y"))});
    // The shortcuts work because the actions belong to the window; there is no menu here to carry
    // them.
    addAction(undo);
    addAction(redo);

    auto* buttons = new QHBoxLayout;
    if (Setup.CopyRobot) {
        copyRobotButton = new QPushButton(L("&Copy Robot to HXM..."));
        copyRobotButton->setObjectName(L("copyRobotButton"));
        buttons->addWidget(copyRobotButton);
        connect(copyRobotButton, &QPushButton::clicked, this, [this] {
            // The button stays enabled for all tables, so the click itself checks that a robot row
            // is chosen.
            const GameTable* t = Current();
            if (t && t->Schema->Name() == "robots" && RowIndex >= 0)
                Setup.CopyRobot(static_cast<std::size_t>(RowIndex));
        });
    }
    buttons->addStretch();
    if (Setup.Save) {
        saveButton = new QPushButton(Setup.SaveCaption);
        saveButton->setObjectName(L("saveButton"));
        buttons->addWidget(saveButton);
        connect(saveButton, &QPushButton::clicked, this, [this] { Setup.Save(); });
    }
    closeButton = new QPushButton(L("&Close"));
    closeButton->setObjectName(L("closeButton"));
    buttons->addWidget(closeButton);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(clipView);
    pictures->addWidget(pictureList, 1);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(pictures);
    rightLayout->addWidget(propertyGrid, 1);
    rightLayout->addWidget(findingLabel);
    auto* split = new QSplitter;
    split->addWidget(tableList);
    split->addWidget(rowList);
    split->addWidget(right);
    split->setStretchFactor(2, 1);
    split->setSizes({170, 190, 640});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // Connected before FillTables, whose first selection then runs the whole cascade and fills the
    // row list, the grid and the pictures.
    connect(tableList, &QListWidget::currentRowChanged, this, &GameTablesWindow::ShowTable);
    connect(rowList, &QListWidget::currentRowChanged, this, &GameTablesWindow::ShowRowAt);
    connect(propertyGrid, &QTableWidget::cellChanged, this, &GameTablesWindow::OnCellChanged);
    connect(frameTimer, &QTimer::timeout, this, &GameTablesWindow::OnFrameTimer);
    FillTables();
}

TableCheckContext GameTablesWindow::Context() const
{
    TableCheckContext c;
    c.Base = Setup.Base;
    if (Setup.Pig && Setup.Pig->IsLoaded())
        c.PigBitmaps = static_cast<std::int64_t>(Setup.Pig->PigList.size()) + 1;
    return c;
}

// Looks the table up by index at each call instead of keeping a pointer, and gives nullptr while
// nothing is chosen. CurrentRow does the same for the row.
GameTable* GameTablesWindow::Current() const
{
    return TableIndex >= 0 && static_cast<std::size_t>(TableIndex) < Tables.Tables.size()
               ? &Tables.Tables[static_cast<std::size_t>(TableIndex)]
               : nullptr;
}

TableRow* GameTablesWindow::CurrentRow() const
{
    GameTable* t = Current();
    return t && RowIndex >= 0 && static_cast<std::size_t>(RowIndex) < t->Rows.size() ? &t->Rows[static_cast<std::size_t>(RowIndex)]
                                                                                      : nullptr;
}

void GameTablesWindow::FillTables()
{
    tableList->clear();
    for (const auto& t : Tables.Tables)
        tableList->addItem(QStringLiteral("%1 (%2)").arg(S(t.Schema->Name())).arg(t.Rows.size()));
    if (!Tables.Tables.empty())
        tableList->setCurrentRow(0);
}

void GameTablesWindow::OnHistoryMoved(int index)
{
    // Pushing moves the index on too; then the grid shows the change already.
    const bool undone = index < HistoryIndex;
    // Kept up to date even while pushing, or the next undo would be compared with a stale index.
    HistoryIndex = index;
    if (Pushing)
        return;
    // The index is the number of steps applied. Going from 3 to 2 undoes command 2, found at
    // `index`; going back to 3 redoes command 2, found at `index - 1`. Steps of another kind, or
    // an emptied stack, give null and leave the view as it is.
    const auto* step = dynamic_cast<const TableValueCommand*>(Steps.Stack->command(undone ? index : index - 1));
    if (!step)
        return;
    const auto table = static_cast<int>(step->Table());
    if (table >= tableList->count())
        return;
    if (table != TableIndex)
        tableList->setCurrentRow(table);
    if (const GameTable* t = Current(); t && step->Row() < t->Rows.size()) {
        rowList->item(static_cast<int>(step->Row()))->setText(RowLabel(*t, step->Row()));
        if (static_cast<int>(step->Row()) != RowIndex)
            rowList->setCurrentRow(static_cast<int>(step->Row()));
        else
            ShowRowAt(RowIndex);
    }
}

// Builds "4: door 9" for row 4 when the row name is "door" and the index field holds 9, then adds
// the first text field or the first bitmap's name, whichever comes first in the schema. Without a
// PIG the bitmap fields are passed over and a later text field can still give the name.
QString GameTablesWindow::RowLabel(const GameTable& t, std::size_t row) const
{
    QString label = QString::number(row);
    const TableRow& r = t.Rows[row];
    if (const FieldLayout* index = t.Schema->Find("index"))
        label += QStringLiteral(": %1 %2").arg(S(t.Schema->RowName())).arg(GetValue(*index, r));
    for (const auto& f : t.Schema->Fields()) {
        if (f.Spec.Type == FieldType::Text) {
            label += QLatin1Char(' ') + FromStd(GetText(f, r));
            break;
        }
        if (f.Spec.Ref == RefKind::Bitmap && Setup.Pig) {
            const std::int64_t b = GetValue(f, r);
            // Bitmap b is entry b - 1 of PigList; 0 and numbers past the list add no name.
            if (b > 0 && static_cast<std::size_t>(b) <= Setup.Pig->PigList.size())
                label += QLatin1Char(' ') + FromStd(Setup.Pig->PigList[static_cast<std::size_t>(b - 1)]->Name);
            break;
        }
    }
    return label;
}

void GameTablesWindow::ShowTable(int index)
{
    TableIndex = index;
    // The old row number belongs to the previous table and must not be used on the new one before
    // a row is chosen.
    RowIndex = -1;
    rowList->clear();
    const GameTable* t = Current();
    if (!t)
        return;
    for (std::size_t i = 0; i < t->Rows.size(); ++i)
        rowList->addItem(RowLabel(*t, i));
    if (!t->Rows.empty())
        rowList->setCurrentRow(0);
    else
        ShowRowAt(-1);
}

bool GameTablesWindow::ShowRow(std::string_view table, std::size_t row)
{
    for (std::size_t i = 0; i < Tables.Tables.size(); ++i) {
        if (Tables.Tables[i].Schema->Name() != table)
            continue;
        // Checked before anything is selected, so a failed call leaves the selection unchanged.
        if (row >= Tables.Tables[i].Rows.size())
            return false;
        // The table goes first, because choosing it rebuilds the row list and selects row 0.
        tableList->setCurrentRow(static_cast<int>(i));
        rowList->setCurrentRow(static_cast<int>(row));
        return true;
    }
    return false;
}

// Takes -1 for no row: CurrentRow is then null and both fill methods just clear their part.
void GameTablesWindow::ShowRowAt(int row)
{
    RowIndex = row;
    FillGrid();
    FillPictures();
}

void GameTablesWindow::FillGrid()
{
    // Setting items emits cellChanged; without the flag OnCellChanged would take the filling for
    // edits.
    Filling = true;
    propertyGrid->setRowCount(0);
    // Has to stay in step with the grid, one entry for each line inserted below.
    GridLines.clear();
    const GameTable* t = Current();
    const TableRow* r = CurrentRow();
    if (t && r) {
        const auto counts = ReferenceCounts(Tables, Context());
        const auto& fields = t->Schema->Fields();
        for (std::size_t fi = 0; fi < fields.size(); ++fi) {
            const FieldLayout& f = fields[fi];
            // Padding gets no line, and arrays get several, so a line number is not a field index;
            // GridLines holds the link.
            if (f.Spec.Type == FieldType::Pad)
                continue;
            const std::size_t values = f.Spec.Type == FieldType::Text ? 1 : f.Values();
            // Elements past the count in use (a clip's frames after num_frames) are not read by the game.
            std::size_t inUse = f.Spec.Count;
            if (!f.Spec.InUseField.empty())
                inUse = static_cast<std::size_t>(std::clamp<std::int64_t>(GetValue(*t->Schema, *r, f.Spec.InUseField), 0, f.Spec.Count));
            for (std::size_t v = 0; v < values; ++v) {
                const int line = propertyGrid->rowCount();
                propertyGrid->insertRow(line);
                GridLines.emplace_back(static_cast<int>(fi), v);
                auto* name = new QTableWidgetItem(ValueName(f, v));
                name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                auto* value = new QTableWidgetItem(f.Spec.Type == FieldType::Text ? FromStd(GetText(f, *r))
                                                                                  : FieldValueText(f, GetValue(f, *r, v)));
                // The model data's size follows the data; a text field keeps its bytes as read.
                const bool editable = f.Spec.Type != FieldType::Text && static_cast<int>(fi) != t->Schema->BlobSizeField();
                value->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                         : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                auto* unit = new QTableWidgetItem(S(f.Spec.Unit));
                unit->setFlags(Qt::ItemIsEnabled);
                QString allowed;
                // Min above Max marks a field without a range of its own. If it refers to other
                // rows, the range comes from their number: 50 targets read "0 … 49".
                if (f.Spec.Min <= f.Spec.Max)
                    allowed = QStringLiteral("%1 … %2").arg(f.Spec.Min).arg(f.Spec.Max);
                else if (f.Spec.Ref != RefKind::None && f.Spec.Width == 1) {
                    const std::int64_t n = counts[static_cast<std::size_t>(f.Spec.Ref)];
                    allowed = QStringLiteral("0 … %1 (%2)").arg(n - 1).arg(S(RefKindName(f.Spec.Ref)));
                }
                if (f.Spec.NoneAllowed && !allowed.isEmpty())
                    allowed += QStringLiteral(" or %1").arg(NoneValue(f.Spec));
                auto* range = new QTableWidgetItem(allowed);
                range->setFlags(Qt::ItemIsEnabled);
                propertyGrid->setItem(line, FieldColumn, name);
                propertyGrid->setItem(line, ValueColumn, value);
                propertyGrid->setItem(line, UnitColumn, unit);
                propertyGrid->setItem(line, RangeColumn, range);
                // `v` counts components but `inUse` counts elements: with Width 3, v 7 is element
                // 2 and is greyed when 2 elements are in use. Greyed values can still be edited.
                if (v / f.Spec.Width >= inUse)
                    for (QTableWidgetItem* item : {name, value, unit, range})
                        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            }
        }
        if (t->Schema->HasBlob()) {
            const int line = propertyGrid->rowCount();
            propertyGrid->insertRow(line);
            // Field index -1 marks a line that belongs to no schema field; OnCellChanged turns it
            // away.
            GridLines.emplace_back(-1, 0);
            auto* name = new QTableWidgetItem(L("model data"));
            name->setFlags(Qt::ItemIsEnabled);
            auto* value = new QTableWidgetItem(QStringLiteral("%1 bytes").arg(r->Blob.size()));
            value->setFlags(Qt::ItemIsEnabled);
            propertyGrid->setItem(line, FieldColumn, name);
            propertyGrid->setItem(line, ValueColumn, value);
        }
    }
    propertyGrid->resizeColumnToContents(FieldColumn);
    Filling = false;
}

QImage GameTablesWindow::BitmapImage(std::int64_t bitmap) const
{
    if (!Setup.Pig || bitmap <= 0 || static_cast<std::size_t>(bitmap) > Setup.Pig->PigList.size())
        return {};
    const Texture& t = *Setup.Pig->PigList[static_cast<std::size_t>(bitmap - 1)];
    try {
        return TextureImage(Setup.Pig->Source(), t, Setup.Pig->Palette);
    } catch (const std::exception&) {
        return {};
    }
}

void GameTablesWindow::AddModelPictures(const TableFile& file, std::int64_t model)
{
    const GameTable* models = file.Find("models");
    const GameTable* objects = file.Find("object_bitmaps");
    if (!models || !objects || model < 0 || static_cast<std::size_t>(model) >= models->Rows.size())
        return;
    const auto m = static_cast<std::size_t>(model);
    // With first_texture 10 and n_textures 2, rows 10 and 11 of object_bitmaps are read; if row
    // 10's pointer is 37, the bitmap of row 37 is added. A missing n_textures field gives -1 and
    // the loop does not run.
    const std::int64_t first = RowValue(*models, m, "first_texture");
    const std::int64_t n = RowValue(*models, m, "n_textures");
    // A model's textures go through the object bitmap pointers to the object bitmaps.
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t pointer = RowValue(*objects, static_cast<std::size_t>(first + i), "pointer");
        if (pointer >= 0)
            Pictures.push_back(RowValue(*objects, static_cast<std::size_t>(pointer), "bitmap"));
    }
}

// Collects the row's bitmap numbers into Pictures, and those that form an animation into
// ClipFrames as well, then fills the picture list and starts the clip view.
void GameTablesWindow::FillPictures()
{
    // Stopped and reset before the early return, so that no animation of the previous row runs on
    // when no row is chosen.
    frameTimer->stop();
    Pictures.clear();
    ClipFrames.clear();
    Frame = 0;
    pictureList->clear();
    clipView->clear();
    const GameTable* t = Current();
    const TableRow* r = CurrentRow();
    if (!t || !r)
        return;
    // A robot file's models and textures are looked up in the main file, whose rows it replaces.
    const TableFile& models = Setup.Base ? *Setup.Base : Tables;
    const GameTable* textures = models.Find("textures");
    for (const auto& f : t->Schema->Fields()) {
        std::size_t inUse = f.Spec.Count;
        if (!f.Spec.InUseField.empty())
            inUse = static_cast<std::size_t>(std::clamp<std::int64_t>(GetValue(*t->Schema, *r, f.Spec.InUseField), 0, f.Spec.Count));
        // An array with a field that counts its used elements is taken for an animation; other
        // bitmap arrays are listed as still pictures.
        const bool clip = f.Spec.Count > 1 && !f.Spec.InUseField.empty();
        if (f.Spec.Ref == RefKind::Bitmap) {
            for (std::size_t e = 0; e < inUse; ++e) {
                Pictures.push_back(GetValue(f, *r, e));
                if (clip)
                    ClipFrames.push_back(Pictures.back());
            }
        } else if (f.Spec.Ref == RefKind::Texture && clip && textures) {
            // A door's frames are textures, each showing its bitmap.
            for (std::size_t e = 0; e < inUse; ++e) {
                const std::int64_t tex = GetValue(f, *r, e);
                // Negative texture numbers are read as texture 0, while one past the table gives
                // -1 and so an entry without an icon.
                Pictures.push_back(RowValue(*textures, static_cast<std::size_t>(std::max<std::int64_t>(tex, 0)), "bitmap"));
                ClipFrames.push_back(Pictures.back());
            }
        } else if (f.Spec.Ref == RefKind::Model && f.Spec.Name == "model_num" && t->Schema->Find("gun_submodels")) {
            AddModelPictures(models, GetValue(f, *r));
        }
    }
    for (const std::int64_t b : Pictures) {
        const QImage image = BitmapImage(b);
        // The entry is added even without an image, so the list's positions keep matching those in
        // Pictures.
        auto* item = new QListWidgetItem(QString::number(b));
        if (!image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(image)));
        pictureList->addItem(item);
    }
    if (!ClipFrames.empty()) {
        // Draws the first frame now instead of after the first interval, and leaves Frame at the
        // one the next tick draws.
        OnFrameTimer();
        const FieldLayout* frameTime = t->Schema->Find(t->Schema->Find("clip_frame_time") ? "clip_frame_time" : "frame_time");
        double seconds = 0.1;
        if (frameTime)
            seconds = FixToDouble(GetValue(*frameTime, *r));
        // Times outside 0.01 to 5 seconds fall back to 0.1, or 100 ms. An interval of 0 would make
        // the timer fire on every pass of the event loop.
        if (!(seconds > 0.01 && seconds < 5))
            seconds = 0.1;
        if (ClipFrames.size() > 1)
            frameTimer->start(static_cast<int>(seconds * 1000));
    } else if (!Pictures.empty()) {
        const QImage image = BitmapImage(Pictures.front());
        if (!image.isNull())
            clipView->setPixmap(QPixmap::fromImage(image).scaled(clipView->size(), Qt::KeepAspectRatio));
    }
}

void GameTablesWindow::OnFrameTimer()
{
    if (ClipFrames.empty())
        return;
    // A frame without an image leaves the previous one standing, while Frame still moves on and
    // wraps to 0 after the last.
    const QImage image = BitmapImage(ClipFrames[static_cast<std::size_t>(Frame) % ClipFrames.size()]);
    if (!image.isNull())
        clipView->setPixmap(QPixmap::fromImage(image).scaled(clipView->size(), Qt::KeepAspectRatio));
    Frame = (Frame + 1) % static_cast<int>(ClipFrames.size());
}

// Searches GridLines for the value, so the answer is the text now in the cell; a value without a
// line, such as padding, gives an empty string.
QString GameTablesWindow::ValueText(std::string_view field, std::size_t value) const
{
    const GameTable* t = Current();
    if (!t)
        return {};
    const int fi = t->Schema->IndexOf(field);
    for (std::size_t line = 0; line < GridLines.size(); ++line)
        if (GridLines[line].first == fi && GridLines[line].second == value)
            return propertyGrid->item(static_cast<int>(line), ValueColumn)->text();
    return {};
}

bool GameTablesWindow::SetValueText(std::string_view field, std::size_t value, const QString& text)
{
    const GameTable* t = Current();
    if (!t)
        return false;
    const int fi = t->Schema->IndexOf(field);
    for (std::size_t line = 0; line < GridLines.size(); ++line) {
        if (GridLines[line].first != fi || GridLines[line].second != value)
            continue;
        QTableWidgetItem* item = propertyGrid->item(static_cast<int>(line), ValueColumn);
        if (!(item->flags() & Qt::ItemIsEditable))
            return false;
        // Setting equal text emits no cellChanged, so the flag below would never be set; the value
        // already stands, which counts as success.
        if (item->text() == text)
            return true;
        // OnCellChanged runs inside setText and raises this flag once it has pushed the edit, so
        // it must be cleared first and read right after.
        LastEditAccepted = false;
        item->setText(text); // the grid's own path: OnCellChanged takes or refuses it
        return LastEditAccepted;
    }
    return false;
}

void GameTablesWindow::OnCellChanged(int gridRow, int column)
{
    if (Filling || column != ValueColumn || gridRow < 0 || static_cast<std::size_t>(gridRow) >= GridLines.size())
        return;
    GameTable* t = Current();
    TableRow* r = CurrentRow();
    const auto [fi, v] = GridLines[static_cast<std::size_t>(gridRow)];
    if (!t || !r || fi < 0)
        return;
    const FieldLayout& f = t->Schema->Fields()[static_cast<std::size_t>(fi)];
    QTableWidgetItem* item = propertyGrid->item(gridRow, ValueColumn);
    const std::int64_t old = GetValue(f, *r, v);
    // Puts the old value back under Filling, so that the write is not handled as another edit, and
    // gives the reason both in the label and in a prompt.
    auto restore = [&](const QString& why) {
        Filling = true;
        item->setText(FieldValueText(f, old));
        Filling = false;
        findingLabel->setText(why);
        Prompts().Warning(why);
    };
    const QString text = item->text().trimmed();
    bool ok = false;
    std::int64_t raw = 0;
    if (f.Spec.Type == FieldType::Fix) {
        // Fixed point keeps 16 fraction bits: "1.5" becomes 1.5 * 65536 = 98304. The limit below
        // keeps llround within 64 bits, and the comparison also fails for NaN and infinity.
        const double d = text.toDouble(&ok) * 65536.0;
        ok = ok && std::fabs(d) < 9.0e18;
        raw = ok ? std::llround(d) : 0;
    } else {
        raw = text.toLongLong(&ok);
    }
    const QString where = QStringLiteral("%1 row %2 field %3").arg(S(t->Schema->Name())).arg(RowIndex).arg(ValueName(f, v));
    if (!ok) {
        restore(QStringLiteral("%1: \"%2\" is not a number.").arg(where, text));
        return;
    }
    // Checked for vector components too, since the value has to fit its storage whatever the
    // engine's range is.
    if (raw < TypeMin(f.Spec.Type) || raw > TypeMax(f.Spec.Type)) {
        restore(QStringLiteral("%1: %2 does not fit the field (%3 … %4).")
                    .arg(where, text, FieldValueText(f, TypeMin(f.Spec.Type)), FieldValueText(f, TypeMax(f.Spec.Type))));
        return;
    }
    // Vector components have no range of their own; the rest keep to the engine's.
    if (f.Spec.Width == 1) {
        if (const auto allowed = ValueOutsideRange(f, raw, ReferenceCounts(Tables, Context()))) {
            restore(QStringLiteral("%1: %2 is outside the allowed %3.").arg(where, text, FromStd(*allowed)));
            return;
        }
    }
    // Typing the value that is already there adds no step to the history.
    if (raw == old)
        return;
    // The step sets the value as it is pushed; its text names the place.
    Pushing = true;
    PushEdit(Steps, std::make_unique<TableValueCommand>(Tables, static_cast<std::size_t>(TableIndex),
                                                        static_cast<std::size_t>(RowIndex), f, v, old, raw));
    Pushing = false;
    LastEditAccepted = true;
    Filling = true;
    // Brings the typed text into the standard form, so "1.50" then reads "1.5".
    item->setText(FieldValueText(f, raw));
    Filling = false;
    findingLabel->clear();
    // The label may contain the index or the bitmap name that was just changed.
    rowList->item(RowIndex)->setText(RowLabel(*t, static_cast<std::size_t>(RowIndex)));
    if (Setup.Changed && !Setup.History.Stack)
        Setup.Changed();
    // These fields decide which pictures the row has or how many of them are in use.
    if (f.Spec.Ref == RefKind::Bitmap || f.Spec.Ref == RefKind::Model || f.Spec.Ref == RefKind::Texture || !f.Spec.InUseField.empty() ||
        f.Spec.Name.find("num_frames") != std::string_view::npos)
        FillPictures();
    // A new frame count moves the border between normal and greyed lines. With `this` as context,
    // the call is dropped if the window is gone by then.
    if (f.Spec.Name.find("num_frames") != std::string_view::npos)
        QTimer::singleShot(0, this, [this] { FillGrid(); }); // not inside the grid's own signal
}

} // namespace zev::editor

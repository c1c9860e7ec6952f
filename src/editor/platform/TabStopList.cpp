/*
 * Shows list rows as columns by splitting their text at tabs and letting a delegate place each
 * piece. Painting and measuring both walk the columns through NextStop, which turns dialog units
 * into pixels by way of BaseUnit and the list's font, so the two must be changed together. Rows
 * can be kept in text order as they are added, and dragging them out hands over files made by a
 * writer function, as copies only.
 */
#include "editor/platform/TabStopList.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zev::editor {

namespace {

constexpr int DefaultStop = 32;

// Draws a row's columns at the list's tab stops instead of Qt's own tab handling.
class TabDelegate final : public QStyledItemDelegate {
public:
    // The list is also the parent: setItemDelegate takes no ownership, so this is what deletes the
    // delegate, and List stays valid for its lifetime.
    explicit TabDelegate(TabStopList* list) : QStyledItemDelegate(list), List(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text emptied the style still draws background, selection and icon, but not the
        // string with its raw tabs.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        // The view uses one painter for many rows, so font and pen are put back afterwards.
        painter->save();
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                          selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics fm(opt.font);
        const int margin = 2;
        int x = 0;
        const QStringList columns = text.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // The first column starts at 0. An empty column still moves on one stop, so two tabs
            // in a row leave a gap.
            if (i > 0)
                x = List->NextStop(x);
            const QString& col = columns[i];
            const QRect cell(area.left() + margin + x, area.top(), fm.horizontalAdvance(col) + 1, area.height());
            painter->drawText(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, col);
            x += fm.horizontalAdvance(col);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(option.font);
        int x = 0;
        const QStringList columns = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                x = List->NextStop(x);
            x += fm.horizontalAdvance(columns[i]);
        }
        // The 8 pixels are more than the 2-pixel margin that paint puts before the first column.
        s.setWidth(x + 8);
        return s;
    }

private:
    TabStopList* List;
};

} // namespace

TabStopList::TabStopList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setItemDelegate(new TabDelegate(this));
    setUniformItemSizes(true);
}

void TabStopList::SetTabStops(std::vector<int> dialogUnits)
{
    // NextStop relies on ascending order: it takes the first stop that fits and counts on from the
    // last.
    std::sort(dialogUnits.begin(), dialogUnits.end());
    Stops = std::move(dialogUnits);
    // The rows' data has not changed, so the view would not repaint by itself.
    viewport()->update();
}

int TabStopList::BaseUnit() const
{
    // The average of the letters, as dialog units were always measured.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = fontMetrics().horizontalAdvance(letters);
    // Rounds the average of the 52 letters: a width of 390 gives 15, then 16 / 2 = 8 for 7.5. At
    // least 1, since with 0 every stop would lie at pixel 0 and the last loop of NextStop would
    // not end.
    return std::max(1, (width / 26 + 1) / 2);
}

// The stop must lie strictly right of `x`. With a base unit of 8, stops {40, 120, 150} lie at 80,
// 240 and 300 pixels: x = 50 gives 80, x = 80 gives 240, and x = 300 gives 364, which is (150 +
// 32) * 8 / 4.
int TabStopList::NextStop(int x) const
{
    const int base = BaseUnit();
    auto toPixels = [base](long units) { return static_cast<int>(units * base / 4); };
    // A single stop is a spacing: {40} at a base unit of 8 gives 80, 160, 240. A spacing below 1
    // would keep the last loop from moving on.
    const int step = Stops.size() == 1 ? std::max(1, Stops.front()) : DefaultStop;
    if (Stops.size() > 1) {
        for (int stop : Stops) {
            if (toPixels(stop) > x)
                return toPixels(stop);
        }
    }
    const long start = Stops.size() > 1 ? Stops.back() : 0;
    for (long units = start + step;; units += step) {
        if (toPixels(units) > x)
            return toPixels(units);
    }
}

// Rows from the returned index on move down by one, so row numbers taken earlier may no longer
// fit.
int TabStopList::AddRow(const QString& text, const QVariant& rowData)
{
    int row = count();
    if (Sorted) {
        // The first row whose text sorts after the new one.
        int lo = 0;
        int hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            // Equal texts count as before the new one, so duplicates keep the order they were
            // added in: "b" added to "a", "B", "c" gets row 2. The search needs the rows already
            // there to be in this order.
            if (QString::compare(item(mid)->text(), text, Qt::CaseInsensitive) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        row = lo;
    }
    // Made without a parent, since a list given here would append the item at once; insertItem
    // puts it at `row` and takes ownership.
    auto* it = new QListWidgetItem(text);
    if (rowData.isValid())
        it->setData(Qt::UserRole, rowData);
    insertItem(row, it);
    return row;
}

// A row out of range gives an empty string.
QString TabStopList::RowText(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->text() : QString();
}

// The indices ascend, so a caller that removes rows should work from the back.
std::vector<int> TabStopList::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

// Other selected rows stay selected, and a row out of range is ignored.
void TabStopList::SelectRow(int row, bool selected)
{
    if (QListWidgetItem* it = item(row))
        it->setSelected(selected);
}

// An empty `write` turns dragging off again. The list takes no drops in either case.
void TabStopList::SetDragOut(DragFileWriter write)
{
    DragWriter = std::move(write);
    setDragEnabled(static_cast<bool>(DragWriter));
    setDragDropMode(DragWriter ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

QMimeData* TabStopList::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (!DragWriter)
        return QListWidget::mimeData(items);
    // The items only decide whether there is a drag at all, as null starts none; their content is
    // not passed to the writer.
    return items.isEmpty() ? nullptr : DragOutData(DragWriter);
}

QStringList TabStopList::mimeTypes() const
{
    return DragWriter ? QStringList{QStringLiteral("text/uri-list")} : QListWidget::mimeTypes();
}

void TabStopList::startDrag(Qt::DropActions)
{
    // Never a move: a receiver asking for one would make Qt take the rows out of the list.
    QListWidget::startDrag(Qt::CopyAction);
}

} // namespace zev::editor

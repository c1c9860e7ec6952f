/*
 * Paints 256 colours as a square grid and reports which one the mouse is over. Painting and hit
 * testing share the cell size, so both follow the widget's size.
 */
#include "editor/hog/PaletteView.h"

#include "core/content/PaletteFile.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zev::editor {

PaletteView::PaletteView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
    setMinimumSize(16 * 4, 16 * 4);
}

void PaletteView::SetColours(const Rgb6Table& colours)
{
    Palette = colours;
    update();
}

int PaletteView::Cell() const { return std::max(1, std::min(width(), height()) / 16); }

QRect PaletteView::SwatchRect(int index) const
{
    const int cell = Cell();
    return QRect((index % 16) * cell, (index / 16) * cell, cell, cell);
}

// With 9-pixel cells, (25, 10) gives 10 / 9 * 16 + 25 / 9 = 18. Negative points need their own
// test, since -3 / 9 is 0.
int PaletteView::IndexAt(QPoint point) const
{
    const int cell = Cell();
    if (point.x() < 0 || point.y() < 0 || point.x() >= 16 * cell || point.y() >= 16 * cell)
        return -1;
    return point.y() / cell * 16 + point.x() / cell;
}

void PaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto rgb = PaletteTo8Bit(Palette);
    for (int i = 0; i < 256; ++i) {
        const auto k = static_cast<std::size_t>(3 * i);
        painter.fillRect(SwatchRect(i), QColor(rgb[k], rgb[k + 1], rgb[k + 2]));
    }
    if (Hovered >= 0) {
        painter.setPen(QPen(Qt::white, 1));
        // A one-pixel outline covers one pixel more than its rectangle each way.
        painter.drawRect(SwatchRect(Hovered).adjusted(0, 0, -1, -1));
    }
}

void PaletteView::mouseMoveEvent(QMouseEvent* event)
{
    const int index = IndexAt(event->position().toPoint());
    if (index == Hovered)
        return;
    Hovered = index;
    update();
    emit hovered(index);
}

void PaletteView::leaveEvent(QEvent*)
{
    if (Hovered < 0)
        return;
    Hovered = -1;
    update();
    emit hovered(-1);
}

} // namespace zev::editor

/*
 * Paints the program's icons and a cursor with drawing code instead of image files. Small
 * functions draw on a grid of 24 units; ToolIcon picks among them by id and Draw scales the grid
 * to the size asked for. Painted wraps such a function in an icon engine, which runs it at the
 * first request for a size and mode and keeps the pixmap for later ones. The program icon goes
 * through the same engine but has a grid of 64 units.
 */
#include "editor/platform/Icons.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace zev::editor {

namespace {

// The tool pictures' coordinates are in units of this grid. Halves such as 4.5 centre a line one
// unit wide on a whole pixel at 24 by 24, which keeps it sharp.
constexpr int Side = 24;

QColor KindColour(char kind)
{
    switch (kind) {
    case 'H':
        return QColor(0x9a, 0x5b, 0x1e);
    case 'P':
        return QColor(0x2e, 0x8b, 0x57);
    // 'Z' has no case of its own and gets its colour here.
    default:
        return QColor(0x6a, 0x3d, 0x9a);
    }
}

// A small tag with the document's letter in the lower right corner.
void Tag(QPainter& p, char kind)
{
    // Spans 12.5 to 23.5 on both axes, just inside the grid. The tag has to be drawn after the
    // page, folder or disk, since it covers part of them.
    const QRectF r(12.5, 12.5, 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(KindColour(kind));
    p.drawRoundedRect(r, 2, 2);
    QFont f = p.font();
    // A pixel size does not depend on the device's DPI and grows with the painter's scale: 9
    // becomes 18 pixels in an icon of 48.
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QString(QLatin1Char(kind == 'Z' ? 'Z' : kind)));
}

void Page(QPainter& p)
{
    QPainterPath page;
    page.moveTo(4.5, 1.5);
    page.lineTo(14.5, 1.5);
    page.lineTo(19.5, 6.5);
    page.lineTo(19.5, 22.5);
    page.lineTo(4.5, 22.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // These two lines and the slanted edge of the outline close a triangle, the folded corner.
    p.drawLine(QPointF(14.5, 1.5), QPointF(14.5, 6.5));
    p.drawLine(QPointF(14.5, 6.5), QPointF(19.5, 6.5));
}

void Folder(QPainter& p)
{
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x1c), 1));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    QPainterPath f;
    f.moveTo(1.5, 5.5);
    f.lineTo(8.5, 5.5);
    f.lineTo(10.5, 7.5);
    f.lineTo(20.5, 7.5);
    f.lineTo(20.5, 19.5);
    f.lineTo(1.5, 19.5);
    f.closeSubpath();
    p.drawPath(f);
    // The lighter front covers the body from 10.5 down, leaving the tab and a strip of the back in
    // view.
    p.setBrush(QColor(0xf8, 0xdc, 0x7a));
    p.drawRect(QRectF(1.5, 10.5, 19, 9));
}

void Disk(QPainter& p)
{
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x66), 1));
    p.setBrush(QColor(0x3d, 0x6d, 0xb5));
    p.drawRoundedRect(QRectF(2.5, 2.5, 18, 18), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 10, 7));
    p.setBrush(QColor(0xcc, 0xcc, 0xcc));
    p.drawRect(QRectF(5.5, 13.5, 12, 7));
}

void Manager(QPainter& p, ToolIconId which)
{
    // Each picture starts with this outline pen and replaces it where it needs another.
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2));
    switch (which) {
    case ToolIconId::HogManager: // a crate of entries
        p.setBrush(QColor(0xc8, 0x8a, 0x4a));
        p.drawRect(QRectF(3.5, 6.5, 17, 14));
        p.drawLine(QPointF(3.5, 11.5), QPointF(20.5, 11.5));
        p.drawLine(QPointF(3.5, 16), QPointF(20.5, 16));
        p.setBrush(QColor(0xe0, 0xaa, 0x6a));
        // One unit wider than the crate on either side, so that it looks like a lid.
        p.drawRect(QRectF(2.5, 3.5, 19, 3));
        break;
    case ToolIconId::MusicManager: { // two beamed notes
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawEllipse(QPointF(7, 18), 3.2, 2.4);
        p.drawEllipse(QPointF(17, 16), 3.2, 2.4);
        p.setPen(QPen(QColor(0x22, 0x22, 0x22), 1.8));
        // The stems stand just inside the right edge of the heads: the first head ends at 7 + 3.2
        // = 10.2 and its stem is at 10.
        p.drawLine(QPointF(10, 18), QPointF(10, 5));
        p.drawLine(QPointF(20, 16), QPointF(20, 3));
        p.setPen(QPen(QColor(0x22, 0x22, 0x22), 3));
        p.drawLine(QPointF(10, 5.5), QPointF(20, 3.5));
        break;
    }
    case ToolIconId::ImageManager: { // a picture with a mountain and a sun
        p.setBrush(QColor(0xbf, 0xe3, 0xff));
        p.drawRect(QRectF(2.5, 4.5, 19, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xb0, 0x20));
        p.drawEllipse(QPointF(16.5, 8.5), 2.2, 2.2);
        p.setBrush(QColor(0x4c, 0x8c, 0x3c));
        QPainterPath m;
        m.moveTo(3, 19);
        m.lineTo(9, 10);
        m.lineTo(13, 15);
        m.lineTo(15.5, 12.5);
        m.lineTo(21, 19);
        m.closeSubpath();
        p.drawPath(m);
        break;
    }
    case ToolIconId::SoundManager: { // a loudspeaker with waves
        p.setBrush(QColor(0x55, 0x55, 0x55));
        QPainterPath s;
        s.moveTo(3, 9);
        s.lineTo(7, 9);
        s.lineTo(12, 4.5);
        s.lineTo(12, 19.5);
        s.lineTo(7, 15);
        s.lineTo(3, 15);
        s.closeSubpath();
        p.drawPath(s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x33, 0x66, 0xaa), 1.6));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 and sweeping 120 degrees gives a curve that bulges to the right.
        p.drawArc(QRectF(10, 7, 6, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(9, 4, 11, 16), -60 * 16, 120 * 16);
        break;
    }
    case ToolIconId::CheckMission: { // a green tick over a list
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 2.5, 14, 18));
        p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
        for (qreal y : {6.5, 10.5, 14.5})
            p.drawLine(QPointF(6, y), QPointF(15, y));
        p.setPen(QPen(QColor(0x2a, 0x9d, 0x3a), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(10, 15);
        tick.lineTo(14, 19.5);
        tick.lineTo(21, 9);
        // An open path is filled as if it were closed, so the white brush left from the list would
        // turn the tick into a triangle.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case ToolIconId::MissionChanges: { // an old square, an arrow, a new square
        p.setBrush(QColor(0x99, 0x99, 0x99));
        p.drawRect(QRectF(1.5, 7.5, 8, 8));
        p.setBrush(QColor(0x3c, 0xb0, 0x4c));
        p.drawRect(QRectF(14.5, 7.5, 8, 8));
        p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.6));
        p.drawLine(QPointF(10.5, 11.5), QPointF(13.5, 11.5));
        p.drawLine(QPointF(12, 10), QPointF(13.5, 11.5));
        p.drawLine(QPointF(12, 13), QPointF(13.5, 11.5));
        break;
    }
    default:
        break;
    }
}

// An icon painted at a size the first time that size is asked for, then kept. Most sizes of most
// icons are never shown, and painting every size of every icon up front took an eighth of the
// editor's start-up. Other modes (disabled, selected) are made from the normal picture by the
// style, as Qt does for icons made of pixmaps.
class PaintedIconEngine : public QIconEngine {
public:
    using Painter = std::function<void(QPainter&, const QSize&)>;
    PaintedIconEngine(std::shared_ptr<const Painter> paint, QList<QSize> sizes)
        : Paint(std::move(paint)), Sizes(std::move(sizes))
    {
    }
    // The clone shares the drawing function but starts with an empty cache.
    QIconEngine* clone() const override { return new PaintedIconEngine(Paint, Sizes); }
    // These are the sizes announced to Qt; pixmap() paints whatever size it is asked for, listed
    // or not.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return Sizes; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        // The rectangle is in logical units: at a ratio of 2, one of 24 by 24 needs a picture of
        // 48 by 48 pixels to stay sharp.
        QPixmap pm = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        // QPixmap is implicitly shared and detaches on change, so the picture kept in Made is not
        // altered.
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The state is left out of the key because the drawing function is not told it: on and off
        // look the same.
        const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode));
        if (const auto it = Made.find(key); it != Made.end())
            return it->second;
        QPixmap pm(size);
        // A new pixmap's pixels are undefined, and the drawings leave parts of the square
        // uncovered.
        pm.fill(Qt::transparent);
        // An empty size gives a null pixmap, on which no painter can start. The inner scope also
        // ends the painter before pm is replaced or copied.
        if (!size.isEmpty()) {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            (*Paint)(p, size);
        }
        if (mode != QIcon::Normal && QApplication::style()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            // The inner call asks for the normal mode, so it goes one level deep. It keeps its own
            // result as well: a first request for a disabled icon leaves two entries in Made.
            pm = QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, state), &option);
        }
        Made.emplace(key, pm);
        return pm;
    }

private:
    std::shared_ptr<const Painter> Paint;
    QList<QSize> Sizes;
    std::map<std::tuple<int, int, int>, QPixmap> Made;
};

QIcon Painted(PaintedIconEngine::Painter paint, QList<QSize> sizes)
{
    // QIcon takes ownership of the engine.
    return QIcon(new PaintedIconEngine(std::make_shared<const PaintedIconEngine::Painter>(std::move(paint)),
                                       std::move(sizes)));
}

// A tool icon, drawn on a grid of Side x Side.
QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    // The lambda holds its own copy of the function, because it runs whenever a size is first
    // needed, long after this call has returned.
    return Painted(
        [paint](QPainter& p, const QSize& size) {
            // Each axis has its own factor, so the picture fills the size asked for: 48 by 48
            // doubles both, and a size that is not square stretches it.
            p.scale(static_cast<qreal>(size.width()) / Side, static_cast<qreal>(size.height()) / Side);
            paint(p);
        },
        {QSize(Side, Side), QSize(2 * Side, 2 * Side), QSize(3 * Side, 3 * Side)});
}

} // namespace

QIcon ToolIcon(ToolIconId which)
{
    return Draw([which](QPainter& p) {
        switch (which) {
        case ToolIconId::NewHog:
        case ToolIconId::NewPog:
        case ToolIconId::NewZev:
            Page(p);
            break;
        case ToolIconId::OpenHog:
        case ToolIconId::OpenPog:
        case ToolIconId::OpenZev:
            Folder(p);
            break;
        case ToolIconId::SaveHog:
        case ToolIconId::SavePog:
        case ToolIconId::SaveZev:
            Disk(p);
            break;
        default:
            Manager(p, which);
            // Leaves before the tag, as these icons carry no document letter.
            return;
        }
        const int i = static_cast<int>(which);
        // Rests on the order of the enum: values up to 2 are tagged H, 3 to 5 P and higher ones Z.
        // An id inserted among them would shift the letters.
        Tag(p, i <= 2 ? 'H' : i <= 5 ? 'P' : 'Z');
    });
}

void PaintProgramIcon(QPainter& p, const QRectF& r)
{
    // Maps a grid of 64 units to the rectangle, so a width of 256 gives a factor of 4. The height
    // is not looked at: the rectangle is expected to be square.
    const qreal s = r.width() / 64.0;
    // The painter may be the caller's own; its transform, pen, brush and font are put back at the
    // end.
    p.save();
    p.translate(r.topLeft());
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, QColor(0x2b, 0x1a, 0x4a));
    bg.setColorAt(1, QColor(0x0d, 0x0a, 0x1c));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // An orange ring, the glow of a mine's reactor.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0x8c, 0x1a), 4));
    p.drawEllipse(QPointF(32, 32), 21, 21);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(30);
    p.setFont(f);
    p.setPen(Qt::white);
    // Two units shorter than the background, which centres the text at 31 instead of 32, slightly
    // above the middle.
    p.drawText(QRectF(2, 2, 60, 58), Qt::AlignCenter, QStringLiteral("Z2"));
    p.restore();
}

QCursor AudioOnCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(32.0 / Side, 32.0 / Side);
    Manager(p, ToolIconId::SoundManager);
    // Painting has to be finished before the pixmap is handed on.
    p.end();
    // The hot spot is in pixels of the pixmap, not in grid units.
    return QCursor(pm, 2, 2);
}

QIcon ProgramIcon()
{
    QList<QSize> sizes;
    // Only lists the sizes; nothing is painted until one is asked for.
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        sizes.append(QSize(side, side));
    return Painted([](QPainter& p, const QSize& size) { PaintProgramIcon(p, QRectF(QPointF(0, 0), QSizeF(size))); },
                   sizes);
}

} // namespace zev::editor

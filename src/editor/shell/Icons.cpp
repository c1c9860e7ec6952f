/*
 * Paints the program's icon, the tool button pictures and a cursor in code instead of loading
 * image files. ToolIcon picks a shape (page, folder, disk or a manager's picture) and hands it to
 * Draw, which runs the painting once for each of three pixel densities; the documents' icons get a
 * lettered tag on top. PaintProgramIcon works in a square of 64 units scaled to the rectangle it
 * gets, and ProgramIcon calls it for each size. The tool picture helpers leave their pen and brush
 * behind in the painter, so each sets what it needs itself.
 */
#include "editor/shell/Icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace zev::editor {

namespace {

// Tool pictures are drawn in a square of 24 units, whatever the pixel size; the coordinates below
// count on it.
constexpr int Side = 24;

QColor KindColour(char kind)
{
    switch (kind) {
    case 'H':
        return QColor(0x9a, 0x5b, 0x1e);
    case 'P':
        return QColor(0x2e, 0x8b, 0x57);
    default:
        return QColor(0x6a, 0x3d, 0x9a);
    }
}

// A small tag with the document's letter in the lower right corner.
void Tag(QPainter& p, char kind)
{
    const QRectF r(12.5, 12.5, 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(KindColour(kind));
    p.drawRoundedRect(r, 2, 2);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QString(QLatin1Char(kind == 'Z' ? 'Z' : kind)));
}

void Page(QPainter& p)
{
    // The half units put a pen of width 1 on whole pixels: a line at x = 4.5 covers 4 to 5 and
    // stays sharp at normal density.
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
    // The front is painted last, over the lower part of the back, from y = 10.5 down.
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

void Manager(QPainter& p, TToolIcon which)
{
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2));
    switch (which) {
    case TToolIcon::HogManager: // a crate of entries
        p.setBrush(QColor(0xc8, 0x8a, 0x4a));
        p.drawRect(QRectF(3.5, 6.5, 17, 14));
        p.drawLine(QPointF(3.5, 11.5), QPointF(20.5, 11.5));
        p.drawLine(QPointF(3.5, 16), QPointF(20.5, 16));
        p.setBrush(QColor(0xe0, 0xaa, 0x6a));
        p.drawRect(QRectF(2.5, 3.5, 19, 3));
        break;
    case TToolIcon::MusicManager: { // two beamed notes
        p.setBrush(QColor(0x22, 0x22, 0x22));
        p.drawEllipse(QPointF(7, 18), 3.2, 2.4);
        p.drawEllipse(QPointF(17, 16), 3.2, 2.4);
        p.setPen(QPen(QColor(0x22, 0x22, 0x22), 1.8));
        p.drawLine(QPointF(10, 18), QPointF(10, 5));
        p.drawLine(QPointF(20, 16), QPointF(20, 3));
        p.setPen(QPen(QColor(0x22, 0x22, 0x22), 3));
        p.drawLine(QPointF(10, 5.5), QPointF(20, 3.5));
        break;
    }
    case TToolIcon::ImageManager: { // a picture with a mountain and a sun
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
    case TToolIcon::SoundManager: { // a loudspeaker with waves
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
        // Angles are in sixteenths of a degree, anticlockwise from three o'clock: from -60 over a
        // span of 120 the arc runs to +60, open towards the loudspeaker.
        p.drawArc(QRectF(10, 7, 6, 10), -60 * 16, 120 * 16);
        p.drawArc(QRectF(9, 4, 11, 16), -60 * 16, 120 * 16);
        break;
    }
    default:
        break;
    }
}

QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    QIcon icon;
    for (int scale : {1, 2, 3}) {
        QPixmap pm(Side * scale, Side * scale);
        pm.fill(Qt::transparent);
        // Set before the painter starts, so that painting keeps working in 24 units: at scale 2
        // the pixmap has 48 pixels and a point at 12 lands on pixel 24.
        pm.setDevicePixelRatio(scale);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

QIcon ToolIcon(TToolIcon which)
{
    return Draw([which](QPainter& p) {
        switch (which) {
        case TToolIcon::NewHog:
        case TToolIcon::NewPog:
        case TToolIcon::NewZev:
            Page(p);
            break;
        case TToolIcon::OpenHog:
        case TToolIcon::OpenPog:
        case TToolIcon::OpenZev:
            Folder(p);
            break;
        case TToolIcon::SaveHog:
        case TToolIcon::SavePog:
        case TToolIcon::SaveZev:
            Disk(p);
            break;
        default:
            Manager(p, which);
            // Returns past the tag: a manager's picture carries no document letter.
            return;
        }
        // Depends on the order of TToolIcon: values up to 2 are HOG, 3 to 5 POG and the rest ZEV.
        // A new entry put among them would change the letters.
        const int i = static_cast<int>(which);
        Tag(p, i <= 2 ? 'H' : i <= 5 ? 'P' : 'Z');
    });
}

// Only the width sets the scale, so `r` should be square. At 16 pixels s is 0.25 and the ring's
// radius of 21 becomes 5.25. The caller's painter gets its state back at the end.
void PaintProgramIcon(QPainter& p, const QRectF& r)
{
    const qreal s = r.width() / 64.0;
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
    // The box is 58 high, not 60, which lifts the text one unit above the middle of the square.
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
    Manager(p, TToolIcon::SoundManager);
    p.end();
    // The pointing spot is at (2, 2), near the top left corner, not on the loudspeaker.
    return QCursor(pm, 2, 2);
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Painted afresh at each size rather than scaled from one picture, so the edges stay sharp in
    // the small ones.
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        PaintProgramIcon(p, QRectF(0, 0, side, side));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace zev::editor

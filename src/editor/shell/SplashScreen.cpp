/*
 * Draws the start-up window entirely in code. The constructor fixes the size, puts the version
 * label in the bottom right corner and centres the window on the primary screen; paintEvent then
 * paints the picture, which the label lies over. The icon and text rectangles are plain numbers
 * that fit 322 by 212, so size and drawing have to change together.
 */
#include "editor/shell/SplashScreen.h"

#include "editor/platform/Icons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QScreen>

namespace zev::editor {

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    // close() deletes the window, so it must be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(322, 212);
    auto* version = new QLabel(QStringLiteral("1.02"), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    // A palette rather than a style sheet: the same text, without polishing a style sheet while the
    // editor starts. A label paints no background of its own.
    QPalette palette = version->palette();
    palette.setColor(QPalette::WindowText, QColor(0xff, 0xd0, 0x80));
    version->setPalette(palette);
    version->adjustSize();
    version->move(width() - version->width() - 8, height() - version->height() - 6);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(0x2b, 0x1a, 0x4a));
    bg.setColorAt(1, QColor(0x05, 0x04, 0x0c));
    p.fillRect(rect(), bg);
    // A few stars of the mine's dark.
    p.setPen(QColor(0xa0, 0xa0, 0xc0));
    // Arithmetic in place of random numbers keeps each star where it was across repaints: i = 10
    // gives x = 970 % 322 = 4 and y = (530 + 100) % 212 = 206.
    for (int i = 0; i < 40; ++i)
        p.drawPoint((i * 97) % width(), (i * 53 + i * i) % height());
    PaintProgramIcon(p, QRectF(20, 40, 96, 96));
    QFont title = font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(130, 40, 180, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZEV 2"));
    QFont sub = font();
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(QColor(0xff, 0xb0, 0x50));
    p.drawText(QRectF(130, 96, 180, 44), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Descent II Music/Image/Sound Editor"));
    p.setPen(QColor(0x60, 0x50, 0x90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zev::editor

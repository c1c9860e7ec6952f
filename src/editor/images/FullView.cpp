/*
 * Paints one picture in a frameless dialog of fixed size and ends as accepted on a left click or
 * as rejected on Escape, so the caller only has to run it.
 */
#include "editor/images/FullView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace zev::editor {

FullView::FullView(const QImage& image, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Picture(image)
{
    setObjectName(QStringLiteral("FullView"));
    setFixedSize(ViewWidth, ViewHeight);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - QPoint(ViewWidth / 2, ViewHeight / 2));
}

void FullView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // A picture larger than the window gets a negative offset and is cut evenly: at 800 pixels
    // wide it starts at (640 - 800) / 2 = -80.
    if (!Picture.isNull())
        p.drawImage(QPoint((width() - Picture.width()) / 2, (height() - Picture.height()) / 2), Picture);
}

void FullView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

void FullView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

} // namespace zev::editor

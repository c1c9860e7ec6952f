/*
 * Shows one bitmap at its own size in a fixed frameless window until a left click accepts or
 * Escape rejects the dialog.
 */
#include "editor/images/BigTForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace zev::editor {

TBigTForm::TBigTForm(const QImage& image, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Picture(image)
{
    setObjectName(QStringLiteral("TBigTForm"));
    setFixedSize(ViewWidth, ViewHeight);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - QPoint(ViewWidth / 2, ViewHeight / 2));
}

void TBigTForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // A picture larger than the window gets a negative offset, so its middle shows: one 800 wide
    // starts at -80 and loses 80 pixels on either side.
    if (!Picture.isNull())
        p.drawImage(QPoint((width() - Picture.width()) / 2, (height() - Picture.height()) / 2), Picture);
}

void TBigTForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

void TBigTForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}

} // namespace zev::editor

/*
 * Shows one image centred in the widget, at its own size or scaled to fit, over a dark or
 * checkered ground. Setting the image or the fit mode first renews the minimum size and then asks
 * for a repaint. Painting takes its place from ImageRect, so callers that ask where the picture
 * lies get the rectangle really used.
 */
#include "editor/hog/PictureView.h"

#include <QPainter>

#include <algorithm>

namespace zev::editor {

namespace {

constexpr int CheckerSize = 8;

} // namespace

QImage ImageOfPicture(const KitPicture& picture, const std::array<std::uint8_t, 768>* colours, int transparent)
{
    if (picture.Empty())
        return {};
    const int w = picture.Width;
    const int h = picture.Height;
    // Anything but 8 bits is read as RGB triples, with the picture's own row length.
    if (picture.BitsPerPixel != 8) {
        QImage image(picture.Pixels.data(), w, h, static_cast<qsizetype>(picture.RowBytes()), QImage::Format_RGB888);
        return image.copy(); // the picture's buffer goes with it
    }
    QImage image(w, h, QImage::Format_Indexed8);
    const auto& table = colours ? *colours : picture.Palette;
    QList<QRgb> rgb(256);
    for (int i = 0; i < 256; ++i) {
        const auto k = static_cast<std::size_t>(3 * i);
        rgb[i] = i == transparent ? qRgba(0, 0, 0, 0) : qRgb(table[k], table[k + 1], table[k + 2]);
    }
    image.setColorTable(rgb);
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), w,
                    image.scanLine(y));
    return image;
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetImage(QImage image, BackdropStyle backdrop)
{
    Picture = std::move(image);
    Backdrop = backdrop;
    UpdateMinimum();
    update();
}

void PictureView::SetFit(bool fit)
{
    Fitted = fit;
    UpdateMinimum();
    update();
}

void PictureView::UpdateMinimum()
{
    // At 1× the view is as large as the picture, so a scroll area round it can scroll.
    setMinimumSize(Fitted || Picture.isNull() ? QSize(0, 0) : Picture.size());
}

// A 64 × 32 picture fitted into 200 × 200 becomes 200 × 100 at (0, 50).
QRect PictureView::ImageRect() const
{
    if (Picture.isNull())
        return {};
    QSize size = Picture.size();
    if (Fitted)
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    // Scaling can round a side to nothing: 1000 × 1 fitted into 100 × 100 has height 0.
    if (size.isEmpty())
        return {};
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void PictureView::paintEvent(QPaintEvent*)
{
    const QRect target = ImageRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    if (Backdrop == BackdropStyle::Dark) {
        painter.fillRect(target, QColor(24, 24, 32));
    } else {
        for (int y = target.top(); y <= target.bottom(); y += CheckerSize)
            for (int x = target.left(); x <= target.right(); x += CheckerSize) {
                // Squares are counted from the picture's corner, not the widget's, so the pattern
                // moves with the picture. The square at offset (8, 0) gives 1 + 0, which is odd
                // and so dark.
                const bool dark = ((x - target.left()) / CheckerSize + (y - target.top()) / CheckerSize) % 2 != 0;
                // Clipping keeps the last squares inside the picture: at a width of 20 the third
                // is 4 pixels wide.
                painter.fillRect(QRect(x, y, CheckerSize, CheckerSize).intersected(target),
                                 dark ? QColor(96, 96, 96) : QColor(128, 128, 128));
            }
    }
    // Enlarged pixels stay square; a reduced picture is smoothed, or thin lines would vanish.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < Picture.width());
    painter.drawImage(target, Picture);
}

} // namespace zev::editor

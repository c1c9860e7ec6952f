#include "editor/images/ImagePreview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zev::editor {

namespace {
const QColor PreviewGrey(128, 128, 128);
}

ImagePreview::ImagePreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("preview"));
    setAcceptDrops(true);
    setMinimumSize(PreviewWidth, PreviewHeight);
}

void ImagePreview::SetImage(const QImage& image)
{
    Shown = image;
    update();
}

void ImagePreview::SetHint(bool shown)
{
    Hint = shown;
    update();
}

void ImagePreview::SetFailure(const QString& text)
{
    FailureText = text;
    update();
}

void ImagePreview::SetZoom(int zoom)
{
    ZoomFactor = zoom;
    update();
}

QRect ImagePreview::PictureRect() const
{
    if (Shown.isNull())
        return {};
    int w = Shown.width();
    int h = Shown.height();
    if (ZoomFactor == ZoomFit) {
        // The largest size that fits, keeping the proportions.
        const double scale = std::min(static_cast<double>(width()) / w, static_cast<double>(height()) / h);
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
    } else {
        w *= ZoomFactor;
        h *= ZoomFactor;
    }
    // Integer halves, so a picture larger than the box shows its middle.
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void ImagePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), PreviewGrey);
    if (!Shown.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(PictureRect(), Shown);
    }
    if (!FailureText.isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, FailureText);
    }
    if (Hint) {
        p.setPen(PreviewGrey);
        p.setBackgroundMode(Qt::TransparentMode);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Click to see full image"));
    }
}

void ImagePreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

QString DroppedPicturePath(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void ImagePreview::dragEnterEvent(QDragEnterEvent* event)
{
    if (DropsAccepted && !DroppedPicturePath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImagePreview::dropEvent(QDropEvent* event)
{
    const QString path = DroppedPicturePath(event->mimeData());
    if (!DropsAccepted || path.isEmpty())
        return;
    event->acceptProposedAction();
    emit FileDropped(path);
}

} // namespace zev::editor

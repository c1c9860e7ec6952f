/*
 * Takes a single local file dropped on the picture view and hands its path on through FileDropped,
 * once SetDropsAccepted has allowed it; the hint and failure texts go to the base view to be
 * drawn.
 */
#include "editor/images/ImagePreview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace zev::editor {

ImagePreview::ImagePreview(QWidget* parent) : PictureView(parent)
{
    setObjectName(QStringLiteral("preview"));
    setAcceptDrops(true);
    SetLeastCanvasSize({PreviewWidth, PreviewHeight});
}

void ImagePreview::SetHint(bool shown)
{
    Hint = shown;
    PictureView::SetHint(shown ? QStringLiteral("Click to see full image") : QString());
}

void ImagePreview::SetFailure(const QString& text) { SetNote(text); }

QString DroppedPicturePath(const QMimeData* data)
{
    // Exactly one URL counts. Two files together or a web link give an empty string, which Accepts
    // takes as a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool ImagePreview::Accepts(const QDropEvent& event) const
{
    // A row of this window's own list dragged here would replace a bitmap by itself.
    const auto* source = qobject_cast<const QWidget*>(event.source());
    // The source is null for a drag from another application, so that passes on to the test below.
    if (source && source->window() == window())
        return false;
    return DropsAccepted && !DroppedPicturePath(event.mimeData()).isEmpty();
}

void ImagePreview::dragEnterEvent(QDragEnterEvent* event)
{
    if (Accepts(*event))
        event->acceptProposedAction();
}

void ImagePreview::dropEvent(QDropEvent* event)
{
    if (!Accepts(*event))
        return;
    const QString path = DroppedPicturePath(event->mimeData());
    event->acceptProposedAction();
    emit FileDropped(path);
}

} // namespace zev::editor

#pragma once
// The Image Manager's preview (preview): the picture view at 320 x 200 at least, growing with the
// window, with the "Click to see full image" hint for a bitmap larger than that, the reason a bitmap
// cannot be shown written over it, and picture files dropped on it handed on for a replacement.
#include "editor/platform/PictureView.h"

class QMimeData;

namespace zev::editor {

class ImagePreview : public PictureView {
    Q_OBJECT
public:
    static constexpr int PreviewWidth = 320;
    static constexpr int PreviewHeight = 200;
    static constexpr int ZoomFit = Fit;

    explicit ImagePreview(QWidget* parent = nullptr);

    void SetHint(bool shown);
    bool HintShown() const { return Hint; }
    // Why the picture cannot be shown, written over the view; empty for none.
    void SetFailure(const QString& text);
    const QString& Failure() const { return Note(); }
    // The rectangle the picture is drawn into, on the canvas.
    QRect PictureRect() const { return ImageRect(); }
    void SetDropsAccepted(bool accepted) { DropsAccepted = accepted; }

signals:
    void FileDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Accepts(const QDropEvent& event) const;

    bool Hint = false;
    bool DropsAccepted = false;
};

// The one local picture file among dropped data, or an empty string.
QString DroppedPicturePath(const QMimeData* data);

} // namespace zev::editor

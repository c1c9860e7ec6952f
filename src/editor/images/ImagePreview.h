#pragma once
// The Image Manager's preview (preview): 320 x 200 at least, grey behind the picture, the picture
// centred (a large one shows its middle), optionally the "Click to see full image" hint, zoom with
// nearest-pixel scaling, and picture files dropped on it handed on for a replacement.
#include <QImage>
#include <QWidget>

class QMimeData;

namespace zev::editor {

class ImagePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int PreviewWidth = 320;
    static constexpr int PreviewHeight = 200;
    // 1, 2 or 4: whole pixels; 0: as large as fits.
    static constexpr int ZoomFit = 0;

    explicit ImagePreview(QWidget* parent = nullptr);

    void SetImage(const QImage& image); // a null image shows grey alone
    const QImage& Image() const { return Shown; }
    void SetHint(bool shown);
    // Why the picture cannot be shown, written in the grey; empty for none.
    void SetFailure(const QString& text);
    const QString& Failure() const { return FailureText; }
    bool HintShown() const { return Hint; }
    void SetZoom(int zoom);
    int Zoom() const { return ZoomFactor; }
    // The rectangle the picture is drawn into, in the widget's coordinates.
    QRect PictureRect() const;
    void SetDropsAccepted(bool accepted) { DropsAccepted = accepted; }

    QSize sizeHint() const override { return {PreviewWidth, PreviewHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Clicked();
    void FileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage Shown;
    bool Hint = false;
    QString FailureText;
    int ZoomFactor = 1;
    bool DropsAccepted = false;
};

// The one local picture file among dropped data, or an empty string.
QString DroppedPicturePath(const QMimeData* data);

} // namespace zev::editor

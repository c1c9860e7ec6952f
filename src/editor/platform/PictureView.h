#pragma once
// A picture as the previews show it: as large as its place, at 1x to 8x with whole pixels or fitted
// to the view, scrolled by the bars, the wheel or a drag of the mouse; Ctrl+wheel, Ctrl++, Ctrl+- and
// Ctrl+0 (Fit) zoom. Transparent pixels show a checkerboard, see-through pixels a tint of their own,
// and the line below names the pixel under the mouse ("x 12, y 7: index 193 (63, 42, 10)").
//
//   auto* view = new PictureView(this);
//   view->SetMarks({.Transparent = 255, .SeeThrough = 254});
//   view->SetImage(image);
//   view->SetZoom(PictureView::Fit);
#include <QImage>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;
class QComboBox;
class QLabel;

namespace zev::editor {

// How the pixels of an indexed picture are drawn and named.
struct PictureMarks {
    int Transparent = -1; // this index shows the checkerboard (-1: none)
    int SeeThrough = -1;  // this index is tinted over the checkerboard (-1: none)
    // The colour under the mouse in the game's 6-bit steps (a game palette), else as 8-bit values.
    enum class Steps { Six, Eight } ColourSteps = Steps::Six;
    // What lies behind the picture: the checkerboard, or a dark ground (glyphs are drawn in light).
    enum class Ground { Checkerboard, Dark } Backdrop = Ground::Checkerboard;
};

class PictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr int Fit = 0;
    static constexpr int MaxZoom = 8;
    static constexpr int CheckerSize = 8;
    static const QColor TintColour;

    explicit PictureView(QWidget* parent = nullptr);

    // The picture as given (null: nothing); a picture of another size is shown from its middle.
    void SetImage(QImage image);
    const QImage& Image() const { return Picture; }
    void SetMarks(PictureMarks marks);
    const PictureMarks& Marks() const { return Shown; }

    // 1 ... MaxZoom, or Fit: as large as the view allows, keeping the proportions.
    void SetZoom(int zoom);
    int Zoom() const { return ZoomFactor; }
    // The next whole zoom above or below the one in use (from Fit: above or below its scale).
    void ZoomIn();
    void ZoomOut();

    // Where the picture lies on the canvas (left of or above it when scrolled).
    QRect ImageRect() const;
    // The widget the picture is painted on: mouse and wheel events go to it.
    QWidget* Canvas() const;
    // The picture's pixel at a point of the canvas, if the picture is there.
    std::optional<QPoint> PixelAt(QPoint canvasPoint) const;
    // "x 12, y 7: index 193 (63, 42, 10)", with ", transparent" or ", see-through" for the marked.
    QString PixelText(QPoint pixel) const;
    // The line below the picture.
    QString Readout() const;
    // A short text written over the middle of the view (a reason the picture is missing); empty: none.
    void SetNote(const QString& text);
    const QString& Note() const { return NoteText; }
    // The line's text while the mouse is not over the picture.
    void SetHint(const QString& text);
    // The least size of the canvas.
    void SetLeastCanvasSize(QSize size);

signals:
    void ZoomChanged(int zoom);
    // A click that did not drag the picture.
    void Clicked();

private:
    friend class PictureArea;
    double Scale() const;
    QSize ContentSize(QSize viewport) const;
    void UpdateBars();
    // Remembers where the middle of the view lies on the picture, after the user scrolled.
    void NoteFocus();
    void ZoomAround(int zoom, std::optional<QPoint> anchor);
    void ShowPixelAt(QPoint canvasPoint);
    void MakeDisplayImage();

    QImage Picture;
    QImage Display; // the picture with the marked colours made see-through or tinted
    PictureMarks Shown;
    int ZoomFactor = 1;
    QString NoteText;
    QString HintText;
    bool Hovered = false;
    QPointF Focus{0.5, 0.5}; // the point of the picture in the middle of the view, as fractions of its size
    bool Adjusting = false;  // the bars are being moved by us, not the user

    QAbstractScrollArea* area = nullptr;
    QLabel* zoomLabel = nullptr;
    QComboBox* zoomCombo = nullptr;
    QLabel* pixelLabel = nullptr;
};

} // namespace zev::editor

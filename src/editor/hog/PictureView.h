#pragma once
// A picture of the preview: at its own size or fitted to the view (enlarged without smoothing, so
// pixels stay sharp), over a checkerboard where it is see-through, or over a dark ground (glyphs).
#include "core/base/ImageKitPicture.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

namespace zev::editor {

// The picture as a Qt image: indices keep their colours (the picture's own, or `colours` when it has
// none), `transparent` (-1 for none) becomes see-through.
QImage ImageOfPicture(const KitPicture& picture, const std::array<std::uint8_t, 768>* colours, int transparent);

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    enum class BackdropStyle { Checkerboard, Dark };
    void SetImage(QImage image, BackdropStyle backdrop = BackdropStyle::Checkerboard);
    const QImage& Image() const { return Picture; }
    // Fitted: as large as the view allows, keeping the proportions; else at 1×.
    void SetFit(bool fit);
    bool Fit() const { return Fitted; }
    // Where the picture is drawn.
    QRect ImageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMinimum();

    QImage Picture;
    BackdropStyle Backdrop = BackdropStyle::Checkerboard;
    bool Fitted = true;
};

} // namespace zev::editor

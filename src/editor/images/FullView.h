#pragma once
// The full view of a large bitmap: a borderless 640 x 480 window centred on the screen, the picture
// centred in it at its own size; a click or Escape closes it.
#include <QDialog>
#include <QImage>

namespace zev::editor {

class FullView : public QDialog {
    Q_OBJECT
public:
    static constexpr int ViewWidth = 640;
    static constexpr int ViewHeight = 480;

    explicit FullView(const QImage& image, QWidget* parent = nullptr);
    const QImage& Image() const { return Picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage Picture;
};

} // namespace zev::editor

#pragma once
// A palette as 16 × 16 swatches, colour 0 at the top left, row by row; says which colour is under the
// mouse.
#include "core/images/GamePaletteData.h"

#include <QWidget>

namespace zev::editor {

class PaletteView : public QWidget {
    Q_OBJECT
public:
    explicit PaletteView(QWidget* parent = nullptr);

    void SetColours(const Rgb6Table& colours);
    const Rgb6Table& Colours() const { return Palette; }
    // The colour whose swatch holds `point`, or -1.
    int IndexAt(QPoint point) const;
    QRect SwatchRect(int index) const;

signals:
    // The colour under the mouse changed (-1: none).
    void hovered(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int Cell() const;

    Rgb6Table Palette{};
    int Hovered = -1;
};

} // namespace zev::editor

#pragma once
// A one-line label that shows as much of its text as fits, leaving out the middle ("/home/…/
// descent2.hog (version 1.x)"), so a long path never makes its window wider. text() keeps the
// whole text.
#include <QLabel>

namespace zev::editor {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // Whether the text is shown whole at the current width.
    bool Fits() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zev::editor

/*
 * Draws a label's text on one line, cut to the width at hand at each paint, while the stored text
 * stays whole and the size settings let a layout make the label narrow.
 */
#include "editor/platform/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace zev::editor {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Ignored makes the layout disregard the hinted width, so a long text cannot push the window
    // wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    // A text narrower than twelve average characters keeps its own smaller minimum.
    return {std::min(full.width(), fontMetrics().averageCharWidth() * 12), full.height()};
}

bool ElidedLabel::Fits() const { return fontMetrics().horizontalAdvance(text()) <= contentsRect().width(); }

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event); // the frame; the text is drawn here, cut in the middle when needed
    QPainter painter(this);
    const QRect r = contentsRect().adjusted(margin(), 0, -margin(), 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width());
    style()->drawItemText(&painter, r, static_cast<int>(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          shown, foregroundRole());
}

} // namespace zev::editor

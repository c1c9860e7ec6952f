/*
 * Makes one label per caption and sets it at the horizontal place of its list column, worked out
 * anew from the list's frame and base unit at each layout.
 */
#include "editor/images/ListCaptions.h"

#include "editor/platform/TabStopList.h"

#include <QLabel>

namespace zev::editor {

ListCaptions::ListCaptions(const TabStopList& list, std::vector<CaptionSpec> captions, QWidget* parent)
    : QWidget(parent), List(list), Captions(std::move(captions))
{
    for (const CaptionSpec& c : Captions) {
        auto* label = new QLabel(c.Text, this);
        Labels.push_back(label);
    }
    Place();
}

int ListCaptions::Left() const
{
    // Where the list draws a row's first character.
    return List.frameWidth() + 4;
}

QSize ListCaptions::sizeHint() const
{
    int w = 0;
    int h = 0;
    for (std::size_t i = 0; i < Labels.size(); ++i) {
        // A stop counts quarters of the base unit: with a base unit of 8, stop 128 lies 256 pixels
        // past Left(). Multiplying first keeps the fraction that dividing the unit would lose.
        w = std::max(w, Left() + Captions[i].Stop * List.BaseUnit() / 4 + Labels[i]->sizeHint().width());
        h = std::max(h, Labels[i]->sizeHint().height());
    }
    return {w, h};
}

void ListCaptions::Place()
{
    for (std::size_t i = 0; i < Labels.size(); ++i) {
        const QSize s = Labels[i]->sizeHint();
        Labels[i]->setGeometry(Left() + Captions[i].Stop * List.BaseUnit() / 4, 0, s.width(), height());
    }
}

void ListCaptions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Place();
}

} // namespace zev::editor

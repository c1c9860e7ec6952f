/*
 * Draws the new bitmap's place in the working area and fills it from the picture, stretched whole
 * or cut out at scale 1. Each setter recomputes both rectangles before the repaint.
 */
#include "editor/images/ImportArea.h"

#include <QPainter>

namespace zev::editor {

ImportArea::ImportArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("importArea"));
    setFixedSize(ImportAreaWidth, ImportAreaHeight);
}

void ImportArea::SetPicture(const QImage& picture)
{
    Picture = picture;
    // The source rectangle depends on the picture's size, so a new picture needs it worked out
    // again.
    SetSettings(Settings);
}

void ImportArea::SetSettings(const ImportSettings& settings)
{
    Settings = settings;
    Source = ImportSourceRect(Settings, Picture.width(), Picture.height());
    Dest = ImportDestRect(Settings);
    update();
}

void ImportArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect dest(Dest.Left, Dest.Top, Dest.Width(), Dest.Height());
    if (!Picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (Settings.Stretch) {
            p.drawImage(dest, Picture);
        } else {
            // Only the part of the cut-out that lies on the picture is drawn, at scale 1.
            const QRect source(Source.Left, Source.Top, Source.Width(), Source.Height());
            const QRect onPicture = source.intersected(Picture.rect());
            // With source left at -10 and dest left at 288, picture column 0 lands on 298.
            if (!onPicture.isEmpty())
                p.drawImage(onPicture.translated(dest.topLeft() - source.topLeft()), Picture, onPicture);
        }
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(Qt::NoBrush);
    // The pen adds a pixel at right and bottom, so this frame lies just outside dest.
    p.drawRect(dest.adjusted(-1, -1, 0, 0));
}

} // namespace zev::editor

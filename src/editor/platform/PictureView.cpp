/*
 * Shows an image at a whole-number zoom or fitted to the view, with scrolling, dragging and a text
 * about the pixel under the mouse. PictureView holds the state: the picture as given, a display
 * copy with marked palette entries recoloured, the zoom, and the focus, which is the point kept in
 * the middle. PictureArea paints from that state and passes mouse and wheel events to it. Image,
 * size and zoom changes go through UpdateBars, which places the bars from the focus; when the user
 * moves a bar, NoteFocus works the focus out from it.
 */
#include "editor/platform/PictureView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zev::editor {

namespace {

const QColor Surround(128, 128, 128);
const QColor CheckerLight(160, 160, 160);
const QColor CheckerDark(96, 96, 96);
const QColor DarkGround(24, 24, 32);

} // namespace

// An alpha of 150 out of 255 lets about four tenths of the ground show through the tint.
const QColor PictureView::TintColour(255, 0, 255, 150);

// The scrolling canvas. Its viewport is what the picture is painted on.
class PictureArea final : public QAbstractScrollArea {
public:
    explicit PictureArea(PictureView& owner) : QAbstractScrollArea(&owner), View(owner)
    {
        // Without tracking, move events come only while a button is held, and the pixel text would
        // not follow a free mouse.
        viewport()->setMouseTracking(true);
        setFrameStyle(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // A fitted picture changes size with the view, and at a fixed zoom the scroll ranges
        // depend on the view's size.
        View.UpdateBars();
    }
    // No pixels are shifted here: ImageRect reads the bars when painting, so a repaint is enough.
    void scrollContentsBy(int, int) override { viewport()->update(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), Surround);
        const QRect target = View.ImageRect();
        if (!target.isEmpty()) {
            const QRect visible = target.intersected(viewport()->rect());
            if (View.Shown.Backdrop == PictureMarks::Ground::Dark) {
                p.fillRect(visible, DarkGround);
            } else if (View.Display.hasAlphaChannel()) {
                // Squares counted from the picture's corner, so they move with it when it scrolls.
                const int x0 = target.left() + (visible.left() - target.left()) / PictureView::CheckerSize * PictureView::CheckerSize;
                // Both starts are the last square edge at or before the visible part, so squares
                // out of sight cost nothing. With squares of 8, a picture top at -100 and a
                // visible top at 0, 100 / 8 * 8 is 96 and the first row starts at -4.
                const int y0 = target.top() + (visible.top() - target.top()) / PictureView::CheckerSize * PictureView::CheckerSize;
                for (int y = y0; y <= visible.bottom(); y += PictureView::CheckerSize)
                    for (int x = x0; x <= visible.right(); x += PictureView::CheckerSize) {
                        const bool dark =
                            ((x - target.left()) / PictureView::CheckerSize + (y - target.top()) / PictureView::CheckerSize) % 2 != 0;
                        p.fillRect(QRect(x, y, PictureView::CheckerSize, PictureView::CheckerSize).intersected(visible),
                                   dark ? CheckerDark : CheckerLight);
                    }
            }
            // Enlarged pixels stay square; a reduced picture is smoothed, or thin lines would vanish.
            p.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < View.Picture.width());
            // Fit is a marker and not a factor, so it must not reach the divisions below.
            const int zoom = View.ZoomFactor;
            if (zoom != PictureView::Fit) {
                // Only the pixels in sight: an 8x picture can be far larger than the screen.
                const QRect source(QPoint((visible.left() - target.left()) / zoom, (visible.top() - target.top()) / zoom),
                                   QPoint((visible.right() - target.left()) / zoom, (visible.bottom() - target.top()) / zoom));
                // The source is widened to whole pixels, and the drawn rectangle is worked back
                // from it so that partly visible pixels keep their place. At zoom 4, with the
                // picture's left at -10 and 0 to 99 visible, columns 2 to 27 are drawn from x -2,
                // 104 wide.
                const QRect drawn(target.topLeft() + source.topLeft() * zoom, source.size() * zoom);
                p.drawImage(drawn, View.Display, source);
            } else {
                p.drawImage(target, View.Display);
            }
        }
        if (!View.NoteText.isEmpty()) {
            const QRect box = viewport()->rect().adjusted(8, 8, -8, -8);
            const int flags = Qt::AlignCenter | Qt::TextWordWrap;
            // The text is drawn twice, a dark copy one pixel down and right under a white one, so
            // it can be read on light and dark pictures.
            p.setPen(QColor(0, 0, 0, 160));
            p.drawText(box.translated(1, 1), flags, View.NoteText);
            p.setPen(Qt::white);
            p.drawText(box, flags, View.NoteText);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QAbstractScrollArea::mousePressEvent(event);
        Pressed = true;
        Panned = false;
        PressedAt = event->position().toPoint();
        // A drag is measured from the bars' values at the press, not from the last move, so going
        // past the end of a bar and back brings the picture under the mouse again.
        BarsAt = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        if (Pressed && (event->buttons() & Qt::LeftButton)) {
            // Shorter movements still count as a click. Once set, Panned stays until the release,
            // even if the mouse returns to where it started.
            if (!Panned && (at - PressedAt).manhattanLength() >= QApplication::startDragDistance())
                Panned = true;
            if (Panned) {
                viewport()->setCursor(Qt::ClosedHandCursor);
                // The bars run against the mouse, so the picture follows it: a bar at 50 and a
                // drag 30 to the right give 20.
                horizontalScrollBar()->setValue(BarsAt.x() - (at.x() - PressedAt.x()));
                verticalScrollBar()->setValue(BarsAt.y() - (at.y() - PressedAt.y()));
            }
        }
        // Comes after the bars have moved, because the pixel under the mouse depends on them.
        View.ShowPixelAt(at);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QAbstractScrollArea::mouseReleaseEvent(event);
        // Worked out before the flags are cleared. A click is a left press and release on the
        // canvas with no pan between them.
        const bool click = Pressed && !Panned && viewport()->rect().contains(event->position().toPoint());
        Pressed = false;
        Panned = false;
        viewport()->unsetCursor();
        if (click)
            emit View.Clicked();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier))
            return QAbstractScrollArea::wheelEvent(event);
        const int steps = event->angleDelta().y();
        // A purely sideways wheel movement has no vertical part and must not count as a step down.
        if (steps == 0)
            return;
        event->accept();
        const bool fitted = View.ZoomFactor == PictureView::Fit;
        // Fitted below 1x, the picture is as small as it gets: only larger from there.
        if (steps < 0 && fitted && View.Scale() < 1)
            return;
        // A fitted scale counts by its whole part. For a step up, 2.6 starts from 2 and gives 3,
        // while 0.4 starts from 0 and gives 1.
        const int from = fitted ? static_cast<int>(View.Scale()) : View.ZoomFactor;
        const int to = std::clamp(steps > 0 ? from + 1 : from - 1, 1, PictureView::MaxZoom);
        View.ZoomAround(to, event->position().toPoint());
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::Leave)
            View.ShowPixelAt({-1, -1});
        return QAbstractScrollArea::viewportEvent(event);
    }

private:
    PictureView& View;
    bool Pressed = false;
    bool Panned = false;
    QPoint PressedAt;
    QPoint BarsAt;
};

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    area = new PictureArea(*this);
    area->setObjectName(QStringLiteral("pictureArea"));
    area->viewport()->setObjectName(QStringLiteral("pictureCanvas"));
    layout->addWidget(area, 1);

    auto* row = new QHBoxLayout;
    zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomCombo = new QComboBox(this);
    zoomCombo->setObjectName(QStringLiteral("zoomCombo"));
    // Each item carries its zoom as data, which is what SetZoom receives and what ZoomAround
    // searches for; the text is only for show.
    for (int zoom = 1; zoom <= MaxZoom; ++zoom)
        zoomCombo->addItem(QStringLiteral("%1\u00d7").arg(zoom), zoom);
    zoomCombo->addItem(QStringLiteral("Fit"), Fit);
    zoomLabel->setBuddy(zoomCombo);
    pixelLabel = new QLabel(this);
    pixelLabel->setObjectName(QStringLiteral("pixelLabel"));
    pixelLabel->setTextFormat(Qt::PlainText);
    // Takes the room left beside the zoom, whatever its text: the row never widens the window nor
    // jumps as the mouse moves.
    pixelLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(zoomLabel);
    row->addWidget(zoomCombo);
    row->addWidget(pixelLabel, 1);
    layout->addLayout(row);
    // Wheel, keys, drags and the bars themselves all end in valueChanged, so the focus follows
    // however the user scrolls.
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { NoteFocus(); });
    // Connected after the list is filled: the first item added becomes the current one, and its
    // signal would already set the zoom.
    connect(zoomCombo, &QComboBox::currentIndexChanged, this, [this] { SetZoom(zoomCombo->currentData().toInt()); });

    // Anywhere in the window, while the view is in sight.
    const struct {
        QKeySequence Key;
        void (PictureView::*Command)();
    } keys[] = {{QKeySequence(QKeySequence::ZoomIn), &PictureView::ZoomIn},
                {QKeySequence(Qt::CTRL | Qt::Key_Equal), &PictureView::ZoomIn},
                {QKeySequence(QKeySequence::ZoomOut), &PictureView::ZoomOut}};
    // On many keyboards plus is typed as Shift with the equals key, so Ctrl with equals zooms in
    // without Shift.
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.Key, this);
        connect(shortcut, &QShortcut::activated, this, k.Command);
    }
    auto* fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(fit, &QShortcut::activated, this, [this] { SetZoom(Fit); });
}

QWidget* PictureView::Canvas() const { return area->viewport(); }

void PictureView::SetLeastCanvasSize(QSize size) { area->setMinimumSize(size); }

void PictureView::SetImage(QImage image)
{
    // The sizes must be compared before the old picture is replaced.
    const bool resized = image.size() != Picture.size();
    Picture = std::move(image);
    // A new picture shows its middle; the next frame of the same size stays where the user moved it.
    if (resized)
        Focus = {0.5, 0.5};
    MakeDisplayImage();
    UpdateBars();
}

void PictureView::SetMarks(PictureMarks marks)
{
    Shown = marks;
    // Marks change colours and not sizes, so the bars are left alone and a repaint is enough.
    MakeDisplayImage();
    area->viewport()->update();
}

void PictureView::MakeDisplayImage()
{
    // The pixels are shared until setColorTable gives Display its own copy. Picture keeps its true
    // colours, which PixelText reads. Images without a palette are shown as they are, whatever the
    // marks say.
    Display = Picture;
    if (Picture.format() != QImage::Format_Indexed8)
        return;
    QList<QRgb> table = Picture.colorTable();
    auto mark = [&](int index, QRgb colour) {
        // An index outside the table marks nothing: with 16 colours, both -1 and 20 are passed
        // over.
        if (index >= 0 && index < table.size())
            table[index] = colour;
    };
    mark(Shown.SeeThrough, TintColour.rgba());
    // Written last, so an index that carries both marks is shown as transparent; PixelText tests
    // them with the same precedence.
    mark(Shown.Transparent, qRgba(0, 0, 0, 0));
    Display.setColorTable(table);
}

void PictureView::SetNote(const QString& text)
{
    NoteText = text;
    area->viewport()->update();
}

double PictureView::Scale() const
{
    if (Picture.isNull())
        return 1;
    if (ZoomFactor != Fit)
        return ZoomFactor;
    // The scale is taken from the width and may be below 1: a 200 by 100 picture in a 500 by 400
    // view is fitted to 500 by 250, which gives 2.5.
    const QSize fitted = Picture.size().scaled(area->viewport()->size(), Qt::KeepAspectRatio);
    return static_cast<double>(fitted.width()) / Picture.width();
}

// The view's size is passed in because UpdateBars has to ask again as the bars change it; at a
// fixed zoom it has no effect.
QSize PictureView::ContentSize(QSize viewport) const
{
    if (Picture.isNull())
        return {};
    if (ZoomFactor == Fit)
        return Picture.size().scaled(viewport, Qt::KeepAspectRatio);
    return Picture.size() * ZoomFactor;
}

void PictureView::UpdateBars()
{
    // Showing or hiding a bar resizes the view, which calls here again: the outer call settles it.
    if (Adjusting)
        return;
    // Also silences NoteFocus: values clamped to half-settled ranges would otherwise overwrite the
    // focus that is about to be restored.
    Adjusting = true;
    QScrollBar* h = area->horizontalScrollBar();
    QScrollBar* v = area->verticalScrollBar();
    QSize port;
    QSize content;
    // A bar that appears takes room and may call for the other one. With content of 295 by 250 in
    // a view of 300 by 200 and bars 15 thick, the vertical bar leaves 285 of width, the horizontal
    // bar then leaves 185 of height, and the third pass sets the ranges for 285 by 185. The limit
    // ends the loop if the size keeps changing.
    for (int pass = 0; pass < 3 && port != area->viewport()->size(); ++pass) {
        port = area->viewport()->size();
        content = ContentSize(port);
        h->setRange(0, std::max(0, content.width() - port.width()));
        v->setRange(0, std::max(0, content.height() - port.height()));
    }
    h->setPageStep(port.width());
    v->setPageStep(port.height());
    // At a fixed zoom one step is CheckerSize pixels of the picture, so it covers more of the
    // screen the larger the zoom is.
    h->setSingleStep(CheckerSize * (ZoomFactor == Fit ? 1 : ZoomFactor));
    v->setSingleStep(h->singleStep());
    // The point of the picture in the middle of the view stays there.
    if (!content.isEmpty()) {
        // A bar's value is the left or top edge of the view, hence the half view taken off: focus
        // 0.5 in content 800 wide with a view of 200 gives 400 - 100 = 300. The bar itself clamps
        // values outside its range.
        h->setValue(static_cast<int>(std::lround(Focus.x() * content.width())) - port.width() / 2);
        v->setValue(static_cast<int>(std::lround(Focus.y() * content.height())) - port.height() / 2);
    }
    Adjusting = false;
    area->viewport()->update();
}

void PictureView::NoteFocus()
{
    if (Adjusting)
        return;
    const QSize port = area->viewport()->size();
    const QSize content = ContentSize(port);
    if (content.isEmpty())
        return;
    // The reverse of the placing in UpdateBars: value 300, view 200 and length 800 give (300 +
    // 100) / 800 = 0.5. A direction that fits whole has nothing to scroll and counts as centred.
    auto along = [](int value, int view, int length) {
        return length <= view ? 0.5 : (value + view / 2.0) / length;
    };
    Focus = {along(area->horizontalScrollBar()->value(), port.width(), content.width()),
             along(area->verticalScrollBar()->value(), port.height(), content.height())};
}

QRect PictureView::ImageRect() const
{
    if (Picture.isNull())
        return {};
    const QSize port = area->viewport()->size();
    const QSize content = ContentSize(port);
    if (content.isEmpty())
        return {};
    // Smaller than the view: in its middle; larger: where the bars have scrolled it.
    const int x = content.width() <= port.width() ? (port.width() - content.width()) / 2 : -area->horizontalScrollBar()->value();
    const int y = content.height() <= port.height() ? (port.height() - content.height()) / 2 : -area->verticalScrollBar()->value();
    // The corner goes negative once scrolled: a bar at 40 puts it at -40, while content 100 wide
    // in a view of 300 starts at 100. Painting, PixelAt and ZoomAround all rely on this one
    // rectangle.
    return {QPoint(x, y), content};
}

void PictureView::SetZoom(int zoom) { ZoomAround(zoom, std::nullopt); }

void PictureView::ZoomAround(int zoom, std::optional<QPoint> anchor)
{
    // Fit is kept out of the clamp, which would turn it into an ordinary zoom if it lies outside
    // the range.
    zoom = zoom == Fit ? Fit : std::clamp(zoom, 1, MaxZoom);
    // The picture's point under the anchor stays under it; without one, the point in the middle.
    const QRect before = anchor ? ImageRect() : QRect();
    // Both the rectangle and the scale must be read at the old zoom. With the anchor at 100, the
    // picture's left at -20 and zoom 2, the spot is 120 / 2 = 60; at zoom 3 the bar goes to 180 -
    // 100 = 80, which puts pixel 60 under the anchor again.
    const QPointF spot = before.isEmpty() ? QPointF() : QPointF(*anchor - before.topLeft()) / Scale();
    const bool changed = zoom != ZoomFactor;
    ZoomFactor = zoom;
    UpdateBars(); // the new ranges, with the bars the new size needs
    if (!before.isEmpty()) {
        const double scale = Scale();
        area->horizontalScrollBar()->setValue(static_cast<int>(std::lround(spot.x() * scale)) - anchor->x());
        area->verticalScrollBar()->setValue(static_cast<int>(std::lround(spot.y() * scale)) - anchor->y());
        // Called directly because a bar that already stands at the wanted value sends no signal,
        // and the moves made inside UpdateBars were not noted.
        NoteFocus();
    }
    {
        // Without the blocker, the new index would call SetZoom again in the middle of this
        // change.
        const QSignalBlocker block(zoomCombo);
        zoomCombo->setCurrentIndex(zoomCombo->findData(zoom));
    }
    area->viewport()->update();
    // Sent last, when zoom, bars and list agree; choosing the current zoom again sends nothing.
    if (changed)
        emit ZoomChanged(zoom);
}

void PictureView::ZoomIn()
{
    // Steps to the next whole zoom above the fitted scale: 2.5 gives 3, exactly 2 also gives 3,
    // and 0.3 gives 1.
    if (ZoomFactor == Fit)
        return SetZoom(std::clamp(static_cast<int>(std::floor(Scale())) + 1, 1, MaxZoom));
    SetZoom(std::min(ZoomFactor + 1, MaxZoom));
}

void PictureView::ZoomOut()
{
    if (ZoomFactor == Fit) {
        // A fitted picture larger than 1x steps down to the whole zoom below its scale.
        const int below = static_cast<int>(std::ceil(Scale())) - 1;
        // A scale of 2.5 gives 2 and exactly 2 gives 1. At 1 or below there is no whole zoom
        // underneath, and the view stays fitted.
        if (below >= 1)
            SetZoom(below);
        return;
    }
    SetZoom(std::max(ZoomFactor - 1, 1));
}

std::optional<QPoint> PictureView::PixelAt(QPoint canvasPoint) const
{
    const QRect r = ImageRect();
    if (r.isEmpty() || !r.contains(canvasPoint))
        return std::nullopt;
    const double scale = Scale();
    const int x = std::min(static_cast<int>((canvasPoint.x() - r.left()) / scale), Picture.width() - 1);
    // When fitted, the scale comes from the width while the height was rounded separately, so a
    // division near the edge can land past the last row; the limit keeps the result inside the
    // picture.
    const int y = std::min(static_cast<int>((canvasPoint.y() - r.top()) / scale), Picture.height() - 1);
    return QPoint(x, y);
}

QString PictureView::PixelText(QPoint pixel) const
{
    if (!Picture.valid(pixel))
        return {};
    const QString where = QStringLiteral("x %1, y %2: ").arg(pixel.x()).arg(pixel.y());
    const QRgb c = Picture.pixel(pixel);
    // The shift turns 8-bit channels into 6-bit ones when the marks ask for it: 255 becomes 63 and
    // 128 becomes 32.
    auto channels = [&](int shift) {
        return QStringLiteral("(%1, %2, %3)").arg(qRed(c) >> shift).arg(qGreen(c) >> shift).arg(qBlue(c) >> shift);
    };
    if (Picture.format() != QImage::Format_Indexed8)
        return where + channels(0);
    const int index = Picture.pixelIndex(pixel);
    QString text = where + QStringLiteral("index %1 ").arg(index) +
                   channels(Shown.ColourSteps == PictureMarks::Steps::Six ? 2 : 0);
    if (index == Shown.Transparent)
        text += QStringLiteral(", transparent");
    else if (index == Shown.SeeThrough)
        text += QStringLiteral(", see-through");
    return text;
}

void PictureView::SetHint(const QString& text)
{
    HintText = text;
    // While a pixel is being described the new hint only waits in HintText; ShowPixelAt puts it up
    // once the mouse is off the picture.
    if (!Hovered)
        pixelLabel->setText(HintText);
}

void PictureView::ShowPixelAt(QPoint canvasPoint)
{
    const auto pixel = PixelAt(canvasPoint);
    // Recorded so that SetHint knows whether the label is free.
    Hovered = pixel.has_value();
    pixelLabel->setText(pixel ? PixelText(*pixel) : HintText);
}

QString PictureView::Readout() const { return pixelLabel->text(); }

} // namespace zev::editor

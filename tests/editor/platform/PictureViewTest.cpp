#include "editor/platform/PictureView.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace zev::editor {
namespace {

// A game-like picture: index = (x + 16 y) mod 256 on a palette of 6-bit steps times 4, except the
// pixels the test sets.
QImage IndexedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb((i % 64) * 4, ((i / 4) % 64) * 4, ((255 - i) % 64) * 4);
    table[193] = qRgb(63 * 4, 42 * 4, 10 * 4);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<uint>((x + 16 * y) % 256));
    return image;
}

class PictureViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        View.resize(420, 300);
        View.show();
        View.layout()->activate();
    }

    QWidget* Canvas() { return View.Canvas(); }
    QSize CanvasSize() { return Canvas()->size(); }
    // The canvas point in the middle of a pixel at the current zoom.
    QPoint Middle(QPoint pixel)
    {
        const QRect r = View.ImageRect();
        const double scale = static_cast<double>(r.width()) / View.Image().width();
        return r.topLeft() + QPoint(static_cast<int>((pixel.x() + 0.5) * scale), static_cast<int>((pixel.y() + 0.5) * scale));
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), Canvas()->mapToGlobal(QPointF(at)), button, held, keys);
        QApplication::sendEvent(Canvas(), &event);
    }
    void Wheel(QPoint at, int delta)
    {
        QWheelEvent event(QPointF(at), Canvas()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Canvas(), &event);
    }

    PictureView View;
};

TEST_F(PictureViewTest, ZoomsInWholeStepsAndFitsTheView)
{
    View.SetImage(IndexedPicture(16, 10));
    ASSERT_GT(CanvasSize().width(), 200);
    auto* combo = View.findChild<QComboBox*>(QStringLiteral("zoomCombo"));
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), PictureView::MaxZoom + 1);
    for (int zoom = 1; zoom <= PictureView::MaxZoom; ++zoom) {
        SCOPED_TRACE(zoom);
        combo->setCurrentIndex(zoom - 1);
        EXPECT_EQ(View.Zoom(), zoom);
        const QRect r = View.ImageRect();
        EXPECT_EQ(r.size(), QSize(16 * zoom, 10 * zoom));
        // Smaller than the view: in its middle.
        EXPECT_EQ(r.topLeft(), QPoint((CanvasSize().width() - r.width()) / 2, (CanvasSize().height() - r.height()) / 2));
    }
    combo->setCurrentIndex(PictureView::MaxZoom);
    EXPECT_EQ(View.Zoom(), PictureView::Fit);
    EXPECT_EQ(View.ImageRect().size(), QSize(16, 10).scaled(CanvasSize(), Qt::KeepAspectRatio));
    // The view grows with its place, and Fit with it.
    View.resize(700, 500);
    View.layout()->activate();
    EXPECT_EQ(View.ImageRect().size(), QSize(16, 10).scaled(CanvasSize(), Qt::KeepAspectRatio));

    // Steps from where the zoom stands; the combo follows.
    const struct {
        int From;
        void (PictureView::*Step)();
        int To;
    } steps[] = {
        {1, &PictureView::ZoomIn, 2},
        {7, &PictureView::ZoomIn, 8},
        {8, &PictureView::ZoomIn, 8},
        {2, &PictureView::ZoomOut, 1},
        {1, &PictureView::ZoomOut, 1},
    };
    for (const auto& s : steps) {
        View.SetZoom(s.From);
        (View.*s.Step)();
        EXPECT_EQ(View.Zoom(), s.To) << s.From;
        EXPECT_EQ(combo->currentData().toInt(), s.To) << s.From;
    }
    // From Fit: the whole zoom beside the fitted scale (here far above 8x, so 8x either way).
    View.SetZoom(PictureView::Fit);
    View.ZoomOut();
    EXPECT_EQ(View.Zoom(), PictureView::MaxZoom);
    // A picture larger than the view, fitted below 1x: Zoom in goes to 1x, Zoom out stays.
    View.SetImage(IndexedPicture(2000, 100));
    View.SetZoom(PictureView::Fit);
    View.ZoomOut();
    EXPECT_EQ(View.Zoom(), PictureView::Fit);
    View.ZoomIn();
    EXPECT_EQ(View.Zoom(), 1);
}

TEST_F(PictureViewTest, KeysAndTheCtrlWheelZoomAboutTheMouse)
{
    View.SetImage(IndexedPicture(100, 60));
    View.SetZoom(2);
    QApplication::setActiveWindow(&View);
    Canvas()->setFocus();
    QTest::keyClick(Canvas(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(View.Zoom(), 3);
    QTest::keyClick(Canvas(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(View.Zoom(), 2);
    QTest::keyClick(Canvas(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(View.Zoom(), PictureView::Fit);

    // The wheel with Ctrl: the pixel under the mouse stays under it, even once the picture is
    // larger than the view and scrolled.
    View.SetZoom(4);
    const QPoint at = Middle({20, 40});
    ASSERT_EQ(View.PixelAt(at), QPoint(20, 40));
    QSignalSpy changed(&View, &PictureView::ZoomChanged);
    Wheel(at, 120);
    EXPECT_EQ(View.Zoom(), 5);
    EXPECT_GT(View.ImageRect().height(), CanvasSize().height());
    EXPECT_EQ(View.PixelAt(at), QPoint(20, 40));
    Wheel(at, -120);
    EXPECT_EQ(View.Zoom(), 4);
    EXPECT_EQ(changed.count(), 2);

    // Fitted below 1x: down keeps it fitted, up shows it at 1x.
    View.SetImage(IndexedPicture(3000, 2000));
    View.SetZoom(PictureView::Fit);
    Wheel(Middle({1500, 1000}), -120);
    EXPECT_EQ(View.Zoom(), PictureView::Fit);
    Wheel(Middle({1500, 1000}), 120);
    EXPECT_EQ(View.Zoom(), 1);
}

TEST_F(PictureViewTest, ALargePictureShowsItsMiddleAndADragPansIt)
{
    View.SetImage(IndexedPicture(100, 100));
    View.SetZoom(8);
    const QRect centred = View.ImageRect();
    EXPECT_EQ(centred.size(), QSize(800, 800));
    EXPECT_NEAR(centred.center().x(), CanvasSize().width() / 2, 1);
    EXPECT_NEAR(centred.center().y(), CanvasSize().height() / 2, 1);

    QSignalSpy clicked(&View, &PictureView::Clicked);
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {60, 80}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {60, 80}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(View.ImageRect().topLeft(), centred.topLeft() + QPoint(-40, -20));
    EXPECT_EQ(clicked.count(), 0); // a drag is no click

    // Not past the picture's edge.
    Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {1000, 1000}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {1000, 1000}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(View.ImageRect().topLeft(), QPoint(0, 0));

    // The next frame of the same size stays where the user moved it; another picture is centred.
    View.SetImage(IndexedPicture(100, 100));
    EXPECT_EQ(View.ImageRect().topLeft(), QPoint(0, 0));
    View.SetImage(IndexedPicture(90, 100));
    EXPECT_NEAR(View.ImageRect().center().x(), CanvasSize().width() / 2, 1);

    Mouse(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(PictureViewTest, TheLineBelowNamesThePixelUnderTheMouse)
{
    QImage image = IndexedPicture(20, 10);
    image.setPixel(12, 7, 193);
    image.setPixel(3, 2, 255);
    image.setPixel(4, 2, 254);
    View.SetImage(image);
    View.SetMarks({.Transparent = 255, .SeeThrough = 254});
    View.SetZoom(4);
    const struct {
        QPoint Pixel;
        const char* Text;
    } cases[] = {
        {{12, 7}, "x 12, y 7: index 193 (63, 42, 10)"},
        {{3, 2}, "x 3, y 2: index 255 (63, 63, 0), transparent"},
        {{4, 2}, "x 4, y 2: index 254 (62, 63, 1), see-through"},
        {{0, 0}, "x 0, y 0: index 0 (0, 0, 63)"},
    };
    for (const auto& c : cases) {
        Mouse(QEvent::MouseMove, Middle(c.Pixel), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(View.Readout(), QString::fromLatin1(c.Text));
    }
    // Off the picture the line holds the hint.
    View.SetHint(QStringLiteral("Click to see full image"));
    Mouse(QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(View.Readout(), QStringLiteral("Click to see full image"));

    // A picture with its own 8-bit colours names them as they are; a 24-bit one has no index.
    View.SetMarks({.ColourSteps = PictureMarks::Steps::Eight});
    Mouse(QEvent::MouseMove, Middle({12, 7}), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(View.Readout(), QStringLiteral("x 12, y 7: index 193 (252, 168, 40)"));
    QImage rgb(4, 4, QImage::Format_RGB888);
    rgb.fill(QColor(1, 2, 3));
    View.SetImage(rgb);
    Mouse(QEvent::MouseMove, Middle({2, 1}), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(View.Readout(), QStringLiteral("x 2, y 1: (1, 2, 3)"));
}

TEST_F(PictureViewTest, TransparentPixelsShowTheCheckerboardAndSeeThroughPixelsATint)
{
    // At 8x one pixel is one square of the checkerboard.
    QImage image = IndexedPicture(4, 1);
    image.setPixel(0, 0, 255);
    image.setPixel(1, 0, 255);
    image.setPixel(2, 0, 254);
    image.setPixel(3, 0, 193);
    View.SetImage(image);
    View.SetMarks({.Transparent = 255, .SeeThrough = 254});
    View.SetZoom(8);
    const QImage drawn = Canvas()->grab().toImage();
    const auto colourAt = [&](int x) { return QColor(drawn.pixel(Middle({x, 0}))); };
    const QColor first = colourAt(0);
    const QColor second = colourAt(1);
    EXPECT_NE(first, second); // light and dark squares
    for (const QColor& c : {first, second}) {
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.green(), c.blue());
        EXPECT_NE(c.rgb(), image.color(255));
    }
    const QColor tinted = colourAt(2);
    EXPECT_NE(tinted.rgb(), image.color(254));
    EXPECT_GT(tinted.red(), tinted.green()); // the tint's magenta over grey
    EXPECT_GT(tinted.blue(), tinted.green());
    EXPECT_EQ(colourAt(3).rgb(), image.color(193));
    // The picture itself keeps its colours: only the view marks them.
    EXPECT_EQ(View.Image().color(255), image.color(255));

    // Unmarked, index 255 is a colour like any other.
    View.SetMarks({});
    EXPECT_EQ(QColor(Canvas()->grab().toImage().pixel(Middle({0, 0}))).rgb(), image.color(255));
}

} // namespace
} // namespace zev::editor

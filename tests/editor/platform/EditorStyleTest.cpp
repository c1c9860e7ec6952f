/*
 * Compares EditorStyle with a plain fusion style, image by image, for the icons it hands out and
 * the tool bar backgrounds it draws. The reference is a second style made from the same factory
 * key, so a difference can only come from what EditorStyle does on top. The test between them
 * installs the style on the application through UseEditorStyle, checks that a second call changes
 * nothing, and looks at a real menu bar made under it.
 */
#include "editor/platform/EditorStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace zev::editor;

namespace {

// Covers the drawing path that pixmap() does not take: the icon gets a target rectangle and has to
// place itself in it. The transparent ground makes a shifted or wrongly scaled icon show up in the
// comparison.
QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, rect, Qt::AlignCenter, mode);
    return image;
}

} // namespace

// The deferred icons must be the base style's to the pixel, however they are asked for.
TEST(EditorStyle, ExtensionIconsAreTheBaseStylesOwn)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    EditorStyle deferred(QStyleFactory::create(QStringLiteral("fusion")));
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QStyleOptionToolButton toolButton; // not a plain option: passed on at once
    // Extension buttons are asked for with no option, a plain one and a derived one. The dialog
    // button at the end is no extension icon and checks that other requests come through unchanged
    // as well.
    const struct {
        QStyle::StandardPixmap Which;
        const QStyleOption* Option;
    } cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, nullptr},
        {QStyle::SP_ToolBarVerticalExtensionButton, nullptr},
        {QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft},
        {QStyle::SP_ToolBarVerticalExtensionButton, &toolButton},
        {QStyle::SP_DialogOkButton, nullptr},
    };
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Which));
        const QIcon want = plain->standardIcon(c.Which, c.Option);
        const QIcon got = deferred.standardIcon(c.Which, c.Option);
        EXPECT_FALSE(got.isNull());
        // A copy answers for the original and the other way round.
        const QIcon copy = got;
        EXPECT_EQ(copy.availableSizes(), want.availableSizes());
        for (const QIcon::Mode mode : modes) {
            for (const int side : {5, 8, 16, 24, 32, 64}) {
                const QSize size(side, side);
                EXPECT_EQ(got.actualSize(size, mode), want.actualSize(size, mode)) << side;
                EXPECT_EQ(got.pixmap(size, mode).toImage(), want.pixmap(size, mode).toImage()) << side;
                // The same size at a device pixel ratio of 2: side 16 asks for up to 32 pixels
                // each way, so an icon that ignored the ratio would differ here while passing the
                // line above.
                EXPECT_EQ(got.pixmap(size, 2.0, mode).toImage(), want.pixmap(size, 2.0, mode).toImage()) << side;
            }
            // The middle rectangle is off the origin and not square, so centring matters; it ends
            // at 36 by 25, still inside the 40 pixel image.
            for (const QRect& rect : {QRect(0, 0, 16, 16), QRect(3, 5, 33, 20), QRect(0, 0, 40, 40)})
                EXPECT_EQ(Painted(got, rect, mode), Painted(want, rect, mode));
        }
    }
}

TEST(EditorStyle, TheApplicationKeepsItsStyleOnceOver)
{
    // The editor's window may have put it in place already.
    const QStyle* before = QApplication::style();
    const auto* already = qobject_cast<const EditorStyle*>(before);
    // If the style is already in place, the name to keep is that of the style beneath it, since
    // that is what baseStyle() is compared with below.
    const QString name = already ? already->baseStyle()->name() : before->name();
    UseEditorStyle();
    auto* style = qobject_cast<EditorStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), name);
    UseEditorStyle();
    // Compared by address: a second wrapper around the first would have passed a check of the type
    // alone.
    EXPECT_EQ(QApplication::style(), style);

    // A menu bar made under it still has its extension icon when the bar grows too narrow.
    QMenuBar bar;
    for (const char* title : {"&File", "&Resources", "&Tools", "&Window", "&Help"})
        bar.addMenu(QString::fromLatin1(title));
    // Far too narrow for five titles, which makes QMenuBar bring up its extension button.
    bar.resize(40, bar.sizeHint().height());
    bar.show();
    QApplication::processEvents();
    // The object name is the one Qt gives its internal button; there is no public accessor for it.
    auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(extension, nullptr);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
    const QIcon want = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
    EXPECT_EQ(extension->icon().pixmap(16).toImage(), want.pixmap(16).toImage());
}

// The tool bar's background, drawn in strips, must come out as the base style draws it whole: every
// area and place in its line, sizes below, at and above a strip, a painter already moved and clipped.
TEST(EditorStyle, AToolBarsBackgroundIsTheBaseStylesToThePixel)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    EditorStyle tiled(QStyleFactory::create(QStringLiteral("fusion")));
    QMainWindow window; // the base style shades only a main window's tool bars
    auto* bar = new QToolBar(&window);
    window.addToolBar(bar);
    const QSize sizes[] = {{796, 37}, {37, 796}, {64, 64}, {65, 129}, {1500, 33}, {5, 3}};
    const Qt::ToolBarArea areas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                     Qt::RightToolBarArea};
    const QStyleOptionToolBar::ToolBarPosition places[] = {
        QStyleOptionToolBar::OnlyOne, QStyleOptionToolBar::Beginning, QStyleOptionToolBar::Middle,
        QStyleOptionToolBar::End};
    const auto draw = [&](const QStyle& style, const QStyleOptionToolBar& opt, bool clipped) {
        // The bar starts at (1, 2) moved by (7, 3), so at (8, 5). The 20 extra pixels leave 12
        // free on the right and 15 below, where painting outside the rectangle would show against
        // the fill.
        QImage image(opt.rect.size() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0x40, 0x80, 0xc0));
        QPainter p(&image);
        p.translate(7, 3);
        // Set after the translate, so the clip is in the moved coordinates. For 796 x 37 it is 399
        // x 36 from (2, 1): it cuts off the bar's first column, its right half and its last two
        // rows.
        if (clipped)
            p.setClipRect(QRect(2, 1, opt.rect.width() / 2 + 1, opt.rect.height() - 1));
        style.drawControl(QStyle::CE_ToolBar, &opt, &p, bar);
        return image;
    };
    for (const QSize& size : sizes) {
        for (const Qt::ToolBarArea area : areas) {
            for (const auto place : places) {
                for (const bool clipped : {false, true}) {
                    QStyleOptionToolBar opt;
                    // Must come before the lines below, because initFrom writes the widget's own
                    // rectangle and state into the option.
                    opt.initFrom(bar);
                    opt.rect = QRect(QPoint(1, 2), size);
                    opt.toolBarArea = area;
                    opt.positionOfLine = place;
                    // The orientation has to agree with the area. For the left and right areas
                    // nothing is added, State_None being zero.
                    opt.state |= area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea ? QStyle::State_Horizontal
                                                                                           : QStyle::State_None;
                    EXPECT_EQ(draw(tiled, opt, clipped), draw(*plain, opt, clipped))
                        << size.width() << "x" << size.height() << " area " << area << " place " << place
                        << (clipped ? " clipped" : "");
                }
            }
        }
    }
}

/*
 * Compares a TDeferredIconStyle wrapped around fusion with a plain fusion style, asking both for
 * the same icons and requiring equal pixels. The second test installs the style on the application
 * through UseDeferredIconStyle, checks that a repeated call changes nothing, and looks at the icon
 * a real menu bar ends up with. That test changes the application's style for the rest of the
 * process.
 */
#include "editor/platform/DeferredIconStyle.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace zev::editor;

namespace {

// Goes through QIcon::paint rather than pixmap(), so the comparison also covers where the icon
// lands inside the rectangle. Pixels outside the icon stay transparent.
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
TEST(DeferredIconStyle, ExtensionIconsAreTheBaseStylesOwn)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    TDeferredIconStyle deferred(QStyleFactory::create(QStringLiteral("fusion")));
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QStyleOptionToolButton toolButton; // not a plain option: passed on at once
    // The dialog button stands for icons other than the two extension arrows. The right-to-left
    // option checks that the direction is still respected when the icon is drawn later.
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
                // The size here is logical: side 16 at a ratio of 2.0 may fill up to 32 device
                // pixels.
                EXPECT_EQ(got.pixmap(size, 2.0, mode).toImage(), want.pixmap(size, 2.0, mode).toImage()) << side;
            }
            for (const QRect& rect : {QRect(0, 0, 16, 16), QRect(3, 5, 33, 20), QRect(0, 0, 40, 40)})
                EXPECT_EQ(Painted(got, rect, mode), Painted(want, rect, mode));
        }
    }
}

TEST(DeferredIconStyle, TheApplicationKeepsItsStyleOnceOver)
{
    // The editor's window may have put it in place already.
    const QStyle* before = QApplication::style();
    // The name is copied before the call, because QApplication may delete a style that is
    // replaced. If the wrapper is already in place, the style underneath it is the one to compare
    // with.
    const auto* already = qobject_cast<const TDeferredIconStyle*>(before);
    const QString name = already ? already->baseStyle()->name() : before->name();
    UseDeferredIconStyle();
    auto* style = qobject_cast<TDeferredIconStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), name);
    UseDeferredIconStyle();
    // The same pointer shows that a second call does not wrap the wrapper again.
    EXPECT_EQ(QApplication::style(), style);

    // A menu bar made under it still has its extension icon when the bar grows too narrow.
    QMenuBar bar;
    for (const char* title : {"&File", "&Resources", "&Tools", "&Window", "&Help"})
        bar.addMenu(QString::fromLatin1(title));
    // Five titles cannot fit in 40 pixels, so QMenuBar has to bring up its extension button.
    // Showing the bar and processing events lets that layout happen before the button is looked
    // up.
    bar.resize(40, bar.sizeHint().height());
    bar.show();
    QApplication::processEvents();
    auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(extension, nullptr);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
    const QIcon want = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
    EXPECT_EQ(extension->icon().pixmap(16).toImage(), want.pixmap(16).toImage());
}

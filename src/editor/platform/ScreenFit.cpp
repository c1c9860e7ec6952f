/*
 * Keeps windows usable on small screens by putting their contents in a scroll area with the
 * buttons beside it, and by bounding their size to the screen. ScrollingBody builds that frame and
 * names its parts; WholeMinimumSize finds them again by those names, so the two must agree. The
 * body has to be given its layout before it is measured. An optional size limit, shared by the
 * whole program, makes the screen count as smaller than it is.
 */
#include "editor/platform/ScreenFit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <QVBoxLayout>
#include <QWidget>

namespace zev::editor {

namespace {
// Room for the title bar and borders a window manager adds.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 40;
// Empty until set, and an empty size means no limit.
QSize Limit;
} // namespace

void SetScreenSizeLimit(QSize limit) { Limit = limit; }

// The window must not have a layout yet. The caller fills the returned body with a layout of its
// own; `buttons` may be null, and otherwise passes to the column widget.
QWidget* ScrollingBody(QWidget& window, QLayout* buttons, ButtonSide side)
{
    auto* frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    frame->addLayout(row);
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QStringLiteral("bodyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body grows with the view, and scroll bars appear only when the view is smaller than the
    // body's minimum.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("body"));
    scroll->setWidget(body);
    row->addWidget(scroll, 1);
    if (buttons) {
        auto* column = new QWidget(&window);
        column->setObjectName(QStringLiteral("buttonColumn"));
        column->setLayout(buttons);
        // A fixed width leaves all spare width to the scroll area, and the buttons stay in sight
        // while the body scrolls.
        column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The body's own margin stands between the two.
        const QStyle* style = column->style();
        buttons->setContentsMargins(side == ButtonSide::Right ? 0 : style->pixelMetric(QStyle::PM_LayoutLeftMargin),
                                    style->pixelMetric(QStyle::PM_LayoutTopMargin),
                                    side == ButtonSide::Left ? 0 : style->pixelMetric(QStyle::PM_LayoutRightMargin),
                                    style->pixelMetric(QStyle::PM_LayoutBottomMargin));
        if (side == ButtonSide::Right)
            row->addWidget(column);
        else
            row->insertWidget(0, column);
    }
    return body;
}

QLayout* BodyFrameLayout(QWidget& window) { return window.layout(); }

// The size at which nothing needs scrolling. The window's own layout cannot tell, since a scroll
// area may be smaller than its contents. A body of 400x300 beside a column of 90x350 gives
// 490x350; a menu bar 22 high makes it 490x372.
QSize WholeMinimumSize(const QWidget& window)
{
    QSize size;
    if (const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("bodyScroll"));
        scroll && scroll->widget() && scroll->widget()->layout()) {
        scroll->widget()->layout()->activate();
        size = scroll->widget()->layout()->totalMinimumSize();
    }
    if (const auto* column = window.findChild<QWidget*>(QStringLiteral("buttonColumn"))) {
        const QSize least = column->layout()->totalMinimumSize().expandedTo(column->sizeHint());
        size = QSize(size.width() + least.width(), std::max(size.height(), least.height()));
    }
    if (const QLayout* frame = window.layout(); frame && frame->menuBar())
        size.rheight() += frame->menuBar()->sizeHint().height();
    return size;
}

namespace {
const QScreen* ScreenOf(const QWidget& window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}
QSize WithinLimit(QSize size) { return Limit.isEmpty() ? size : size.boundedTo(Limit); }
} // namespace

QSize AvailableScreenSize(const QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    // 800x600 stands in when there is no screen at all.
    return WithinLimit(screen ? screen->availableGeometry().size() : QSize(800, 600));
}

QSize ScreenSize(const QWidget& window)
{
    const QScreen* screen = ScreenOf(window);
    return WithinLimit(screen ? screen->geometry().size() : QSize(800, 600));
}

// The screen wins over `least`, and `least` over `wanted`. With 1280x720 available, the room is
// 1264x680; least 500x700 and wanted 400x900 then give a minimum and a size of 500x680.
void FitOnScreen(QWidget& window, QSize least, QSize wanted)
{
    const QSize room = AvailableScreenSize(window) - QSize(FrameWidth, FrameHeight);
    window.setMinimumSize(least.boundedTo(room));
    window.resize(wanted.expandedTo(least).boundedTo(room));
}

} // namespace zev::editor

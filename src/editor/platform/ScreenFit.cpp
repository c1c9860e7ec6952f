#include "editor/platform/ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace zev::editor {

namespace {
// Room for the title bar and borders a window manager adds.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 40;
QSize Limit;
} // namespace

void SetScreenSizeLimit(QSize limit) { Limit = limit; }

QWidget* ScrollingBody(QWidget& window)
{
    auto* frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QStringLiteral("bodyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("body"));
    scroll->setWidget(body);
    frame->addWidget(scroll);
    return body;
}

QLayout* BodyFrameLayout(QWidget& window) { return window.layout(); }

QSize AvailableScreenSize(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->availableGeometry().size() : QSize(800, 600);
    return Limit.isEmpty() ? size : size.boundedTo(Limit);
}

void FitOnScreen(QWidget& window, QSize least, QSize wanted)
{
    const QSize room = AvailableScreenSize(window) - QSize(FrameWidth, FrameHeight);
    window.setMinimumSize(least.boundedTo(room));
    window.resize(wanted.expandedTo(least).boundedTo(room));
}

} // namespace zev::editor

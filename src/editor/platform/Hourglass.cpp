/*
 * Ties the override cursor and a widget's update state to scopes; hourglasses nest, with Depth
 * counting them.
 */
#include "editor/platform/Hourglass.h"

#include <QGuiApplication>
#include <QWidget>

namespace zev::editor {

namespace {
int Depth = 0;
}

THourglass::THourglass()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++Depth;
}

THourglass::~THourglass()
{
    --Depth;
    QGuiApplication::restoreOverrideCursor();
}

bool THourglass::Shown() { return Depth > 0; }

// The earlier state is kept, so an inner guard leaves updates off for an outer one.
TUpdatesSuspended::TUpdatesSuspended(QWidget* widget) : Widget(widget), WasEnabled(widget->updatesEnabled())
{
    Widget->setUpdatesEnabled(false);
}

TUpdatesSuspended::~TUpdatesSuspended() { Widget->setUpdatesEnabled(WasEnabled); }

} // namespace zev::editor

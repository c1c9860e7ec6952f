/*
 * Holds the wait cursor, or a widget's update suspension, for the length of a scope and undoes it
 * in the destructor.
 */
#include "editor/platform/Hourglass.h"

#include <QGuiApplication>
#include <QWidget>

namespace zev::editor {

namespace {
// Counts nested scopes, as Qt stacks override cursors: leaving an inner one keeps the hourglass.
int Depth = 0;
}

Hourglass::Hourglass()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ++Depth;
}

Hourglass::~Hourglass()
{
    --Depth;
    QGuiApplication::restoreOverrideCursor();
}

bool Hourglass::Shown() { return Depth > 0; }

UpdatesSuspended::UpdatesSuspended(QWidget* widget) : Widget(widget), WasEnabled(widget->updatesEnabled())
{
    Widget->setUpdatesEnabled(false);
}

// Restores the earlier state, so an inner suspension does not end an outer one.
UpdatesSuspended::~UpdatesSuspended() { Widget->setUpdatesEnabled(WasEnabled); }

} // namespace zev::editor

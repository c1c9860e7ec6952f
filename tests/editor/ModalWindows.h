#pragma once
// Acting on modal windows from a test: the window of a type once it is in front, however many
// windows open and close before it (a dialog that opens another after it closes, a progress box
// shown inside a command).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zev::editor::test {

template <class T> void WhenInFront(std::function<void(T&)> act)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(*w);
        }
    });
    poll->start(0);
}

} // namespace zev::editor::test

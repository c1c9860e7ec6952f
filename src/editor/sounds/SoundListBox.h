#pragma once
// The Sound Manager's list: the managers' tab-stop list with the window's pop-up menu, and Space
// handed to the window (play or pause) instead of toggling the selection.
#include "editor/platform/TabStopList.h"

class QMenu;

namespace zev::editor {

class SoundListBox final : public TabStopList {
    Q_OBJECT
public:
    SoundListBox(QWidget* parent, QMenu* popup);

signals:
    void spacePressed();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMenu* Popup;
};

} // namespace zev::editor

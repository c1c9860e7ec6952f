#pragma once
// Windows on small screens: a window whose controls need more room than the screen has keeps them
// in a body that scrolls inside it, and it opens no larger than the screen's free area.
//
//   auto* layout = new QVBoxLayout(ScrollingBody(*this, buttons));   // in place of QVBoxLayout(this)
//   ...
//   FitOnScreen(*this, least.expandedTo(WholeMinimumSize(*this)), wanted);
//
// The window's command buttons (Done, Save, Replace ...) stand in a column of their own beside the
// body, outside what scrolls, so they are in sight however small the screen.
#include <QSize>

class QLayout;
class QWidget;

namespace zev::editor {

enum class ButtonSide { Left, Right };

// Makes `window` a frame around a scroll area and gives the widget inside it, for the window's
// own layout. `buttons`, when given, becomes the fixed column ("buttonColumn") on `side` of it.
// The window's menu bar goes on BodyFrameLayout(window).
QWidget* ScrollingBody(QWidget& window, QLayout* buttons = nullptr, ButtonSide side = ButtonSide::Right);
QLayout* BodyFrameLayout(QWidget& window);
// The size that shows the body of a ScrollingBody window without scroll bars, with its button
// column and menu bar.
QSize WholeMinimumSize(const QWidget& window);

// The free area of the screen `window` is on (the primary screen before it is shown).
QSize AvailableScreenSize(const QWidget& window);
// The whole of that screen.
QSize ScreenSize(const QWidget& window);
// A smaller screen than the one the program runs on, for trying the windows at 800 x 600 on any
// display; an empty size ends it.
void SetScreenSizeLimit(QSize limit);

// Sets the least size to `least` and the size to `wanted`, each cut to the screen's free area
// less the window frame, so every part of the window can be reached.
void FitOnScreen(QWidget& window, QSize least, QSize wanted);

} // namespace zev::editor

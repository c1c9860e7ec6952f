#pragma once
// Typing into a window as its user does: the window active, the keys sent one by one to whatever
// has the focus, so a handler that moves the focus or eats a key shows.
class QLineEdit;
class QString;
class QWidget;

namespace zev::editor::test {

// Activates `window`, focuses `field` and types `text` key by key; expects the focus still on the
// field and the whole text in it. A fatal failure when the window cannot be activated.
void TypeKeyByKey(QWidget& window, QLineEdit* field, const QString& text);

} // namespace zev::editor::test

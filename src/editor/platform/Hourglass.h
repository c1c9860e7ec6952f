#pragma once
// The hourglass while a long operation blocks the window; restored however the scope is left,
// so an error box after a failed command shows the normal cursor.
//
//   { THourglass wait; LoadMainHog(path); }
class QWidget;

namespace zev::editor {

class THourglass {
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

    // Whether some hourglass is shown now (for tests of the commands that must show it).
    static bool Shown();
};

// Window update suspension around a bulk change of a list or window.
class TUpdatesSuspended {
public:
    explicit TUpdatesSuspended(QWidget* widget);
    ~TUpdatesSuspended();
    TUpdatesSuspended(const TUpdatesSuspended&) = delete;
    TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

private:
    QWidget* Widget;
    bool WasEnabled;
};

} // namespace zev::editor

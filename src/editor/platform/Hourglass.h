#pragma once
// The hourglass while a long operation blocks the window; restored however the scope is left,
// so an error box after a failed command shows the normal cursor.
//
//   { Hourglass wait; LoadMainHog(path); }
class QWidget;

namespace zev::editor {

class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

    // Whether some hourglass is shown now (for tests of the commands that must show it).
    static bool Shown();
};

// Window update suspension around a bulk change of a list or window.
class UpdatesSuspended {
public:
    explicit UpdatesSuspended(QWidget* widget);
    ~UpdatesSuspended();
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    QWidget* Widget;
    bool WasEnabled;
};

} // namespace zev::editor

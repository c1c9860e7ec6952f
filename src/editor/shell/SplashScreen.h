#pragma once
// The picture shown while the editor starts: borderless, on top, centred, with the version.
#include <QWidget>

namespace zev::editor {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zev::editor

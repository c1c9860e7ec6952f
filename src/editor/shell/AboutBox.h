#pragma once
// Help > About: the program's name, icon and version.
#include <QDialog>

namespace zev::editor {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace zev::editor

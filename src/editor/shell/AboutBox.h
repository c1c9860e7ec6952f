#pragma once
// Help > About: the program's name, icon and version.
#include <QDialog>

namespace zev::editor {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

} // namespace zev::editor

#pragma once
// Tools > Options: the settings that change how files are written.
#include <QDialog>

class QCheckBox;

namespace zev::editor {

class TOptForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptForm(bool noPogCompression, QWidget* parent = nullptr);
    bool NoPogCompression() const;

private:
    QCheckBox* chkNoPogCompression = nullptr;
};

} // namespace zev::editor

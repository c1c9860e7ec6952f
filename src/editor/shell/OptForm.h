#pragma once
// Tools > Options: the settings that change how files are written.
#include <QDialog>

class QCheckBox;

namespace zev::editor {

class TOptForm : public QDialog {
    Q_OBJECT
public:
    TOptForm(bool noPogCompression, bool keepBackups, QWidget* parent = nullptr);
    bool NoPogCompression() const;
    bool KeepBackups() const;

private:
    QCheckBox* chkNoPogCompression = nullptr;
    QCheckBox* chkKeepBackups = nullptr;
};

} // namespace zev::editor

#pragma once
// Tools > Options: the settings that change how files are written.
#include <QDialog>

class QCheckBox;

namespace zev::editor {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(bool noPogCompression, bool keepBackups, QWidget* parent = nullptr);
    bool NoPogCompression() const;
    bool KeepBackups() const;

private:
    QCheckBox* noPogCompressionCheck = nullptr;
    QCheckBox* keepBackupsCheck = nullptr;
};

} // namespace zev::editor

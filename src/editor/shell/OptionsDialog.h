#pragma once
// Tools > Options: the settings that change how files are written.
#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace zev::editor {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(bool noPogCompression, bool keepBackups, QWidget* parent = nullptr);
    bool NoPogCompression() const;
    bool KeepBackups() const;
    // What each undo history may keep, in MB.
    void SetUndoMemory(int megabytes);
    int UndoMemory() const;

private:
    QCheckBox* noPogCompressionCheck = nullptr;
    QCheckBox* keepBackupsCheck = nullptr;
    QSpinBox* undoMemorySpin = nullptr;
};

} // namespace zev::editor

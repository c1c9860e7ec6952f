#pragma once
// Tools > Options: the settings that change how files are written.
#include <QDialog>

class QCheckBox;
class QComboBox;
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
    // The palette page: the main HOG's .256 entries to choose from, and the choice in use (an
    // entry's name or a .256 file's path; both empty: the palette the game takes).
    void SetPalettes(const QStringList& hogEntries, const QString& chosenEntry, const QString& chosenFile);
    QString ChosenPaletteEntry() const;
    QString ChosenPaletteFile() const;

private:
    QCheckBox* noPogCompressionCheck = nullptr;
    QCheckBox* keepBackupsCheck = nullptr;
    QSpinBox* undoMemorySpin = nullptr;
    QComboBox* paletteCombo = nullptr;

    void BrowsePalette();
    void AddPaletteFile(const QString& path);
};

} // namespace zev::editor

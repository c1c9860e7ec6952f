#pragma once
// "Save selected resources": the directory into which a manager saves several resources at once,
// each under its own name. Shown through Prompts().ChooseSaveDir, which answers ChosenDir().
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace zev::editor {

class SaveResourcesDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveResourcesDialog(const QString& saveDir, QWidget* parent = nullptr);

    // The directory shown in saveDirLabel: the one the list has selected.
    QString ChosenDir() const;
    // Moves the list (and the drive box) to `dir`.
    void SelectDir(const QString& dir);

private:
    void DriveChanged(int index);
    QFileSystemModel* Model = nullptr;
    QTreeView* saveDirList = nullptr;
    QComboBox* saveDriveList = nullptr;
    QLabel* saveDirLabel = nullptr;
    QString Chosen;
};

} // namespace zev::editor

#pragma once
// Mission details of a HOG document: the mission's name and type, the order in which its levels
// are played, and its secret levels with the level each is reached from. OK puts the edits into
// the mission (which is then changed, so closing the document offers to write the MSN file);
// Cancel leaves it as it was.
#include "core/hog/MissionFile.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zev::editor {

class MissionDetailsDialog : public QDialog {
    Q_OBJECT
public:
    explicit MissionDetailsDialog(MissionFile& mission, QWidget* parent = nullptr);

    // Moves the current level one place up or down.
    void MoveLevelUp();
    void MoveLevelDown();
    void AddSecretLevel();
    void RemoveSecretLevel();
    // Checks the secret levels and stores everything in the mission; false (with a message) when
    // a secret level has no file name.
    bool Apply();

    void accept() override;

private:
    void MoveLevel(int by);
    void AddSecretRow(const QString& file, int base);
    void EnableButtons();

    MissionFile& Mission;
    QLineEdit* nameEdit = nullptr;
    QComboBox* typeCombo = nullptr;
    QListWidget* levelList = nullptr;
    QPushButton* upButton = nullptr;
    QPushButton* downButton = nullptr;
    QTableWidget* secretTable = nullptr;
    QPushButton* addSecretButton = nullptr;
    QPushButton* removeSecretButton = nullptr;
};

} // namespace zev::editor

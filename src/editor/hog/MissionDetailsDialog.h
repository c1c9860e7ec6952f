#pragma once
// Mission details of a HOG document: the mission's name and type, the order in which its levels
// are played, and its secret levels with the level each is reached from. OK puts the edits into
// the mission (which is then changed, so closing the document offers to write the MSN file);
// Cancel leaves it as it was.
#include "core/hog/HogArchive.h"
#include "core/hog/MissionFile.h"

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zev::editor {

// What the mission's HOG carries for the source ports (its own sound pair, its song lists), shown
// read-only, with the commands that change it; each is given the dialog as the parent of its boxes.
struct MissionPackageItems {
    const HogArchive* Archive = nullptr; // nullptr: no such part
    std::string ArchivePath;             // where entries not held in memory are read
    std::function<void(QWidget*)> UseSounds;
    std::function<void(QWidget*)> MakeMusicPack;
    std::function<void(QWidget*)> ExportAddon;
};

// The summary's lines: whether the HOG carries descent2.s11 and descent2.s22, and its song lists
// with the number of songs each names.
QString MissionPackageSummary(const HogArchive& archive, const std::string& archivePath);

class MissionDetailsDialog : public QDialog {
    Q_OBJECT
public:
    explicit MissionDetailsDialog(MissionFile& mission, QWidget* parent = nullptr, MissionPackageItems package = {});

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

    void ShowPackage();

    MissionFile& Mission;
    MissionPackageItems Package;
    QLabel* packageSummary = nullptr;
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

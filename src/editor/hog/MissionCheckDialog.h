#pragma once
// Check mission: the findings of the mission check of a HOG document, one a row (how bad, where,
// the rule), gathered on a worker thread while a bar shows the levels done; the window stays
// responsive and Stop ends the check after the level in hand. Double-clicking a finding hands it
// to the owner, which shows its entry.
#include "core/hog/HogArchive.h"
#include "core/mission/MissionCheck.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zev::editor {

class MissionCheckDialog : public QDialog {
    Q_OBJECT
public:
    // `archive` must not change while the dialog lives (it is modal to its document).
    MissionCheckDialog(MissionCheckInput input, std::string missionText, const HogArchive& archive,
                       std::function<void(const MissionFinding&)> openFinding, QWidget* parent = nullptr);
    ~MissionCheckDialog() override;

    // Starts the check (once; showing the dialog does it).
    void Start();
    bool Finished() const { return Done; }
    const MissionFindings& Findings() const { return Results; }
    // What a double click on row `row` does.
    void OpenFinding(int row);
    // Asks the check to stop after the level in hand.
    void StopCheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowProgress(std::size_t done, std::size_t total);
    void ShowFindings(MissionFindings findings, QString failure);

    MissionCheckInput Input;
    std::string Text;
    const HogArchive& Archive;
    std::function<void(const MissionFinding&)> Open;
    MissionFindings Results;
    std::thread Worker;
    std::atomic<bool> StopWanted{false};
    bool Started = false;
    bool Done = false;

    QProgressBar* checkProgress = nullptr;
    QLabel* summaryLabel = nullptr;
    QTreeWidget* findingList = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* closeButton = nullptr;
};

} // namespace zev::editor

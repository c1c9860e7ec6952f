/*
 * Runs the mission check on a worker thread and lists its findings when it ends. Showing the
 * dialog starts the thread; the worker changes no widget itself but queues its progress and its
 * result to the dialog's thread, where ShowProgress and ShowFindings run. In the other direction
 * StopWanted is read at each progress report and ends the check. The worker uses Input, Text and
 * Archive without a lock, so they must stay unchanged until it is joined, in ShowFindings or in
 * the destructor.
 */
#include "editor/hog/MissionCheckDialog.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "editor/platform/Buttons.h"
#include "editor/platform/Help.h"
#include "editor/platform/ScreenFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

// The order must match the header labels set in the constructor.
enum Column { ColSeverity, ColWhere, ColRule };

QString Where(const MissionFinding& f)
{
    QString s = QString::fromStdString(FileNamePart(f.File));
    if (!f.Entry.empty())
        s += QLatin1Char(':') + QString::fromStdString(f.Entry);
    if (f.Line > 0)
        s += QStringLiteral(" line %1").arg(f.Line);
    else if (f.Offset)
        s += QStringLiteral(" @%1").arg(static_cast<qulonglong>(*f.Offset));
    return s;
}

} // namespace

MissionCheckDialog::MissionCheckDialog(MissionCheckInput input, std::string missionText, const HogArchive& archive,
                                       std::function<void(const MissionFinding&)> openFinding, QWidget* parent)
    : QDialog(parent), Input(std::move(input)), Text(std::move(missionText)), Archive(archive),
      Open(std::move(openFinding))
{
    setObjectName(QStringLiteral("MissionCheckDialog"));
    SetHelpContext(this, HelpMissionCheck);
    setWindowTitle(QStringLiteral("Check mission - ") + QString::fromStdString(FileNamePart(Input.MissionPath)));
    checkProgress = new QProgressBar(this);
    checkProgress->setObjectName(QStringLiteral("checkProgress"));
    // An empty range makes Qt draw a busy bar until the first progress report brings a total.
    checkProgress->setRange(0, 0);
    summaryLabel = new QLabel(QStringLiteral("Checking the mission as the game loads it..."), this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    findingList = new QTreeWidget(this);
    findingList->setObjectName(QStringLiteral("findingList"));
    findingList->setRootIsDecorated(false);
    findingList->setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("Where"), QStringLiteral("What the game does")});
    findingList->header()->setStretchLastSection(true);
    findingList->setWordWrap(true);
    connect(findingList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenFinding(findingList->indexOfTopLevelItem(item)); });
    stopButton = MakeButton(this, "stopButton", QStringLiteral("&Stop"));
    connect(stopButton, &QPushButton::clicked, this, [this] { StopCheck(); });
    closeButton = MakeButton(this, "closeButton", QStringLiteral("&Close"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(checkProgress, 1);
    buttons->addWidget(stopButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(findingList, 1);
    layout->addLayout(buttons);
    FitOnScreen(*this, layout->totalMinimumSize(), QSize(760, 420));
}

MissionCheckDialog::~MissionCheckDialog()
{
    // The worker uses this object's members, so it must end before they go; destroying a joinable
    // std::thread would also terminate the program. Closing early therefore waits until the check
    // next asks whether to go on.
    StopWanted = true;
    if (Worker.joinable())
        Worker.join();
}

void MissionCheckDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Start();
}

void MissionCheckDialog::Start()
{
    // A dialog can be shown more than once, and assigning a new thread over a joinable one would
    // terminate the program.
    if (Started)
        return;
    Started = true;
    Worker = std::thread([this] {
        MissionFindings findings;
        QString failure;
        try {
            findings = CheckMissionText(Input, Text, Archive, [this](std::size_t done, std::size_t total) {
                QMetaObject::invokeMethod(this, [this, done, total] { ShowProgress(done, total); }, Qt::QueuedConnection);
                return !StopWanted.load();
            });
        } catch (const std::exception& e) {
            // An exception leaving the thread function would terminate the program, so its text
            // travels with the result, and the findings stay empty.
            failure = QString::fromStdString(e.what());
        }
        // Posted after the last progress report, so it is also handled after it; the lambda is
        // mutable so that the findings can be moved on instead of copied.
        QMetaObject::invokeMethod(
            this, [this, findings = std::move(findings), failure]() mutable { ShowFindings(std::move(findings), failure); },
            Qt::QueuedConnection);
    });
}

void MissionCheckDialog::StopCheck()
{
    StopWanted = true;
    stopButton->setEnabled(false);
}

void MissionCheckDialog::ShowProgress(std::size_t done, std::size_t total)
{
    checkProgress->setRange(0, static_cast<int>(total));
    checkProgress->setValue(static_cast<int>(done));
}

void MissionCheckDialog::ShowFindings(MissionFindings findings, QString failure)
{
    if (Worker.joinable())
        Worker.join();
    Done = true;
    Results = std::move(findings);
    stopButton->setEnabled(false);
    // Fills the bar whether the check ended, failed or was stopped.
    checkProgress->setRange(0, 1);
    checkProgress->setValue(1);
    for (const auto& f : Results) {
        auto* item = new QTreeWidgetItem(findingList);
        item->setText(ColSeverity, QString::fromLatin1(SeverityWord(f.Severity)));
        item->setText(ColWhere, Where(f));
        item->setText(ColRule, QString::fromStdString(f.Rule));
        item->setToolTip(ColRule, item->text(ColRule));
    }
    findingList->resizeColumnToContents(ColSeverity);
    findingList->resizeColumnToContents(ColWhere);
    if (!failure.isEmpty()) {
        summaryLabel->setText(QStringLiteral("The check could not finish: ") + failure);
        return;
    }
    QString summary = QString::fromStdString(FindingSummary(CountFindings(Results)));
    // Tested before the empty case, so that a stopped check with nothing found so far is not
    // reported as a mission without findings.
    if (StopWanted)
        summary += QStringLiteral(" (stopped before the end)");
    else if (Results.empty())
        summary = QStringLiteral("No findings: the game loads this mission as it is.");
    summaryLabel->setText(summary);
}

void MissionCheckDialog::OpenFinding(int row)
{
    // The row serves as index into Results, which holds because the rows are added in that order
    // and the list is not sorted. An item that is not found gives -1 and is ignored here.
    if (row < 0 || static_cast<std::size_t>(row) >= Results.size() || !Open)
        return;
    Open(Results[static_cast<std::size_t>(row)]);
}

} // namespace zev::editor

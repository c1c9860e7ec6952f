/*
 * Runs the comparison once, in the constructor's initialiser list, and builds the whole window
 * from that one result: a summary line, a list with a row per change, and a sheet of pictures
 * beside it. The rows are not refreshed afterwards, so a HOG saved again needs a new dialog. An
 * exception from the comparison leaves the constructor before any of the widgets exists.
 */
#include "editor/hog/MissionChangesDialog.h"

#include "core/base/Paths.h"
#include "core/images/ImageKit.h"
#include "editor/hog/PictureImage.h"
#include "editor/platform/Buttons.h"
#include "editor/platform/PictureView.h"
#include "editor/platform/ScreenFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

QString Size(unsigned w, unsigned h) { return QStringLiteral("%1x%2").arg(w).arg(h); }

} // namespace

MissionChangesDialog::MissionChangesDialog(const MissionDiffInput& input, QWidget* parent)
    : QDialog(parent), Found(DiffMission(input))
{
    setObjectName(QStringLiteral("MissionChangesDialog"));
    setWindowTitle(QStringLiteral("What this mission changes - ") + QString::fromStdString(FileNamePart(input.MissionHog)));
    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    // The file name is filled in last, so a percent sign and digit inside it cannot be taken for a
    // place still to be filled.
    summaryLabel->setText(QStringLiteral("%1 bitmaps replaced, %2 other changes against %3")
                              .arg(Found.Bitmaps.size())
                              .arg(Found.Others.size())
                              .arg(input.StockHog.empty() ? QStringLiteral("no stock HOG")
                                                          : QString::fromStdString(FileNamePart(input.StockHog))));
    changeList = new QTreeWidget(this);
    changeList->setObjectName(QStringLiteral("changeList"));
    changeList->setRootIsDecorated(false);
    changeList->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Entry"), QStringLiteral("What")});
    for (const auto& b : Found.Bitmaps) {
        auto* item = new QTreeWidgetItem(changeList);
        item->setText(0, QStringLiteral("bitmap"));
        item->setText(1, QString::fromStdString(b.Pog));
        // An empty name means the bitmap has no old picture, so its old size is a dash: a row may
        // read "2700 (not in the PIG): - -> 64x64".
        const QString name = b.Name.empty() ? QStringLiteral("(not in the PIG)") : QString::fromStdString(b.Name);
        const QString old = b.Name.empty() ? QStringLiteral("-") : Size(b.OldWidth, b.OldHeight);
        item->setText(2, QStringLiteral("%1 %2: %3 -> %4").arg(b.Number).arg(name, old, Size(b.NewWidth, b.NewHeight)));
    }
    for (const auto& c : Found.Others) {
        auto* item = new QTreeWidgetItem(changeList);
        item->setText(0, QString::fromStdString(c.Kind));
        item->setText(1, QString::fromStdString(c.Entry));
        item->setText(2, QString::fromStdString(c.What));
    }
    // Done after the rows are in, since the widths come from their texts; the last column takes
    // the width left over.
    for (int column = 0; column < 2; ++column)
        changeList->resizeColumnToContents(column);
    sheetView = new PictureView(this);
    sheetView->setObjectName(QStringLiteral("sheetView"));
    sheetView->SetZoom(PictureView::Fit);
    if (!Found.Bitmaps.empty()) {
        // The sheet is made only when a bitmap was replaced, and a sheet of zero width leaves the
        // view without an image.
        const Dib sheet = MissionContactSheet(input, Found);
        if (sheet.Width() > 0)
            sheetView->SetImage(ImageOfPicture(PictureFromDib(sheet), nullptr, -1));
    }
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(changeList);
    split->addWidget(sheetView);
    // Extra width is shared 3 to 2, so of 100 more pixels the list gets about 60.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* closeButton = MakeButton(this, "closeButton", QStringLiteral("&Close"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    FitOnScreen(*this, layout->totalMinimumSize(), QSize(820, 440));
}

} // namespace zev::editor

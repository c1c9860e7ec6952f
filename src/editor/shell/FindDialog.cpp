/*
 * Runs the Find dialog: each change of the text fills the list anew, and accepting copies the
 * chosen match out for the caller. Search keeps the matches in `Results` and gives each row its
 * index there, which accept reads back, so the list and `Results` must be renewed together. The
 * constructor builds and connects the widgets, then calls Search itself so that list, count and
 * button agree from the start.
 */
#include "editor/shell/FindDialog.h"

#include "core/base/TextFunctions.h"
#include "editor/platform/Help.h"
#include "editor/platform/QtText.h"
#include "editor/platform/ScreenFit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zev::editor {

namespace {

QString KindText(ResourceKind kind)
{
    switch (kind) {
    case ResourceKind::Bitmap:
        return QStringLiteral("Image");
    case ResourceKind::Sound:
        return QStringLiteral("Sound");
    // Kinds other than bitmap and sound are shown as HOG entries.
    default:
        return QStringLiteral("HOG entry");
    }
}

} // namespace

FindDialog::FindDialog(std::vector<SearchPlace> places, QWidget* parent) : QDialog(parent), Places(std::move(places))
{
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Find"));
    SetHelpContext(this, HelpFind);

    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName(QStringLiteral("findEdit"));
    findEdit->setPlaceholderText(QStringLiteral("Part of a name or description"));
    findEdit->setClearButtonEnabled(true);
    findLabel->setBuddy(findEdit);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(findEdit, 1);

    resultList = new QTreeWidget(this);
    resultList->setObjectName(QStringLiteral("resultList"));
    resultList->setRootIsDecorated(false);
    resultList->setUniformRowHeights(true);
    resultList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Kind"),
                                 QStringLiteral("File")});
    resultList->header()->setStretchLastSection(false);
    // The description takes the spare width; Search fits the other three columns to their
    // contents.
    resultList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* resultLabel = new QLabel(QStringLiteral("&Results:"), this);
    resultLabel->setBuddy(resultList);
    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("countLabel"));

    auto* buttons = new QDialogButtonBox(this);
    goButton = buttons->addButton(QStringLiteral("&Go to"), QDialogButtonBox::AcceptRole);
    goButton->setObjectName(QStringLiteral("goButton"));
    goButton->setDefault(true);
    QPushButton* closeButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // accept is virtual, so this runs the override below, which refuses to close without a current
    // row.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(resultLabel);
    layout->addWidget(resultList, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(countLabel, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(findEdit, &QLineEdit::textChanged, this, [this] { Search(); });
    connect(resultList, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(resultList, &QTreeWidget::currentItemChanged, this,
            [this] { goButton->setEnabled(resultList->currentItem() != nullptr); });
    FitOnScreen(*this, QSize(360, 240), QSize(560, 380));
    Search();
}

void FindDialog::Search()
{
    // Replaces the matches that the rows on screen index; those rows go in the next line, before
    // they can be read again.
    Results = FindResources(Places, ToStd(findEdit->text()));
    resultList->clear();
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < Results.size(); ++i) {
        const FoundResource& f = Results[i];
        // f.Place is an index into Places, so Places must keep its order while there are results.
        auto* item = new QTreeWidgetItem({FromStd(f.Name), FromStd(f.Description), KindText(f.Kind),
                                          FromStd(Places[f.Place].Label)});
        // The row's link to its match: the third match carries 2, and accept takes Results[2].
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        items.push_back(item);
    }
    resultList->addTopLevelItems(items);
    for (int c : {0, 2, 3})
        resultList->resizeColumnToContents(c);
    // The first row is current at once, so Enter in the field accepts it without a trip to the
    // list.
    if (!items.isEmpty())
        resultList->setCurrentItem(items.front());
    goButton->setEnabled(!items.isEmpty());
    // No count while the field is blank, spaces included, although the search itself gets the text
    // untrimmed.
    countLabel->setText(findEdit->text().trimmed().isEmpty()
                            ? QString()
                            : Results.empty() ? QStringLiteral("Nothing found")
                                              : FromStd(CountText(Results.size(), "resource", "resources")) +
                                                    QStringLiteral(" found"));
}

void FindDialog::accept()
{
    const QTreeWidgetItem* item = resultList->currentItem();
    // The dialog stays open when there is no current row, so Enter on an empty list does nothing.
    if (!item)
        return;
    // A copy, so Chosen does not depend on what happens to `Results` later.
    Picked = Results[static_cast<std::size_t>(item->data(0, Qt::UserRole).toULongLong())];
    QDialog::accept();
}

} // namespace zev::editor

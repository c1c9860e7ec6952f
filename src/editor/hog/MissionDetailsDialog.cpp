#include "editor/hog/MissionDetailsDialog.h"

#include "editor/platform/Buttons.h"
#include "editor/platform/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zev::editor {

namespace {

enum SecretColumn { ColFile, ColBase };

// A secret level line as the game reads it: the level's file, a comma, and the number of the
// level whose secret exit leads there ("secret1.rdl,3").
const QRegularExpression SecretLine(QStringLiteral(R"(^\s*([^,\s]+)\s*,\s*(\d+)\s*$)"));

} // namespace

MissionDetailsDialog::MissionDetailsDialog(MissionFile& mission, QWidget* parent) : QDialog(parent), Mission(mission)
{
    setObjectName(QStringLiteral("MissionDetailsDialog"));
    setWindowTitle(QStringLiteral("Mission details"));

    edtName = new QLineEdit(QString::fromStdString(Mission.MissionName));
    edtName->setObjectName(QStringLiteral("edtName"));
    cmbType = new QComboBox;
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->addItems({QStringLiteral("normal"), QStringLiteral("anarchy")});
    const QString type = QString::fromStdString(Mission.MissionType);
    if (cmbType->findText(type) < 0)
        cmbType->addItem(type); // a type this editor does not know stays as it is
    cmbType->setCurrentText(type);

    lstLevels = new QListWidget;
    lstLevels->setObjectName(QStringLiteral("lstLevels"));
    for (const std::string& level : Mission.Levels)
        lstLevels->addItem(QString::fromStdString(level));
    btnUp = new QPushButton(QStringLiteral("Move &up"));
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnDown = new QPushButton(QStringLiteral("Move &down"));
    btnDown->setObjectName(QStringLiteral("btnDown"));
    connect(btnUp, &QPushButton::clicked, this, &MissionDetailsDialog::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &MissionDetailsDialog::btnDownClick);
    connect(lstLevels, &QListWidget::currentRowChanged, this, &MissionDetailsDialog::EnableButtons);

    tblSecrets = new QTableWidget(0, 2);
    tblSecrets->setObjectName(QStringLiteral("tblSecrets"));
    tblSecrets->setHorizontalHeaderLabels({QStringLiteral("Secret level file"), QStringLiteral("Reached from level")});
    tblSecrets->horizontalHeader()->setSectionResizeMode(ColFile, QHeaderView::Stretch);
    tblSecrets->horizontalHeader()->setSectionResizeMode(ColBase, QHeaderView::ResizeToContents);
    tblSecrets->verticalHeader()->hide();
    tblSecrets->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblSecrets->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lines that are no secret level line (anything else the file held there) are kept as read.
    for (const std::string& line : Mission.SecretLines) {
        const QRegularExpressionMatch m = SecretLine.match(QString::fromStdString(line));
        if (m.hasMatch())
            AddSecretRow(m.captured(1), m.captured(2).toInt());
    }
    // Both columns in view with their captions, at any font size.
    QHeaderView* secretsHeader = tblSecrets->horizontalHeader();
    int secretsWidth = 2 * tblSecrets->frameWidth() + tblSecrets->verticalScrollBar()->sizeHint().width();
    for (int c : {ColFile, ColBase})
        secretsWidth += secretsHeader->sectionSizeHint(c);
    tblSecrets->setMinimumWidth(secretsWidth);
    btnAddSecret = new QPushButton(QStringLiteral("Add &secret level"));
    btnAddSecret->setObjectName(QStringLiteral("btnAddSecret"));
    btnRemoveSecret = new QPushButton(QStringLiteral("&Remove secret level"));
    btnRemoveSecret->setObjectName(QStringLiteral("btnRemoveSecret"));
    connect(btnAddSecret, &QPushButton::clicked, this, &MissionDetailsDialog::btnAddSecretClick);
    connect(btnRemoveSecret, &QPushButton::clicked, this, &MissionDetailsDialog::btnRemoveSecretClick);
    connect(tblSecrets, &QTableWidget::currentCellChanged, this, &MissionDetailsDialog::EnableButtons);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mission &name:"), edtName);
    form->addRow(QStringLiteral("Mission &type:"), cmbType);
    static_cast<QLabel*>(form->labelForField(edtName))->setBuddy(edtName);

    auto* levels = new QGridLayout;
    auto* levelsLabel = new QLabel(QStringLiteral("&Levels, in the order they are played:"));
    levelsLabel->setBuddy(lstLevels);
    levels->addWidget(levelsLabel, 0, 0, 1, 2);
    levels->addWidget(lstLevels, 1, 0, 3, 1);
    levels->addWidget(btnUp, 1, 1);
    levels->addWidget(btnDown, 2, 1);
    levels->setRowStretch(3, 1);
    auto* secretsLabel = new QLabel(QStringLiteral("S&ecret levels:"));
    secretsLabel->setBuddy(tblSecrets);
    levels->addWidget(secretsLabel, 4, 0, 1, 2);
    levels->addWidget(tblSecrets, 5, 0, 3, 1);
    levels->addWidget(btnAddSecret, 5, 1);
    levels->addWidget(btnRemoveSecret, 6, 1);
    levels->setRowStretch(7, 1);

    auto* buttons = MakeOkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(levels, 1);
    layout->addWidget(buttons);
    setMinimumSize(420, 380);
    resize(minimumSizeHint().expandedTo(QSize(420, 380)));
    if (lstLevels->count() > 0)
        lstLevels->setCurrentRow(0);
    EnableButtons();
}

void MissionDetailsDialog::AddSecretRow(const QString& file, int base)
{
    const int row = tblSecrets->rowCount();
    tblSecrets->insertRow(row);
    tblSecrets->setItem(row, ColFile, new QTableWidgetItem(file));
    auto* spin = new QSpinBox;
    spin->setObjectName(QStringLiteral("spinBase%1").arg(row));
    spin->setRange(1, std::max(1, std::max(lstLevels->count(), base)));
    spin->setValue(std::max(1, base));
    tblSecrets->setCellWidget(row, ColBase, spin);
}

void MissionDetailsDialog::EnableButtons()
{
    const int row = lstLevels->currentRow();
    btnUp->setEnabled(row > 0);
    btnDown->setEnabled(row >= 0 && row + 1 < lstLevels->count());
    btnAddSecret->setEnabled(lstLevels->count() > 0);
    btnRemoveSecret->setEnabled(tblSecrets->currentRow() >= 0);
}

void MissionDetailsDialog::MoveLevel(int by)
{
    const int row = lstLevels->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= lstLevels->count())
        return;
    QListWidgetItem* item = lstLevels->takeItem(row);
    lstLevels->insertItem(to, item);
    lstLevels->setCurrentRow(to);
    EnableButtons();
}

void MissionDetailsDialog::btnUpClick() { MoveLevel(-1); }

void MissionDetailsDialog::btnDownClick() { MoveLevel(1); }

void MissionDetailsDialog::btnAddSecretClick()
{
    AddSecretRow(QString(), std::max(1, lstLevels->currentRow() + 1));
    const int row = tblSecrets->rowCount() - 1;
    tblSecrets->setCurrentCell(row, ColFile);
    tblSecrets->editItem(tblSecrets->item(row, ColFile));
    EnableButtons();
}

void MissionDetailsDialog::btnRemoveSecretClick()
{
    const int row = tblSecrets->currentRow();
    if (row < 0)
        return;
    tblSecrets->removeRow(row);
    EnableButtons();
}

bool MissionDetailsDialog::Apply()
{
    std::vector<std::string> secrets;
    for (int row = 0; row < tblSecrets->rowCount(); ++row) {
        const QString file = tblSecrets->item(row, ColFile) ? tblSecrets->item(row, ColFile)->text().trimmed()
                                                            : QString();
        if (file.isEmpty() || file.contains(QLatin1Char(',')) || file.contains(QLatin1Char(';'))) {
            Prompts().Error(QStringLiteral("Secret level %1 needs a file name (without \",\" or \";\").").arg(row + 1));
            return false;
        }
        const int base = static_cast<QSpinBox*>(tblSecrets->cellWidget(row, ColBase))->value();
        secrets.push_back(file.toStdString() + "," + std::to_string(base));
    }
    // Lines in the secret part that are no secret level stay behind the secret levels.
    bool others = false;
    for (const std::string& line : Mission.SecretLines)
        if (!SecretLine.match(QString::fromStdString(line)).hasMatch()) {
            secrets.push_back(line);
            others = true;
        }

    std::vector<std::string> levels;
    for (int i = 0; i < lstLevels->count(); ++i)
        levels.push_back(lstLevels->item(i)->text().toStdString());

    const std::string name = edtName->text().trimmed().toStdString();
    const std::string type = cmbType->currentText().trimmed().toStdString();
    const auto numSecrets = tblSecrets->rowCount() > 0 || !others ? static_cast<std::int16_t>(tblSecrets->rowCount())
                                                                  : Mission.NumSecrets;
    const bool changed = name != Mission.MissionName || type != Mission.MissionType || levels != Mission.Levels ||
                         secrets != Mission.SecretLines || numSecrets != Mission.NumSecrets;
    if (!changed)
        return true;
    Mission.MissionName = name;
    Mission.MissionType = type;
    Mission.Levels = std::move(levels);
    Mission.SecretLines = std::move(secrets);
    Mission.NumSecrets = numSecrets;
    Mission.MissionModified = true;
    return true;
}

void MissionDetailsDialog::accept()
{
    if (Apply())
        QDialog::accept();
}

} // namespace zev::editor

/*
 * Edits a mission's name, type, level order and secret levels in widgets and writes them back only
 * on OK. The constructor fills the widgets from the mission, the move, add and remove buttons
 * change the widgets alone, and Apply gathers them, compares them with the mission and marks it
 * modified if something differs. When an archive is supplied, a further box sums up its sounds and
 * music and offers the commands its owner passed in; these run at once, independent of OK and
 * Cancel.
 */
#include "editor/hog/MissionDetailsDialog.h"

#include "core/base/TextFunctions.h"
#include "core/hog/HogEditing.h"
#include "core/hog/MissionSounds.h"
#include "core/hog/SongListFile.h"
#include "editor/platform/Buttons.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

// The order must match the header labels of the secret table.
enum SecretColumn { ColFile, ColBase };

// A secret level line as the game reads it: the level's file, a comma, and the number of the
// level whose secret exit leads there ("secret1.rdl,3").
const QRegularExpression SecretLine(QStringLiteral(R"(^\s*([^,\s]+)\s*,\s*(\d+)\s*$)"));

} // namespace

// Gives three lines of text: one for the sounds, then one for each of the two song lists, whether
// present or not.
QString MissionPackageSummary(const HogArchive& archive, const std::string& archivePath)
{
    // The first entry whose name matches, ignoring case, or null if there is none.
    const auto entryNamed = [&](std::string_view name) -> const HogEntry* {
        for (const auto& e : archive.Entries)
            if (EqualsNoCase(e->Name, name))
                return e.get();
        return nullptr;
    };
    const bool has11 = entryNamed(MissionSound11Name) != nullptr, has22 = entryNamed(MissionSound22Name) != nullptr;
    QStringList lines;
    // The two sound files count as the mission's own only as a pair; with one of them the line
    // names the one that is there.
    if (has11 && has22)
        lines << QStringLiteral("Sounds: descent2.s11 and descent2.s22 (its own, read instead of the game's)");
    else if (has11 || has22)
        lines << QStringLiteral("Sounds: only %1 (the source ports need both)").arg(has11 ? QStringLiteral("descent2.s11") : QStringLiteral("descent2.s22"));
    else
        lines << QStringLiteral("Sounds: the game's");
    for (std::string_view name : {PortSongListName, StockSongListName}) {
        const HogEntry* list = entryNamed(name);
        const QString listName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        if (!list) {
            lines << QStringLiteral("%1: none").arg(listName);
            continue;
        }
        const Bytes text = HogEntryData(*list, archive.Songs, archivePath);
        // The view covers the bytes without copying them and carries their length, as the data
        // need not end in a zero. The songs are counted while the bytes are still alive.
        const auto songs = ParseSongList(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())).size();
        lines << QStringLiteral("%1: %2 %3").arg(listName).arg(songs).arg(songs == 1 ? QStringLiteral("song") : QStringLiteral("songs"));
    }
    return lines.join(QLatin1Char('\n'));
}

MissionDetailsDialog::MissionDetailsDialog(MissionFile& mission, QWidget* parent, MissionPackageItems package)
    : QDialog(parent), Mission(mission), Package(std::move(package))
{
    setObjectName(QStringLiteral("MissionDetailsDialog"));
    setWindowTitle(QStringLiteral("Mission details"));

    nameEdit = new QLineEdit(QString::fromStdString(Mission.MissionName));
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    typeCombo = new QComboBox;
    typeCombo->setObjectName(QStringLiteral("typeCombo"));
    typeCombo->addItems({QStringLiteral("normal"), QStringLiteral("anarchy")});
    const QString type = QString::fromStdString(Mission.MissionType);
    if (typeCombo->findText(type) < 0)
        typeCombo->addItem(type); // a type this editor does not know stays as it is
    // On a combo box that cannot be edited this selects only a text already in the list, hence the
    // addItem before it. The search above minds case, so "Normal" would become an entry of its
    // own.
    typeCombo->setCurrentText(type);

    levelList = new QListWidget;
    levelList->setObjectName(QStringLiteral("levelList"));
    for (const std::string& level : Mission.Levels)
        levelList->addItem(QString::fromStdString(level));
    upButton = new QPushButton(QStringLiteral("Move &up"));
    upButton->setObjectName(QStringLiteral("upButton"));
    downButton = new QPushButton(QStringLiteral("Move &down"));
    downButton->setObjectName(QStringLiteral("downButton"));
    connect(upButton, &QPushButton::clicked, this, &MissionDetailsDialog::MoveLevelUp);
    connect(downButton, &QPushButton::clicked, this, &MissionDetailsDialog::MoveLevelDown);
    // EnableButtons touches the secret level buttons as well, so no level may be selected before
    // those are made further down.
    connect(levelList, &QListWidget::currentRowChanged, this, &MissionDetailsDialog::EnableButtons);

    secretTable = new QTableWidget(0, 2);
    secretTable->setObjectName(QStringLiteral("secretTable"));
    secretTable->setHorizontalHeaderLabels({QStringLiteral("Secret level file"), QStringLiteral("Reached from level")});
    secretTable->horizontalHeader()->setSectionResizeMode(ColFile, QHeaderView::Stretch);
    secretTable->horizontalHeader()->setSectionResizeMode(ColBase, QHeaderView::ResizeToContents);
    secretTable->verticalHeader()->hide();
    secretTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    secretTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lines that are no secret level line (anything else the file held there) are kept as read.
    for (const std::string& line : Mission.SecretLines) {
        // The level list must be filled by now, because AddSecretRow takes the limit of the level
        // number from its count.
        const QRegularExpressionMatch m = SecretLine.match(QString::fromStdString(line));
        if (m.hasMatch())
            AddSecretRow(m.captured(1), m.captured(2).toInt());
    }
    // Both columns in view with their captions, at any font size.
    QHeaderView* secretsHeader = secretTable->horizontalHeader();
    // Starts with what the table needs besides its columns: the frame on both sides and room for a
    // vertical scroll bar.
    int secretsWidth = 2 * secretTable->frameWidth() + secretTable->verticalScrollBar()->sizeHint().width();
    for (int c : {ColFile, ColBase})
        secretsWidth += secretsHeader->sectionSizeHint(c);
    secretTable->setMinimumWidth(secretsWidth);
    addSecretButton = new QPushButton(QStringLiteral("Add &secret level"));
    addSecretButton->setObjectName(QStringLiteral("addSecretButton"));
    removeSecretButton = new QPushButton(QStringLiteral("&Remove secret level"));
    removeSecretButton->setObjectName(QStringLiteral("removeSecretButton"));
    connect(addSecretButton, &QPushButton::clicked, this, &MissionDetailsDialog::AddSecretLevel);
    connect(removeSecretButton, &QPushButton::clicked, this, &MissionDetailsDialog::RemoveSecretLevel);
    connect(secretTable, &QTableWidget::currentCellChanged, this, &MissionDetailsDialog::EnableButtons);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mission &name:"), nameEdit);
    form->addRow(QStringLiteral("Mission &type:"), typeCombo);
    static_cast<QLabel*>(form->labelForField(nameEdit))->setBuddy(nameEdit);

    auto* levels = new QGridLayout;
    auto* levelsLabel = new QLabel(QStringLiteral("&Levels, in the order they are played:"));
    levelsLabel->setBuddy(levelList);
    levels->addWidget(levelsLabel, 0, 0, 1, 2);
    levels->addWidget(levelList, 1, 0, 3, 1);
    levels->addWidget(upButton, 1, 1);
    levels->addWidget(downButton, 2, 1);
    levels->setRowStretch(3, 1);
    auto* secretsLabel = new QLabel(QStringLiteral("S&ecret levels:"));
    secretsLabel->setBuddy(secretTable);
    levels->addWidget(secretsLabel, 4, 0, 1, 2);
    levels->addWidget(secretTable, 5, 0, 3, 1);
    levels->addWidget(addSecretButton, 5, 1);
    levels->addWidget(removeSecretButton, 6, 1);
    levels->setRowStretch(7, 1);

    auto* buttons = MakeOkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(levels, 1);
    // Without an archive the box is left out and packageSummary stays null, which ShowPackage
    // allows for.
    if (Package.Archive) {
        auto* packageBox = new QGroupBox(QStringLiteral("Sounds and music"), this);
        packageBox->setObjectName(QStringLiteral("packageBox"));
        packageSummary = new QLabel(packageBox);
        packageSummary->setObjectName(QStringLiteral("packageSummary"));
        packageSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* row = new QHBoxLayout;
        // Adds a button only for a command the owner supplied; an empty one leaves its button out.
        const auto add = [&](const char* name, const QString& text, const std::function<void(QWidget*)>& command) {
            if (!command)
                return;
            auto* b = new QPushButton(text, packageBox);
            b->setObjectName(QString::fromLatin1(name));
            // Keeps the button from becoming the dialog's default when it has the focus, so Enter
            // does not run its command that way.
            b->setAutoDefault(false);
            // The command is captured by copy because the handler outlives this constructor. The
            // summary is made again after each run, since a command may have changed the archive.
            connect(b, &QPushButton::clicked, this, [this, command] {
                RunGuarded([&] { command(this); });
                ShowPackage();
            });
            row->addWidget(b);
        };
        add("useSoundsButton", QStringLiteral("Sounds from a &patch..."), Package.UseSounds);
        add("musicPackButton", QStringLiteral("Make music pac&k..."), Package.MakeMusicPack);
        add("exportAddonButton", QStringLiteral("&Export as add-on..."), Package.ExportAddon);
        row->addStretch(1);
        auto* packageLayout = new QVBoxLayout(packageBox);
        packageLayout->addWidget(packageSummary);
        packageLayout->addLayout(row);
        layout->addWidget(packageBox);
        ShowPackage();
    }
    layout->addWidget(buttons);
    setMinimumSize(420, 380);
    resize(minimumSizeHint().expandedTo(QSize(420, 380)));
    // Selecting a row updates the buttons through currentRowChanged; with no levels that signal
    // does not come, so EnableButtons is also called directly.
    if (levelList->count() > 0)
        levelList->setCurrentRow(0);
    EnableButtons();
}

void MissionDetailsDialog::ShowPackage()
{
    if (packageSummary && Package.Archive)
        packageSummary->setText(MissionPackageSummary(*Package.Archive, Package.ArchivePath));
}

void MissionDetailsDialog::AddSecretRow(const QString& file, int base)
{
    const int row = secretTable->rowCount();
    secretTable->insertRow(row);
    secretTable->setItem(row, ColFile, new QTableWidgetItem(file));
    auto* spin = new QSpinBox;
    spin->setObjectName(QStringLiteral("baseSpin%1").arg(row));
    // The upper limit is the number of levels, or the stored number if that is larger, so that
    // opening the dialog does not cut it down: with 5 levels and a base of 9 the range is 1 to 9.
    // The inner 1 keeps the range valid when there are no levels.
    spin->setRange(1, std::max(1, std::max(levelList->count(), base)));
    spin->setValue(std::max(1, base));
    secretTable->setCellWidget(row, ColBase, spin);
}

void MissionDetailsDialog::EnableButtons()
{
    // With nothing selected the row is -1, which disables both move buttons. Of 3 levels, row 0
    // can only go down and row 2 only up.
    const int row = levelList->currentRow();
    upButton->setEnabled(row > 0);
    downButton->setEnabled(row >= 0 && row + 1 < levelList->count());
    addSecretButton->setEnabled(levelList->count() > 0);
    removeSecretButton->setEnabled(secretTable->currentRow() >= 0);
}

// Moves the selected level by one place up (-1) or down (1); a move past either end, or with
// nothing selected, does nothing.
void MissionDetailsDialog::MoveLevel(int by)
{
    const int row = levelList->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= levelList->count())
        return;
    QListWidgetItem* item = levelList->takeItem(row);
    // The target counts in the list without the taken item. Moving row 1 of A, B, C, D down takes
    // out B, leaving A, C, D, and inserting at 2 gives A, C, B, D.
    levelList->insertItem(to, item);
    // Taking the item out shifts the selection, so it is put back on the moved level and repeated
    // clicks keep moving the same one.
    levelList->setCurrentRow(to);
    EnableButtons();
}

void MissionDetailsDialog::MoveLevelUp() { MoveLevel(-1); }

void MissionDetailsDialog::MoveLevelDown() { MoveLevel(1); }

void MissionDetailsDialog::AddSecretLevel()
{
    // Offers the selected level as the base; rows count from 0 and levels from 1, so row 2 gives
    // level 3. With no selection the sum is 0 and is raised to 1.
    AddSecretRow(QString(), std::max(1, levelList->currentRow() + 1));
    const int row = secretTable->rowCount() - 1;
    secretTable->setCurrentCell(row, ColFile);
    // The new row has no file name yet, and Apply refuses an empty one, so typing starts there at
    // once.
    secretTable->editItem(secretTable->item(row, ColFile));
    EnableButtons();
}

void MissionDetailsDialog::RemoveSecretLevel()
{
    const int row = secretTable->currentRow();
    if (row < 0)
        return;
    secretTable->removeRow(row);
    EnableButtons();
}

// Gathers and checks everything before the first write, so a refused secret level leaves the
// mission as it was. False means that an error was shown; true also covers the case that nothing
// changed.
bool MissionDetailsDialog::Apply()
{
    std::vector<std::string> secrets;
    for (int row = 0; row < secretTable->rowCount(); ++row) {
        const QString file = secretTable->item(row, ColFile) ? secretTable->item(row, ColFile)->text().trimmed()
                                                            : QString();
        // The comma separates the file from the level number in the stored line, so it cannot be
        // part of the name.
        if (file.isEmpty() || file.contains(QLatin1Char(',')) || file.contains(QLatin1Char(';'))) {
            Prompts().Error(QStringLiteral("Secret level %1 needs a file name (without \",\" or \";\").").arg(row + 1));
            return false;
        }
        // The cast relies on AddSecretRow, which puts a spin box into this column for each row it
        // adds.
        const int base = static_cast<QSpinBox*>(secretTable->cellWidget(row, ColBase))->value();
        // Written in the form SecretLine reads, without spaces: "secret1.rdl" and 3 give
        // "secret1.rdl,3".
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
    for (int i = 0; i < levelList->count(); ++i)
        levels.push_back(levelList->item(i)->text().toStdString());

    const std::string name = nameEdit->text().trimmed().toStdString();
    const std::string type = typeCombo->currentText().trimmed().toStdString();
    // Counts the table rows, not the other lines: 2 rows and 1 other line give 2. With no rows but
    // other lines left, the number from the mission is kept; with neither it becomes 0.
    const auto numSecrets = secretTable->rowCount() > 0 || !others ? static_cast<std::int16_t>(secretTable->rowCount())
                                                                  : Mission.NumSecrets;
    // Compares with the mission as it stands, so OK without a change does not set MissionModified.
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
    // When Apply refuses, the dialog stays open with the input intact, so the user can correct it.
    if (Apply())
        QDialog::accept();
}

} // namespace zev::editor

#include "editor/platform/SaveResourcesDialog.h"

#include "editor/platform/Buttons.h"
#include "editor/platform/Help.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace zev::editor {

SaveResourcesDialog::SaveResourcesDialog(const QString& saveDir, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveResourcesDialog"));
    setWindowTitle(QStringLiteral("Save selected resources"));
    SetHelpContext(this, HelpSaveResources);

    auto* intro = new QLabel(QStringLiteral("Choose a directory for saving all selected resources."));
    auto* warning = new QLabel(
        QStringLiteral("Any existing resources in this directory will be overwritten by resources with identical names."));
    warning->setWordWrap(true);
    auto* selected = new QLabel(QStringLiteral("Selected directory:"));
    saveDirLabel = new QLabel;
    saveDirLabel->setObjectName(QStringLiteral("saveDirLabel"));
    saveDirLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Model = new QFileSystemModel(this);
    Model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    Model->setRootPath(QDir::rootPath());
    saveDirList = new QTreeView;
    saveDirList->setObjectName(QStringLiteral("saveDirList"));
    saveDirList->setModel(Model);
    saveDirList->setHeaderHidden(true);
    for (int c = 1; c < Model->columnCount(); ++c)
        saveDirList->hideColumn(c);
    // Whole folder names, scrolled sideways when long: an elided name cannot be told from its neighbours.
    saveDirList->header()->setStretchLastSection(false);
    saveDirList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* dirCaption = new QLabel(QStringLiteral("&Directory:"));
    dirCaption->setBuddy(saveDirList);

    saveDriveList = new QComboBox;
    saveDriveList->setObjectName(QStringLiteral("saveDriveList"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            saveDriveList->addItem(volume.rootPath());
    }
    // A long mount point must not squeeze the folder list.
    saveDriveList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    saveDriveList->setMinimumContentsLength(8);
    auto* driveCaption = new QLabel(QStringLiteral("Dri&ve:"));
    driveCaption->setBuddy(saveDriveList);

    auto* buttons = MakeOkCancel(this, QStringLiteral("&OK"), QStringLiteral("&Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(dirCaption, 0, 0);
    grid->addWidget(saveDirList, 1, 0, 3, 1);
    grid->addWidget(driveCaption, 0, 1);
    grid->addWidget(saveDriveList, 1, 1);
    grid->addWidget(selected, 2, 1, Qt::AlignBottom);
    grid->addWidget(saveDirLabel, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // The room to spare goes to the list, not between it and its caption.
    grid->setRowStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(warning);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);

    connect(saveDirList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                Chosen = Model->filePath(index);
                saveDirLabel->setText(QDir::toNativeSeparators(Chosen));
            });
    connect(saveDriveList, &QComboBox::activated, this, &SaveResourcesDialog::DriveChanged);
    // Folders arrive from the disk in the background and push the chosen one out of sight; a folder
    // the user opens elsewhere leaves the view where it is.
    connect(
        Model, &QFileSystemModel::directoryLoaded, this,
        [this](const QString& path) {
            if (Chosen.startsWith(path))
                saveDirList->scrollTo(saveDirList->currentIndex());
        },
        Qt::QueuedConnection);

    // The usual sizes, larger where a large font needs it (measured before a long path fills the
    // directory line).
    setMinimumSize(QSize(385, 206).expandedTo(minimumSizeHint()));
    resize(QSize(460, 340).expandedTo(sizeHint()));

    const QFileInfo start(saveDir);
    SelectDir(!saveDir.isEmpty() && start.isDir() ? start.absoluteFilePath() : QDir::homePath());
}

QString SaveResourcesDialog::ChosenDir() const { return Chosen; }

void SaveResourcesDialog::SelectDir(const QString& dir)
{
    const QString clean = QDir::cleanPath(dir);
    const QModelIndex index = Model->index(clean);
    Chosen = clean;
    saveDirLabel->setText(QDir::toNativeSeparators(clean));
    if (index.isValid()) {
        saveDirList->setCurrentIndex(index);
        saveDirList->scrollTo(index);
        saveDirList->expand(index);
    }
    // The drive box shows the volume that holds the directory.
    const int drive = saveDriveList->findText(QStorageInfo(clean).rootPath());
    if (drive >= 0)
        saveDriveList->setCurrentIndex(drive);
}

void SaveResourcesDialog::DriveChanged(int index)
{
    const QString root = saveDriveList->itemText(index);
    if (!Chosen.startsWith(root))
        SelectDir(root);
}

} // namespace zev::editor

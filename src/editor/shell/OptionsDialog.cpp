#include "editor/shell/OptionsDialog.h"

#include "editor/platform/Buttons.h"
#include "editor/platform/Help.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zev::editor {

OptionsDialog::OptionsDialog(bool noPogCompression, bool keepBackups, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Options"));
    setMinimumSize(361, 193);
    SetHelpContext(this, HelpOptions);

    auto* notebook = new QTabWidget;
    notebook->setObjectName(QStringLiteral("notebook"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageCompatibility"));
    noPogCompressionCheck = new QCheckBox(QStringLiteral("Always save uncompressed POG files"));
    noPogCompressionCheck->setObjectName(QStringLiteral("noPogCompressionCheck"));
    noPogCompressionCheck->setChecked(noPogCompression);
    auto* note = new QLabel(
        QStringLiteral("The above option makes ZEV 2 POG files compatible with Descent Mission Builder 2."));
    note->setObjectName(QStringLiteral("compatibilityNote"));
    note->setWordWrap(true);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(noPogCompressionCheck);
    pageLayout->addWidget(note);
    pageLayout->addStretch();
    notebook->addTab(page, QStringLiteral("&Compatibility"));

    auto* files = new QWidget;
    files->setObjectName(QStringLiteral("pageFiles"));
    keepBackupsCheck = new QCheckBox(QStringLiteral("Keep a backup of game files I overwrite"));
    keepBackupsCheck->setObjectName(QStringLiteral("keepBackupsCheck"));
    keepBackupsCheck->setChecked(keepBackups);
    auto* backupNote = new QLabel(QStringLiteral(
        "Saving a main HOG, PIG or sound file over an existing file first keeps that file as its name with \"~\" "
        "added, once each time ZEV\u00A02 runs."));
    backupNote->setObjectName(QStringLiteral("backupsNote"));
    backupNote->setWordWrap(true);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(keepBackupsCheck);
    filesLayout->addWidget(backupNote);
    filesLayout->addStretch();
    notebook->addTab(files, QStringLiteral("&Files"));

    auto* editing = new QWidget;
    editing->setObjectName(QStringLiteral("pageEditing"));
    undoMemorySpin = new QSpinBox;
    undoMemorySpin->setObjectName(QStringLiteral("undoMemorySpin"));
    undoMemorySpin->setRange(1, 65536);
    undoMemorySpin->setSuffix(QStringLiteral(" MB"));
    undoMemorySpin->setValue(256);
    auto* undoLabel = new QLabel(QStringLiteral("&Undo memory for each file:"));
    undoLabel->setBuddy(undoMemorySpin);
    auto* undoNote = new QLabel(QStringLiteral("Past it, the oldest changes can no longer be undone."));
    undoNote->setObjectName(QStringLiteral("undoMemoryNote"));
    undoNote->setWordWrap(true);
    auto* undoRow = new QHBoxLayout;
    undoRow->addWidget(undoLabel);
    undoRow->addWidget(undoMemorySpin);
    undoRow->addStretch();
    auto* editingLayout = new QVBoxLayout(editing);
    editingLayout->addLayout(undoRow);
    editingLayout->addWidget(undoNote);
    editingLayout->addStretch();
    notebook->addTab(editing, QStringLiteral("&Editing"));

    auto* buttons = MakeOkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notebook, 1);
    layout->addWidget(buttons);
}

bool OptionsDialog::NoPogCompression() const { return noPogCompressionCheck->isChecked(); }

bool OptionsDialog::KeepBackups() const { return keepBackupsCheck->isChecked(); }

void OptionsDialog::SetUndoMemory(int megabytes) { undoMemorySpin->setValue(megabytes); }

int OptionsDialog::UndoMemory() const { return undoMemorySpin->value(); }

} // namespace zev::editor

/*
 * Builds a tabbed dialog of settings and hands the choices back as plain values; it stores nothing
 * itself. The two check boxes are filled through the constructor, while the undo memory and the
 * palette choice start at defaults and are filled by SetUndoMemory and SetPalettes, to be called
 * before the dialog is shown. The palette combo box is the only record of the palette choice: each
 * item carries a tagged string, which the setters write and the two Chosen... getters take apart,
 * so at most one of those getters returns text.
 */
#include "editor/shell/OptionsDialog.h"

#include "editor/platform/Buttons.h"
#include "editor/platform/Help.h"
#include "editor/platform/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zev::editor {

// Builds the pages one by one. Widgets made without a parent get one when they are put into a tab
// or a layout, so Qt deletes them with the dialog.
OptionsDialog::OptionsDialog(bool noPogCompression, bool keepBackups, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Options"));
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
    // The escape is a no-break space, which keeps "ZEV 2" together when the label wraps. It takes
    // exactly four hex digits, so the 2 after it is ordinary text.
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
    // The range has to be set before the value: a spin box starts with 0 to 99 and would cut 256
    // down to 99.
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

    auto* colours = new QWidget;
    colours->setObjectName(QStringLiteral("pagePalette"));
    paletteCombo = new QComboBox;
    paletteCombo->setObjectName(QStringLiteral("paletteCombo"));
    // Item 0 carries empty data, so both palette getters return an empty string for it. It must
    // stay first, since SetPalettes keeps index 0 and treats everything after it as replaceable.
    paletteCombo->addItem(QStringLiteral("As the game takes it"), QString());
    auto* paletteLabel = new QLabel(QStringLiteral("&Game palette:"));
    paletteLabel->setBuddy(paletteCombo);
    auto* browseButton = MakeButton(colours, "paletteBrowseButton", QStringLiteral("&Browse..."));
    connect(browseButton, &QPushButton::clicked, this, [this] { BrowsePalette(); });
    auto* paletteNote = new QLabel(QStringLiteral(
        "The game draws a PIG file in the main HOG's palette of its name (groupa.256 for groupa.pig); a PIG saved "
        "under another name keeps the one it was shown with. Bitmaps are shown and imports matched in the palette "
        "chosen here: a .256 entry of the main HOG or a .256 file."));
    paletteNote->setObjectName(QStringLiteral("paletteNote"));
    paletteNote->setWordWrap(true);
    auto* paletteRow = new QHBoxLayout;
    paletteRow->addWidget(paletteLabel);
    paletteRow->addWidget(paletteCombo, 1);
    paletteRow->addWidget(browseButton);
    auto* paletteLayout = new QVBoxLayout(colours);
    paletteLayout->addLayout(paletteRow);
    paletteLayout->addWidget(paletteNote);
    paletteLayout->addStretch();
    notebook->addTab(colours, QStringLiteral("&Palette"));

    auto* buttons = MakeOkCancel(this, QStringLiteral("OK"), QStringLiteral("Cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notebook, 1);
    layout->addWidget(buttons);
    // Every page's tab in sight, whatever the font, rather than behind scroll arrows.
    notebook->setUsesScrollButtons(false);
    // Comes last because the layout's minimum depends on all the tabs and on the missing scroll
    // arrows. The larger of each dimension counts: a layout needing 420 by 180 gives 420 by 193.
    setMinimumSize(QSize(361, 193).expandedTo(layout->totalMinimumSize()));
}

// Reads the box as it stands, whether or not the dialog was accepted; the caller decides by the
// dialog's result.
bool OptionsDialog::NoPogCompression() const { return noPogCompressionCheck->isChecked(); }

bool OptionsDialog::KeepBackups() const { return keepBackupsCheck->isChecked(); }

// The spin box clamps the number to its range, so 0 becomes 1.
void OptionsDialog::SetUndoMemory(int megabytes) { undoMemorySpin->setValue(megabytes); }

int OptionsDialog::UndoMemory() const { return undoMemorySpin->value(); }

namespace {
// Each item's data: "" for the game's choice, "entry:NAME" or "file:PATH".
const QString EntryTag = QStringLiteral("entry:");
// The tags differ from the first letter on, so no item can be read as both an entry and a file.
const QString FileTag = QStringLiteral("file:");
} // namespace

// Can be called again: it rebuilds the list after item 0 and selects anew. A chosen file wins over
// a chosen entry, and with both empty the game's choice stays selected.
void OptionsDialog::SetPalettes(const QStringList& hogEntries, const QString& chosenEntry, const QString& chosenFile)
{
    // Removing index 1 moves the later items down, so the same index is removed until only item 0
    // is left.
    while (paletteCombo->count() > 1)
        paletteCombo->removeItem(1);
    for (const QString& e : hogEntries)
        paletteCombo->addItem(e + QStringLiteral(" (main HOG)"), EntryTag + e);
    paletteCombo->setCurrentIndex(0);
    if (!chosenFile.isEmpty()) {
        AddPaletteFile(chosenFile);
    } else if (!chosenEntry.isEmpty()) {
        int at = -1;
        // Only entry items follow item 0 at this point, so cutting off the tag's length leaves the
        // bare name: "entry:groupa.256" gives "groupa.256", which also matches a chosen
        // "GROUPA.256". The first match ends the loop.
        for (int i = 1; i < paletteCombo->count() && at < 0; ++i)
            if (paletteCombo->itemData(i).toString().mid(EntryTag.size()).compare(chosenEntry, Qt::CaseInsensitive) == 0)
                at = i;
        // Chosen from a main HOG that no longer has it: kept, so OK does not drop it unasked.
        if (at < 0) {
            paletteCombo->addItem(chosenEntry + QStringLiteral(" (not in the main HOG)"), EntryTag + chosenEntry);
            at = paletteCombo->count() - 1;
        }
        paletteCombo->setCurrentIndex(at);
    }
}

// Selects the file's item, adding one only if no item has this path yet, so browsing to the same
// file twice leaves one item.
void OptionsDialog::AddPaletteFile(const QString& path)
{
    int at = paletteCombo->findData(FileTag + path);
    if (at < 0) {
        paletteCombo->addItem(path, FileTag + path);
        at = paletteCombo->count() - 1;
    }
    paletteCombo->setCurrentIndex(at);
}

void OptionsDialog::BrowsePalette()
{
    FileDialog dialog(QStringLiteral("Choose a palette"), QStringLiteral("Palettes (*.256)|*.256|All files|*.*"),
                      QStringLiteral("256"), QStringLiteral("openPaletteDlg"));
    // The prompt starts from the file now chosen, or from an empty name when the choice is an
    // entry or the game's own. If it returns no path, the selection stays as it was.
    dialog.FileName = ChosenPaletteFile();
    if (const std::optional<QString> path = Prompts().OpenFile(dialog))
        AddPaletteFile(*path);
}

QString OptionsDialog::ChosenPaletteEntry() const
{
    const QString choice = paletteCombo->currentData().toString();
    return choice.startsWith(EntryTag) ? choice.mid(EntryTag.size()) : QString();
}

// Empty unless a file item is selected: "file:my.256" gives "my.256", while "entry:groupa.256"
// gives nothing here and its name in ChosenPaletteEntry.
QString OptionsDialog::ChosenPaletteFile() const
{
    const QString choice = paletteCombo->currentData().toString();
    return choice.startsWith(FileTag) ? choice.mid(FileTag.size()) : QString();
}

} // namespace zev::editor

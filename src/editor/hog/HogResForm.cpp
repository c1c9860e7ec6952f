/*
 * A fixed-size dialog that lists an archive's entries and saves, adds or deletes them. Each row
 * carries the address of its entry, which ties the sorted list to the archive's own order. Adding
 * and deleting change the shared archive at once, then call MarkChanged; the archive file is not
 * written here. The list is filled on show, and from then on the handlers keep rows, SelCount and
 * LevelCount in step by hand, because they block the list's signals while they change it. Archive,
 * host and mission are borrowed and must outlive the dialog.
 */
#include "editor/hog/HogResForm.h"

#include "core/base/Paths.h"
#include "core/hog/HogEditing.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Help.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/ListBoxTabs.h"
#include "editor/platform/Prompts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace zev::editor {

namespace {

const std::vector<int> HogListTabStops = {24, 88, 92, 96, 100, 104, 108, 122};

// The extension is compared in upper case, so "level01.rdl" counts as a level just as
// "LEVEL01.RDL" does.
bool IsLevel(const THogDirEntry& e) { return ExtensionUpper(e.Name) == ".RDL"; }

// The text is a snapshot of the entry, so a row has to be given a new one when its entry changes.
QString LineOf(const THogDirEntry& e) { return QString::fromStdString(FormatHogListLine(e)); }

// The list's pop-up menu is the Delete item of the window's Edit menu.
class THogResList final : public TListBoxTabs {
public:
    // The menu is borrowed; the form is the parent of both it and the list.
    THogResList(QWidget* parent, QMenu* popup) : TListBoxTabs(parent), Popup(popup) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { Popup->exec(event->globalPos()); }

private:
    QMenu* Popup;
};

} // namespace

THogResForm::THogResForm(TDocumentHost& host, std::string archivePath, const QString& captionPath,
                         THogArchive& archive, std::function<void()> markChanged, bool isDocument, TMission* mission,
                         QWidget* owner)
    : QDialog(owner), Host(host), ArchivePath(std::move(archivePath)), Archive(archive),
      MarkChanged(std::move(markChanged)), IsDocument(isDocument), Mission(mission)
{
    setObjectName(QStringLiteral("THogResForm"));
    setWindowTitle(QStringLiteral("HOG Manager - ") + captionPath);
    // Set before the children are made and before fontMetrics() is used below, so the caption row
    // is measured in the font it is drawn in.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setFixedSize(401, 249);
    SetHelpContext(this, HelpHogManager);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    Delete1 = edit->addAction(QStringLiteral("&Delete"));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    Delete1->setShortcut(QKeySequence(Qt::Key_Delete));
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    Delete2 = popup->addAction(QStringLiteral("&Delete"));
    Delete2->setObjectName(QStringLiteral("Delete2"));
    Delete2->setShortcut(QKeySequence(Qt::Key_Delete));
    // Qt treats a key shared by two active window-wide shortcuts as ambiguous and triggers
    // neither, so this one is narrowed.
    Delete2->setShortcutContext(Qt::WidgetShortcut); // the menu bar's item takes the key
    ConnectCommand(Delete1, [this] { Delete1Click(); });
    ConnectCommand(Delete2, [this] { Delete1Click(); });
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);

    hogResList = new THogResList(this, popup);
    hogResList->setObjectName(QStringLiteral("hogResList"));
    // Sorting means a row's number says nothing about the entry's place in the archive; go through
    // EntryOfRow instead.
    hogResList->SetSorted(true);
    hogResList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    hogResList->SetTabStops(HogListTabStops);
    hogResList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the "Rep" column ends inside the list
    const int listLeft = 8;
    const int captionTop = top + 6;
    const int listTop = captionTop + fontMetrics().height() + 2;
    hogResList->setGeometry(listLeft, listTop, 262, height() - listTop - 8);
    // This signal also fires when code changes the selection, which is why the methods below block
    // it while they do so.
    connect(hogResList, &QListWidget::itemSelectionChanged, this, [this] { RunGuarded([this] { hogResListClick(); }); });

    const int unit = hogResList->BaseUnit();
    const struct {
        const char* Text;
        int Stop;
    } captions[] = {{"Type", 0}, {"Name", 24}, {"Size", 88}, {"Rep", 122}};
    for (const auto& c : captions) {
        auto* label = new QLabel(QString::fromLatin1(c.Text), this);
        // Stops count in quarters of the base unit, as the list's tab stops do, so each caption
        // stands over its column: with a unit of 8, stop 88 lies 176 pixels from the start of the
        // text.
        label->move(listLeft + hogResList->frameWidth() + 4 + c.Stop * unit / 4, captionTop);
    }

    auto button = [this](const char* name, const char* text, int y) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(278, y, 115, 27);
        return b;
    };
    BtnMission = button("BtnMission", "&Mission details...", listTop);
    btnSave = button("btnSave", "&Save...", listTop + 40);
    btnAdd = button("btnAdd", "&Add/Replace...", listTop + 72);
    BtnOk = button("BtnOk", "&Done", height() - 8 - 27);
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    ConnectCommand(btnSave, [this] { btnSaveClick(); });
    ConnectCommand(btnAdd, [this] { btnAddClick(); });

    // FormShow only ever switches Delete off, for an empty list, and selects its first row with
    // signals blocked, so this state holds until the user changes the selection or the entries.
    SetDeleteEnabled(!Archive.Entries.empty() && IsDocument);
}

void THogResForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// A row that does not exist gives nullptr. The address stays good while the archive holds the
// entry, since the entries are held by pointer and do not move when their list grows.
THogDirEntry* THogResForm::EntryOfRow(int row) const
{
    QListWidgetItem* item = hogResList->item(row);
    return item ? reinterpret_cast<THogDirEntry*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void THogResForm::SetDeleteEnabled(bool enabled)
{
    Delete1->setEnabled(enabled);
    Delete2->setEnabled(enabled);
}

// Needs at least one row; the callers check for that or have just added or replaced an entry. With
// signals blocked hogResListClick does not run, so SelCount is set here.
void THogResForm::SelectFirstOnly()
{
    const QSignalBlocker block(hogResList);
    hogResList->clearSelection();
    // NoUpdate moves the current row without touching the selection, which the next line sets.
    hogResList->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    hogResList->SelectRow(0);
    SelCount = 1;
}

// Runs at every show and starts from nothing, so LevelCount is counted afresh instead of adding
// up: 2 levels among 7 entries give 7 rows and a count of 2 each time.
void THogResForm::FormShow()
{
    {
        TUpdatesSuspended suspended(this);
        // Clearing and filling could otherwise run hogResListClick on a list that is only half
        // built.
        const QSignalBlocker block(hogResList);
        hogResList->clear();
        LevelCount = 0;
        for (const auto& e : Archive.Entries) {
            hogResList->AddRow(LineOf(*e), QVariant::fromValue(reinterpret_cast<quintptr>(e.get())));
            if (IsLevel(*e))
                ++LevelCount;
        }
        BtnMission->setEnabled(false);
        if (hogResList->count() == 0) {
            btnSave->setEnabled(false);
            SetDeleteEnabled(false);
            SelCount = 0;
            return;
        }
        SelectFirstOnly();
    }
    hogResList->setFocus();
    hogResList->update();
}

void THogResForm::hogResListClick()
{
    if (hogResList->count() == 0)
        return;
    SelCount = static_cast<std::int32_t>(hogResList->SelectedRows().size());
    // Keeps a row selected while the list has any: when the user deselects the last one, the
    // current row is selected again, or row 0 if the current row is -1. The blocker stops that
    // from calling this method again.
    if (SelCount == 0) {
        const QSignalBlocker block(hogResList);
        hogResList->SelectRow(std::max(hogResList->currentRow(), 0));
        SelCount = 1;
    }
    SetDeleteEnabled(SelCount > 0 && IsDocument);
    BtnMission->setEnabled(false);
}

// One selected row asks for a file name, with the entry's name proposed; several ask for a folder
// and keep their own names. Cancelling either writes nothing.
void THogResForm::btnSaveClick()
{
    if (hogResList->count() == 0)
        return;
    const std::vector<int> rows = hogResList->SelectedRows();
    if (rows.size() != 1) {
        const auto dir = Prompts().ChooseSaveDir(Host.SaveDir());
        if (dir) {
            Host.SetSaveDir(*dir);
            std::vector<const THogDirEntry*> entries;
            // Entry names become file names in SaveDir: none may reach outside it.
            for (int row : rows) {
                const THogDirEntry* e = EntryOfRow(row);
                CheckPlainFileName(e->Name, ArchivePath.empty() ? "HOG document" : FileNamePart(ArchivePath));
                entries.push_back(e);
            }
            {
                // The inner block ends the wait cursor before the message appears.
                THourglass wait;
                for (const THogDirEntry* e : entries)
                    SaveHogEntryToFile(*e, Archive.Songs, ArchivePath, JoinPath(dir->toStdString(), e->Name));
            }
            Prompts().Information(QString::number(SelCount) + QStringLiteral(" resources saved to disk."));
        }
    } else {
        const THogDirEntry* e = EntryOfRow(rows.front());
        TFileDialog dialog(QStringLiteral("Save resource"), QStringLiteral("All files (*.*)|*.*"), {},
                           QStringLiteral("SaveResDlg"));
        dialog.FileName = QString::fromStdString(e->Name);
        dialog.Options = SaveDialogOptions;
        if (const auto target = Prompts().SaveFile(dialog))
            SaveHogEntryToFile(*e, Archive.Songs, ArchivePath, target->toStdString());
    }
    hogResList->setFocus();
}

void THogResForm::btnAddClick()
{
    TFileDialog dialog(QStringLiteral("Add/replace resource"),
                       QStringLiteral("All files (*.*)|*.*|Descent levels (*.rdl)|*.rdl"), {},
                       QStringLiteral("AddResDlg"));
    dialog.Options = OpenDialogOptions;
    const auto chosen = Prompts().OpenFile(dialog);
    if (!chosen) {
        hogResList->setFocus();
        return;
    }
    {
        THourglass wait;
        const HogAddResult result =
            AddOrReplaceHogEntry(Archive, chosen->toStdString(), IsDocument && Mission ? &Mission->Levels : nullptr);
        if (result.Added) {
            hogResList->AddRow(LineOf(*result.Entry), QVariant::fromValue(reinterpret_cast<quintptr>(result.Entry)));
            if (IsLevel(*result.Entry))
                ++LevelCount;
        } else {
            // A replaced entry keeps its row and leaves LevelCount alone; the row is found by
            // address and given its new text.
            for (int row = 0; row < hogResList->count(); ++row)
                if (EntryOfRow(row) == result.Entry)
                    hogResList->item(row)->setText(LineOf(*result.Entry));
        }
        // Reached only when the entry was taken in, so an exception from reading the file raises
        // no changed flag.
        MarkChanged();
        SelectFirstOnly();
        // The list may have been empty until now, with Save switched off.
        btnSave->setEnabled(true);
        SetDeleteEnabled(IsDocument);
        BtnMission->setEnabled(false);
    }
    hogResList->setFocus();
}

void THogResForm::Delete1Click()
{
    if (SelCount <= 0 || !IsDocument)
        return;
    if (!Prompts().ConfirmDelete(static_cast<int>(hogResList->SelectedRows().size()))) {
        hogResList->setFocus();
        return;
    }
    {
        THourglass wait;
        // If hogResListClick ran after a removal, it could select another row, which this loop
        // would then delete as well.
        const QSignalBlocker block(hogResList);
        // From the bottom up, removing a row leaves the numbers of those still to visit unchanged:
        // with rows 2 and 5 selected, 5 goes first and 2 is still row 2.
        for (int row = hogResList->count() - 1; row >= 0; --row) {
            if (!hogResList->item(row)->isSelected())
                continue;
            THogDirEntry* e = EntryOfRow(row);
            // The index is searched for each time, because the archive has its own order and
            // earlier deletions shift it.
            const auto it = std::find_if(Archive.Entries.begin(), Archive.Entries.end(),
                                         [&](const auto& x) { return x.get() == e; });
            // Read while the entry still exists; DeleteHogEntry takes it out of the archive below.
            const bool level = IsLevel(*e);
            // takeItem hands the item over to the caller, who has to delete it.
            delete hogResList->takeItem(row);
            if (it != Archive.Entries.end())
                DeleteHogEntry(Archive, static_cast<std::size_t>(it - Archive.Entries.begin()),
                               Mission ? &Mission->Levels : nullptr);
            // LevelCount is unsigned, so going below zero would wrap to a huge number.
            if (level && LevelCount > 0)
                --LevelCount;
        }
        MarkChanged();
        if (hogResList->count() == 0)
            SelCount = 0;
        else
            SelectFirstOnly();
    }
    // SelCount is 0 here only when the last row has gone, which switches off both Save and Delete.
    btnSave->setEnabled(SelCount > 0);
    SetDeleteEnabled(SelCount > 0 && IsDocument);
    BtnMission->setEnabled(false);
    hogResList->setFocus();
    update();
}

} // namespace zev::editor

/*
 * Shows the prompts as modal Qt dialogs. A method that opens a box or dialog first runs the
 * before-prompt hook, then builds the dialog on the stack, runs it and turns the outcome into a
 * PromptAnswer, a path or nullopt. The three file methods share RunFileDialog, which translates a
 * FileDialog description into QFileDialog settings. Help goes straight to the help topic and does
 * not run the hook.
 */
#include "editor/platform/QtPrompts.h"

#include "editor/platform/Help.h"
#include "editor/platform/SaveResourcesDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace zev::editor {

namespace {

// Null when no window of the program is active; the dialog then has no parent.
QWidget* Owner() { return QApplication::activeWindow(); }

// Problem shares the warning icon, so only its caption sets it apart from a Warning.
QMessageBox::Icon IconOf(MessageKind type)
{
    switch (type) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
    case MessageKind::Problem:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Buttons carry words only, never pictures.
QPushButton* AddButton(QMessageBox& box, QMessageBox::StandardButton which)
{
    QPushButton* b = box.addButton(which);
    b->setIcon(QIcon());
    return b;
}

// Returns nullopt on cancel and also when nothing is selected, so a list that is returned holds at
// least one path. First() relies on that.
std::optional<QStringList> RunFileDialog(const FileDialog& d, bool save, bool many = false)
{
    QFileDialog dlg(Owner(), d.Title, d.InitialDir);
    dlg.setObjectName(!d.Name.isEmpty() ? d.Name : save ? QStringLiteral("saveDialog") : QStringLiteral("openDialog"));
    // QtFilter joins the filters with ";;", which is split again here because setNameFilters takes
    // them as a list.
    dlg.setNameFilters(QtFilter(d.Filter).split(QStringLiteral(";;")));
    // Options that are not 0 replace the usual set and are not added to it: a save dialog given
    // only PathMustExist loses the overwrite question, because OverwritePrompt is then missing.
    const unsigned options = d.Options ? d.Options : (save ? SaveDialogOptions : OpenDialogOptions);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Choosing several files wins over the flags. Otherwise the usual open options (1 + 2 = 3)
    // contain FileMustExist (2) and give ExistingFile, while the usual save options (1 + 4 + 8 =
    // 13) do not and give AnyFile, so a new name can be typed.
    dlg.setFileMode(many                        ? QFileDialog::ExistingFiles
                    : (options & FileMustExist) ? QFileDialog::ExistingFile
                                                : QFileDialog::AnyFile);
    if (!(options & OverwritePrompt))
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!d.DefaultExt.isEmpty())
        dlg.setDefaultSuffix(d.DefaultExt);
    if (!d.FileName.isEmpty())
        dlg.selectFile(d.FileName);
    if (!d.Hint.isEmpty()) {
        // Qt's own dialog, so the line saying what is wanted can stand above the files.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) {
            auto* hint = new QLabel(d.Hint, &dlg);
            hint->setObjectName(QStringLiteral("hintLabel"));
            QFont bold = hint->font();
            bold.setBold(true);
            hint->setFont(bold);
            grid->addWidget(hint, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles();
}

// Reduces the result to one path for the dialogs that choose a single file; nullopt passes
// through.
std::optional<QString> First(const std::optional<QStringList>& files)
{
    if (!files)
        return std::nullopt;
    return files->constFirst();
}

} // namespace

PromptAnswer QtPrompts::Message(MessageKind type, const QString& text, PromptButtons buttons, int helpContext)
{
    RunBeforePromptHook();
    QMessageBox box(IconOf(type), MsgTypeCaption(type), DisplayText(text), QMessageBox::NoButton, Owner());
    // Buttons the box does not have stay null. Cancel gets no pointer because it is what remains
    // once the others have been compared, and `ok` also tells the last return which kind of box
    // this was.
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* help = nullptr;
    switch (buttons) {
    case PromptButtons::Ok:
        ok = AddButton(box, QMessageBox::Ok);
        break;
    case PromptButtons::OkHelp:
        ok = AddButton(box, QMessageBox::Ok);
        help = AddButton(box, QMessageBox::Help);
        break;
    case PromptButtons::YesNo:
        yes = AddButton(box, QMessageBox::Yes);
        no = AddButton(box, QMessageBox::No);
        box.setDefaultButton(no);
        break;
    case PromptButtons::YesNoCancel:
        yes = AddButton(box, QMessageBox::Yes);
        no = AddButton(box, QMessageBox::No);
        AddButton(box, QMessageBox::Cancel);
        break;
    case PromptButtons::YesCancel:
        yes = AddButton(box, QMessageBox::Yes);
        AddButton(box, QMessageBox::Cancel);
        break;
    }
    // Any button ends exec(), Help included, so after the help topic is opened the same box is run
    // again until another button answers it.
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (help && clicked == help) {
            Help(helpContext);
            continue;
        }
        if (clicked == ok)
            return PromptAnswer::Ok;
        if (clicked == yes)
            return PromptAnswer::Yes;
        if (clicked == no)
            return PromptAnswer::No;
        // Reached when none of the named buttons was clicked. A box with an OK button has nothing
        // to cancel and answers Ok; in a Yes/No/Cancel box the Cancel button ends up here.
        return ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

// Replaces the base class's version, which joins both texts: here the details stay folded behind
// the button that setDetailedText adds to the box.
void QtPrompts::ErrorWithDetails(const QString& text, const QString& details)
{
    RunBeforePromptHook();
    QMessageBox box(IconOf(MessageKind::Error), MsgTypeCaption(MessageKind::Error), DisplayText(text), QMessageBox::Ok,
                    Owner());
    box.setDetailedText(DisplayText(details));
    box.exec();
}

// Unlike the other boxes this one has no icon and no parent window.
void QtPrompts::ShowMsg(const QString& text)
{
    RunBeforePromptHook();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ShowMsg:"), QLatin1Char('<') + text + QLatin1Char('>'),
                    QMessageBox::NoButton, nullptr);
    AddButton(box, QMessageBox::Ok);
    // A short text makes a narrow box, which would cut its caption.
    const int captionWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 2 + 120;
    // The minimum is set on the labels because the message box sizes itself from its contents. A
    // caption 70 pixels wide gives 70 * 2 + 120 = 260 pixels.
    box.setStyleSheet(QStringLiteral("QLabel { min-width: %1px; }").arg(captionWidth));
    box.exec();
}

// The caption is the application's name, where Message would show the caption of the box type.
void QtPrompts::ErrorBox(const QString& text)
{
    RunBeforePromptHook();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), DisplayText(text), QMessageBox::NoButton,
                    Owner());
    AddButton(box, QMessageBox::Ok);
    box.exec();
}

std::optional<QString> QtPrompts::OpenFile(const FileDialog& dialog)
{
    RunBeforePromptHook();
    return First(RunFileDialog(dialog, false));
}

std::optional<QStringList> QtPrompts::OpenFiles(const FileDialog& dialog)
{
    RunBeforePromptHook();
    return RunFileDialog(dialog, false, true);
}

std::optional<QString> QtPrompts::SaveFile(const FileDialog& dialog)
{
    RunBeforePromptHook();
    return First(RunFileDialog(dialog, true));
}

// The directory is read from the form after exec() returns, while the form still exists; anything
// but acceptance gives nullopt.
std::optional<QString> QtPrompts::ChooseSaveDir(const QString& current)
{
    RunBeforePromptHook();
    SaveResourcesDialog form(current, Owner());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.ChosenDir();
}

void QtPrompts::Help(int context) { ShowHelpTopic(context); }

} // namespace zev::editor

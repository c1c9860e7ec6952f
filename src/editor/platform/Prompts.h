#pragma once
// Every question the editor asks and every box it shows goes through one interface, so that a
// window never calls QMessageBox or QFileDialog itself. The program installs QtPrompts; tests
// install ScriptedPrompts with the answers they expect to give.
//
//   Prompts().Information("Main HOG file not loaded!");
//   if (Prompts().Confirm("HOG resources have changed.\rSave main HOG file?") == PromptAnswer::Cancel) ...
//   auto path = Prompts().OpenFile({"Open HOG file", "HOG files (*.hog)|*.hog"});
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace zev::editor {

// The four box types; each has its fixed button set (OK; Yes/No/Cancel for confirmations).
// Problem: a warning box captioned "Problem".
enum class MessageKind { Information, Warning, Error, Confirmation, Problem };
// YesNo boxes default to No: they guard actions that cannot be taken back.
enum class PromptButtons { Ok, OkHelp, YesNo, YesNoCancel, YesCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

// The usual buttons of a box type.
PromptButtons DefaultButtons(MessageKind type);
// "Information", "Warning", "Error", "Confirm": the caption of each box type.
QString MsgTypeCaption(MessageKind type);
// Texts keep the old "\r" line breaks; boxes show them as line breaks.
QString DisplayText(const QString& text);

enum DialogOption : unsigned {
    HideReadOnly = 1,
    FileMustExist = 2,
    PathMustExist = 4,
    OverwritePrompt = 8,
};
inline constexpr unsigned OpenDialogOptions = HideReadOnly | FileMustExist;
inline constexpr unsigned SaveDialogOptions = HideReadOnly | PathMustExist | OverwritePrompt;

// An open or save dialog as the windows describe it. Filter is "Text|*.ext" pairs separated by
// "|" ("HOG files (*.hog)|*.hog|All files|*.*"); DefaultExt is added to a typed name without one.
struct FileDialog {
    FileDialog() = default;
    FileDialog(QString title, QString filter, QString defaultExt = {}, QString name = {})
        : Title(std::move(title)), Filter(std::move(filter)), DefaultExt(std::move(defaultExt)), Name(std::move(name))
    {
    }
    QString Title;
    QString Filter;
    QString InitialDir;
    QString FileName; // the proposed name
    QString DefaultExt;
    unsigned Options = 0; // 0: the usual options of the dialog kind
    QString Name;         // the dialog's object name ("openHogDlg"), so tests and tools can find it
    QString Hint;         // a line in the dialog that says what is wanted ("Locate DESCENT2.HOG ...")
};

// `path` with "." + `ext` added when its file name has no extension (a typed "mymission" is saved
// as "mymission.hog", as the save dialog's default extension promises).
QString WithDefaultExtension(const QString& path, const QString& ext);

// The filter in Qt's form: "HOG files (*.hog)" for "HOG files (*.hog)|*.hog", one filter per line.
QString QtFilter(const QString& filter);

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A box of one of the four types; Help (in PromptButtons::OkHelp) opens `helpContext` and keeps
    // the box open.
    virtual PromptAnswer Message(MessageKind type, const QString& text, PromptButtons buttons, int helpContext = 0) = 0;
    // An error in words, with what the program found kept in a "Details" part a user can open (the
    // recognisers' own diagnostics, for a bug report). Without a box of that kind: both in one text.
    virtual void ErrorWithDetails(const QString& text, const QString& details)
    {
        Error(details.isEmpty() ? text : text + QStringLiteral("\r\r") + details);
    }
    // The recognisers' diagnostic box: caption "ShowMsg:", the text between "<" and ">".
    virtual void ShowMsg(const QString& text) = 0;
    // The standard error box, for errors that end a command.
    virtual void ErrorBox(const QString& text) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> OpenFile(const FileDialog& dialog) = 0;
    // An open dialog in which several files may be chosen; nullopt when the user cancels.
    virtual std::optional<QStringList> OpenFiles(const FileDialog& dialog)
    {
        if (auto one = OpenFile(dialog))
            return QStringList{*one};
        return std::nullopt;
    }
    virtual std::optional<QString> SaveFile(const FileDialog& dialog) = 0;
    // The "Save selected resources" dialog: the chosen directory, or nullopt on Cancel.
    virtual std::optional<QString> ChooseSaveDir(const QString& current) = 0;
    // Opens the bundled help at the topic of a help context number.
    virtual void Help(int context) = 0;

    void Information(const QString& text) { Message(MessageKind::Information, text, PromptButtons::Ok); }
    void Warning(const QString& text) { Message(MessageKind::Warning, text, PromptButtons::Ok); }
    void Error(const QString& text) { Message(MessageKind::Error, text, PromptButtons::Ok); }
    PromptAnswer Confirm(const QString& text) { return Message(MessageKind::Confirmation, text, PromptButtons::YesNoCancel); }
    // Every manager asks before it removes resources; No is the default, so a stray Enter keeps them.
    bool ConfirmDelete(int count)
    {
        const QString text = count == 1 ? QStringLiteral("Delete 1 resource?") : QStringLiteral("Delete %1 resources?").arg(count);
        return Message(MessageKind::Confirmation, text, PromptButtons::YesNo) ==
               PromptAnswer::Yes;
    }
};

// The prompts in use; a QtPrompts until someone installs another.
UserPrompts& Prompts();
void SetPrompts(UserPrompts* prompts); // nullptr restores the Qt prompts

// Installs prompts for the lifetime of the guard.
class ScopedPrompts {
public:
    explicit ScopedPrompts(UserPrompts& prompts);
    ~ScopedPrompts();
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;

private:
    UserPrompts* Previous;
};

// Runs `hook` just before any box or dialog of the prompts in use appears (the splash window steps
// aside for it); an empty function removes it. Every UserPrompts implementation calls
// RunBeforePromptHook() first thing.
void SetBeforePromptHook(std::function<void()> hook);
void RunBeforePromptHook();

// Makes the core's diagnostics (zev::ShowMsg, ReportMessage) appear as the current prompts' boxes.
// Done once by the program and by the test main.
void RouteCoreMessagesToPrompts();

} // namespace zev::editor

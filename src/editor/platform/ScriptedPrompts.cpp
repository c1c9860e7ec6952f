/*
 * Plays the user's part in a test: prompts are compared with a queue of expectations and answered
 * from it. The Expect methods append to the queue, and each prompt override packs its arguments
 * into a ShownPrompt and hands it to Take, which matches it against the front entry only.
 * Mismatches and leftovers go to one failure handler shared by the whole process. That handler may
 * throw or return, so the overrides that give a value also have a fallback answer for when it
 * returns.
 */
#include "editor/platform/ScriptedPrompts.h"

#include <stdexcept>

namespace zev::editor {

namespace {

// A static inside the function exists from its first use, so a handler can be set before any
// ScriptedPrompts is made. The reference lets SetFailureHandler replace it.
std::function<void(const std::string&)>& FailureHandler()
{
    static std::function<void(const std::string&)> handler = [](const std::string& what) {
        throw std::logic_error(what);
    };
    return handler;
}

// Comes back when the handler does, so callers must still leave the queue and their result in
// order afterwards.
void Fail(const std::string& what) { FailureHandler()(what); }

const char* KindName(ScriptedPrompts::PromptKind kind)
{
    switch (kind) {
    case ScriptedPrompts::PromptKind::Message:
        return "message box";
    case ScriptedPrompts::PromptKind::ShowMsg:
        return "ShowMsg box";
    case ScriptedPrompts::PromptKind::ErrorBox:
        return "error box";
    case ScriptedPrompts::PromptKind::Open:
        return "open dialog";
    case ScriptedPrompts::PromptKind::Save:
        return "save dialog";
    case ScriptedPrompts::PromptKind::SaveDir:
        return "save directory dialog";
    case ScriptedPrompts::PromptKind::Help:
        return "help";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can still warn
    // about a kind left out of the switch.
    return "?";
}

std::string Quoted(const QString& s) { return "\"" + s.toStdString() + "\""; }

} // namespace

void ScriptedPrompts::SetFailureHandler(std::function<void(const std::string&)> handler)
{
    FailureHandler() = std::move(handler);
}

ScriptedPrompts::~ScriptedPrompts()
{
    // A destructor must not throw: with the default handler, pending expectations are dropped.
    try {
        // A handler that returns hears of every leftover here; one that throws hears of the first
        // only.
        Finish();
    } catch (...) {
    }
}

void ScriptedPrompts::Finish()
{
    while (!Queue.empty()) {
        // Copied and popped before the report, so a throwing handler does not leave it to be
        // reported again. With three leftovers and the default handler, one call throws for the
        // first and keeps two.
        const ExpectedPrompt e = Queue.front();
        Queue.pop_front();
        Fail("expected " + Describe(e) + ", but it was never shown");
    }
}

std::string ScriptedPrompts::Describe(const ShownPrompt& s)
{
    std::string d = KindName(s.Kind);
    // A message box is named by its type, since Take compares the type too and the failure text
    // has to show that difference.
    if (s.Kind == PromptKind::Message)
        d = MsgTypeCaption(s.Type).toLower().toStdString() + " box";
    // Help has no text to quote, so its context number identifies it: context 12 reads "help 12".
    if (s.Kind == PromptKind::Help)
        return d + " " + std::to_string(s.Context);
    return d + " " + Quoted(s.Text);
}

std::string ScriptedPrompts::Describe(const ExpectedPrompt& e)
{
    std::string d = KindName(e.Kind);
    if (e.Kind == PromptKind::Message)
        d = MsgTypeCaption(e.Type).toLower().toStdString() + " box";
    if (e.Kind == PromptKind::Help)
        return d + " " + std::to_string(e.Context);
    return d + " " + (e.Text ? Quoted(*e.Text) : std::string("(any text)"));
}

// Dialogs and help are left out. An error shown with details counts as a Message, so its text is
// here but its details are not.
std::vector<std::string> ScriptedPrompts::MessageTexts() const
{
    std::vector<std::string> out;
    for (const ShownPrompt& s : ShownList) {
        if (s.Kind == PromptKind::Message || s.Kind == PromptKind::ErrorBox)
            out.push_back(s.Text.toStdString());
        else if (s.Kind == PromptKind::ShowMsg)
            out.push_back("ShowMsg: <" + s.Text.toStdString() + ">");
    }
    return out;
}

std::optional<ScriptedPrompts::ExpectedPrompt> ScriptedPrompts::Take(const ShownPrompt& shown)
{
    // The observer runs before the prompt is recorded, so Shown() does not hold it yet at that
    // moment.
    if (Observer)
        Observer(shown);
    // Recorded before any check, so a prompt that fails the test is still listed.
    ShownList.push_back(shown);
    if (Queue.empty()) {
        Fail("unexpected " + Describe(shown));
        return std::nullopt;
    }
    const ExpectedPrompt e = Queue.front();
    // Type counts for message boxes only and Context for help only, so the filler values the other
    // kinds carry never cause a mismatch. Text must be equal to the letter unless the expectation
    // left it open. Buttons, details and a message's help context are recorded but not compared.
    const bool same = e.Kind == shown.Kind && (e.Kind != PromptKind::Message || e.Type == shown.Type) &&
                      (!e.Text || e.Kind == PromptKind::Help || *e.Text == shown.Text) &&
                      (e.Kind != PromptKind::Help || e.Context == shown.Context);
    // The expectation stays at the front after a mismatch. With an open dialog and then a message
    // expected, showing the message first fails and removes nothing; the open dialog then still
    // matches.
    if (!same) {
        Fail("unexpected " + Describe(shown) + " (expected " + Describe(e) + ")");
        return std::nullopt;
    }
    Queue.pop_front();
    return e;
}

ScriptedPrompts& ScriptedPrompts::ExpectMessage(MessageKind type, std::optional<QString> text, PromptAnswer answer)
{
    // The values are positional and must follow the member order of ExpectedPrompt; this holds for
    // the other Expect methods as well.
    Queue.push_back({PromptKind::Message, type, std::move(text), answer, {}, 0, {}, false});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectShowMsg(std::optional<QString> text)
{
    Queue.push_back({PromptKind::ShowMsg, MessageKind::Information, std::move(text), PromptAnswer::Ok, {}, 0, {}, false});
    return *this;
}

// Matches ErrorBox only. An error shown through ErrorWithDetails is a Message and has to be
// expected with ExpectMessage and MessageKind::Error.
ScriptedPrompts& ScriptedPrompts::ExpectErrorBox(std::optional<QString> text)
{
    Queue.push_back({PromptKind::ErrorBox, MessageKind::Error, std::move(text), PromptAnswer::Ok, {}, 0, {}, false});
    return *this;
}

// An `answer` of nullopt plays a user who cancels the dialog.
ScriptedPrompts& ScriptedPrompts::ExpectOpen(std::optional<QString> title, std::optional<QString> answer)
{
    Queue.push_back({PromptKind::Open, MessageKind::Information, std::move(title), PromptAnswer::Ok, std::move(answer), 0, {}, false});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectSave(std::optional<QString> title, std::optional<QString> answer)
{
    Queue.push_back({PromptKind::Save, MessageKind::Information, std::move(title), PromptAnswer::Ok, std::move(answer), 0, {}, false});
    return *this;
}

// The text is left open, so any current directory is accepted; a test can read the one passed from
// Shown().
ScriptedPrompts& ScriptedPrompts::ExpectSaveDir(std::optional<QString> answer)
{
    Queue.push_back({PromptKind::SaveDir, MessageKind::Information, std::nullopt, PromptAnswer::Ok, std::move(answer), 0, {}, false});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::ExpectHelp(int context)
{
    Queue.push_back({PromptKind::Help, MessageKind::Information, std::nullopt, PromptAnswer::Ok, {}, context, {}, false});
    return *this;
}

PromptAnswer ScriptedPrompts::Message(MessageKind type, const QString& text, PromptButtons buttons, int helpContext)
{
    RunBeforePromptHook();
    ShownPrompt s{PromptKind::Message, type, buttons, text, {}, helpContext, {}};
    const auto e = Take(s);
    // Only reached when the failure handler returned. A box with nothing to decide gets Ok and any
    // other gets Cancel, so the code under test can go on.
    if (!e)
        return buttons == PromptButtons::Ok || buttons == PromptButtons::OkHelp ? PromptAnswer::Ok : PromptAnswer::Cancel;
    return e->Answer;
}

void ScriptedPrompts::ErrorWithDetails(const QString& text, const QString& details)
{
    RunBeforePromptHook();
    ShownPrompt s{PromptKind::Message, MessageKind::Error, PromptButtons::Ok, text, {}, 0, details};
    Take(s);
}

void ScriptedPrompts::ShowMsg(const QString& text)
{
    RunBeforePromptHook();
    Take({PromptKind::ShowMsg, {}, PromptButtons::Ok, text, {}, 0, {}});
}

void ScriptedPrompts::ErrorBox(const QString& text)
{
    RunBeforePromptHook();
    Take({PromptKind::ErrorBox, {}, PromptButtons::Ok, text, {}, 0, {}});
}

// Path stays nullopt, so an OpenFile call that meets this expectation gets the same result as a
// cancelled dialog.
ScriptedPrompts& ScriptedPrompts::ExpectOpenFiles(std::optional<QString> title, std::optional<QStringList> answer)
{
    ExpectedPrompt e{PromptKind::Open, MessageKind::Information, std::move(title), PromptAnswer::Ok, std::nullopt, 0, {}, false};
    e.Paths = std::move(answer);
    e.Many = true;
    Queue.push_back(std::move(e));
    return *this;
}

std::optional<QStringList> ScriptedPrompts::OpenFiles(const FileDialog& dialog)
{
    RunBeforePromptHook();
    const auto e = Take({PromptKind::Open, {}, PromptButtons::Ok, dialog.Title, dialog, 0, {}});
    if (!e)
        return std::nullopt;
    // Many is checked first, so a nullopt list passes through as a cancel. For an ExpectOpen the
    // single path becomes a list of one.
    if (e->Many)
        return e->Paths;
    if (e->Path)
        return QStringList{*e->Path};
    return std::nullopt;
}

std::optional<QString> ScriptedPrompts::OpenFile(const FileDialog& dialog)
{
    RunBeforePromptHook();
    const auto e = Take({PromptKind::Open, {}, PromptButtons::Ok, dialog.Title, dialog, 0, {}});
    // A failed match and a scripted cancel both give nullopt here, so the code under test cannot
    // tell them apart.
    return e ? e->Path : std::nullopt;
}

std::optional<QString> ScriptedPrompts::SaveFile(const FileDialog& dialog)
{
    RunBeforePromptHook();
    const auto e = Take({PromptKind::Save, {}, PromptButtons::Ok, dialog.Title, dialog, 0, {}});
    return e ? e->Path : std::nullopt;
}

std::optional<QString> ScriptedPrompts::ChooseSaveDir(const QString& current)
{
    RunBeforePromptHook();
    const auto e = Take({PromptKind::SaveDir, {}, PromptButtons::Ok, current, {}, 0, {}});
    return e ? e->Path : std::nullopt;
}

// Unlike the other prompts, this one goes to Take without running the before-prompt hook.
void ScriptedPrompts::Help(int context) { Take({PromptKind::Help, {}, PromptButtons::Ok, {}, {}, context, {}}); }

} // namespace zev::editor

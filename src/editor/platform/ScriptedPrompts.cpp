/*
 * Plays the user's part in a scripted run: the Expect methods append to a queue, and each prompt
 * method packs its arguments into a TShown, passes it to Take and hands back the answer stored in
 * the matching expectation. Take compares with the front of the queue only, which is how the order
 * is enforced. Failures go through one handler for the whole process, and since it may throw or
 * return, the code after a Fail call has to work in both cases.
 */
#include "editor/platform/ScriptedPrompts.h"

#include <stdexcept>

namespace zev::editor {

namespace {

// A function-local static, so the handler exists even when another file's static initialiser is
// the first to use it. Returned by reference, which lets SetFailureHandler assign to it.
std::function<void(const std::string&)>& FailureHandler()
{
    static std::function<void(const std::string&)> handler = [](const std::string& what) {
        throw std::logic_error(what);
    };
    return handler;
}

void Fail(const std::string& what) { FailureHandler()(what); }

const char* KindName(TScriptedPrompts::TKind kind)
{
    switch (kind) {
    case TScriptedPrompts::TKind::Message:
        return "message box";
    case TScriptedPrompts::TKind::ShowMsg:
        return "ShowMsg box";
    case TScriptedPrompts::TKind::ErrorBox:
        return "error box";
    case TScriptedPrompts::TKind::Open:
        return "open dialog";
    case TScriptedPrompts::TKind::Save:
        return "save dialog";
    case TScriptedPrompts::TKind::SaveDir:
        return "save directory dialog";
    case TScriptedPrompts::TKind::Help:
        return "help";
    }
    return "?";
}

std::string Quoted(const QString& s) { return "\"" + s.toStdString() + "\""; }

} // namespace

void TScriptedPrompts::SetFailureHandler(std::function<void(const std::string&)> handler)
{
    // The handler must hold a callable, as calling an empty std::function throws
    // std::bad_function_call.
    FailureHandler() = std::move(handler);
}

TScriptedPrompts::~TScriptedPrompts()
{
    // A destructor must not throw: with the default handler, pending expectations are dropped.
    try {
        Finish();
    } catch (...) {
    }
}

void TScriptedPrompts::Finish()
{
    while (!Queue.empty()) {
        // Copied and popped before Fail, so a throwing handler still leaves the queue one shorter.
        // With two expectations left and the default handler, a first call throws for the first
        // one and a second call for the other.
        const TExpected e = Queue.front();
        Queue.pop_front();
        Fail("expected " + Describe(e) + ", but it was never shown");
    }
}

std::string TScriptedPrompts::Describe(const TShown& s)
{
    std::string d = KindName(s.Kind);
    if (s.Kind == TKind::Message)
        d = MsgTypeCaption(s.Type).toLower().toStdString() + " box";
    if (s.Kind == TKind::Help)
        return d + " " + std::to_string(s.Context);
    return d + " " + Quoted(s.Text);
}

std::string TScriptedPrompts::Describe(const TExpected& e)
{
    std::string d = KindName(e.Kind);
    if (e.Kind == TKind::Message)
        d = MsgTypeCaption(e.Type).toLower().toStdString() + " box";
    if (e.Kind == TKind::Help)
        return d + " " + std::to_string(e.Context);
    return d + " " + (e.Text ? Quoted(*e.Text) : std::string("(any text)"));
}

std::vector<std::string> TScriptedPrompts::MessageTexts() const
{
    std::vector<std::string> out;
    // File dialogs, directory dialogs and help calls are left out, so an index here can differ
    // from the one in Shown().
    for (const TShown& s : ShownList) {
        if (s.Kind == TKind::Message || s.Kind == TKind::ErrorBox)
            out.push_back(s.Text.toStdString());
        else if (s.Kind == TKind::ShowMsg)
            out.push_back("ShowMsg: <" + s.Text.toStdString() + ">");
    }
    return out;
}

std::optional<TScriptedPrompts::TExpected> TScriptedPrompts::Take(const TShown& shown)
{
    // The observer sees unexpected prompts too, and runs while Shown() does not hold this prompt
    // yet.
    if (Observer)
        Observer(shown);
    ShownList.push_back(shown);
    if (Queue.empty()) {
        Fail("unexpected " + Describe(shown));
        return std::nullopt;
    }
    const TExpected e = Queue.front();
    // Type counts for message boxes only and Context for help only, so the help context of a
    // message box is not compared. An expectation of TMsgType::Information with nullopt accepts
    // any information text, but not an error box with that text.
    const bool same = e.Kind == shown.Kind && (e.Kind != TKind::Message || e.Type == shown.Type) &&
                      (!e.Text || e.Kind == TKind::Help || *e.Text == shown.Text) &&
                      (e.Kind != TKind::Help || e.Context == shown.Context);
    if (!same) {
        // The expectation stays at the front: if the handler returns, a later prompt can still
        // meet it, and otherwise Finish reports it as well.
        Fail("unexpected " + Describe(shown) + " (expected " + Describe(e) + ")");
        return std::nullopt;
    }
    Queue.pop_front();
    return e;
}

TScriptedPrompts& TScriptedPrompts::ExpectMessage(TMsgType type, std::optional<QString> text, TAnswer answer)
{
    // Filled by position in the field order of TExpected: kind, type, text, answer, path, context,
    // paths, many. Reordering those fields means changing the Expect methods too.
    Queue.push_back({TKind::Message, type, std::move(text), answer, {}, 0, {}, false});
    return *this;
}

TScriptedPrompts& TScriptedPrompts::ExpectShowMsg(std::optional<QString> text)
{
    Queue.push_back({TKind::ShowMsg, TMsgType::Information, std::move(text), TAnswer::Ok, {}, 0, {}, false});
    return *this;
}

TScriptedPrompts& TScriptedPrompts::ExpectErrorBox(std::optional<QString> text)
{
    Queue.push_back({TKind::ErrorBox, TMsgType::Error, std::move(text), TAnswer::Ok, {}, 0, {}, false});
    return *this;
}

TScriptedPrompts& TScriptedPrompts::ExpectOpen(std::optional<QString> title, std::optional<QString> answer)
{
    Queue.push_back({TKind::Open, TMsgType::Information, std::move(title), TAnswer::Ok, std::move(answer), 0, {}, false});
    return *this;
}

TScriptedPrompts& TScriptedPrompts::ExpectSave(std::optional<QString> title, std::optional<QString> answer)
{
    Queue.push_back({TKind::Save, TMsgType::Information, std::move(title), TAnswer::Ok, std::move(answer), 0, {}, false});
    return *this;
}

TScriptedPrompts& TScriptedPrompts::ExpectSaveDir(std::optional<QString> answer)
{
    // Text stays nullopt, so the current directory given to ChooseSaveDir is recorded but not
    // compared.
    Queue.push_back({TKind::SaveDir, TMsgType::Information, std::nullopt, TAnswer::Ok, std::move(answer), 0, {}, false});
    return *this;
}

TScriptedPrompts& TScriptedPrompts::ExpectHelp(int context)
{
    Queue.push_back({TKind::Help, TMsgType::Information, std::nullopt, TAnswer::Ok, {}, context, {}, false});
    return *this;
}

TAnswer TScriptedPrompts::Message(TMsgType type, const QString& text, TButtons buttons, int helpContext)
{
    RunBeforePromptHook();
    TShown s{TKind::Message, type, buttons, text, {}, helpContext};
    const auto e = Take(s);
    // Reached when the failure handler returned instead of throwing: the caller still needs an
    // answer, Ok where the box has just that button (with or without help) and Cancel for other
    // button sets.
    if (!e)
        return buttons == TButtons::Ok || buttons == TButtons::OkHelp ? TAnswer::Ok : TAnswer::Cancel;
    return e->Answer;
}

void TScriptedPrompts::ShowMsg(const QString& text)
{
    RunBeforePromptHook();
    Take({TKind::ShowMsg, {}, TButtons::Ok, text, {}, 0});
}

void TScriptedPrompts::ErrorBox(const QString& text)
{
    RunBeforePromptHook();
    Take({TKind::ErrorBox, {}, TButtons::Ok, text, {}, 0});
}

TScriptedPrompts& TScriptedPrompts::ExpectOpenFiles(std::optional<QString> title, std::optional<QStringList> answer)
{
    TExpected e{TKind::Open, TMsgType::Information, std::move(title), TAnswer::Ok, std::nullopt, 0, {}, false};
    e.Paths = std::move(answer);
    // Many makes OpenFiles answer with Paths even when that is nullopt, which stands for a cancel.
    e.Many = true;
    Queue.push_back(std::move(e));
    return *this;
}

std::optional<QStringList> TScriptedPrompts::OpenFiles(const TFileDialog& dialog)
{
    RunBeforePromptHook();
    const auto e = Take({TKind::Open, {}, TButtons::Ok, dialog.Title, dialog, 0});
    if (!e)
        return std::nullopt;
    if (e->Many)
        return e->Paths;
    if (e->Path)
        return QStringList{*e->Path};
    return std::nullopt;
}

std::optional<QString> TScriptedPrompts::OpenFile(const TFileDialog& dialog)
{
    RunBeforePromptHook();
    const auto e = Take({TKind::Open, {}, TButtons::Ok, dialog.Title, dialog, 0});
    // A failed match and a scripted cancel both come out as nullopt, so the caller cannot tell
    // them apart.
    return e ? e->Path : std::nullopt;
}

std::optional<QString> TScriptedPrompts::SaveFile(const TFileDialog& dialog)
{
    RunBeforePromptHook();
    const auto e = Take({TKind::Save, {}, TButtons::Ok, dialog.Title, dialog, 0});
    return e ? e->Path : std::nullopt;
}

std::optional<QString> TScriptedPrompts::ChooseSaveDir(const QString& current)
{
    RunBeforePromptHook();
    const auto e = Take({TKind::SaveDir, {}, TButtons::Ok, current, {}, 0});
    return e ? e->Path : std::nullopt;
}

void TScriptedPrompts::Help(int context) { Take({TKind::Help, {}, TButtons::Ok, {}, {}, context}); }

} // namespace zev::editor

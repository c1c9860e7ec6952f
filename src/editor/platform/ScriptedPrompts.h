#pragma once
// Prompts for tests: each box or dialog the code shows must have been expected, in order, with
// the answer the test gives. A prompt nobody expected (or one of another kind or text) fails the
// test through the failure handler and names the prompt; so does an expectation never met.
//
//   ScriptedPrompts prompts;
//   ScopedPrompts guard(prompts);
//   prompts.ExpectOpen("Open main HOG file", std::nullopt)            // the user cancels
//          .ExpectMessage(MessageKind::Information, "Main HOG file not loaded!");
//   ... run the code ...
//   prompts.Finish(); // or let the destructor check
#include "editor/platform/Prompts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zev::editor {

class ScriptedPrompts final : public UserPrompts {
public:
    enum class PromptKind { Message, ShowMsg, ErrorBox, Open, Save, SaveDir, Help };

    // One prompt as it was shown.
    struct ShownPrompt {
        PromptKind Kind;
        MessageKind Type = MessageKind::Information; // Message only
        PromptButtons Buttons = PromptButtons::Ok;       // Message only
        QString Text;                          // message text, dialog title, or the current SaveDir
        FileDialog Dialog;                    // Open and Save only
        int Context = 0;                       // Help and OkHelp boxes
        QString Details;                       // the Details part of an error, if any
    };

    ScriptedPrompts() = default;
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // `text` nullopt: any text of that kind is accepted.
    ScriptedPrompts& ExpectMessage(MessageKind type, std::optional<QString> text, PromptAnswer answer = PromptAnswer::Ok);
    ScriptedPrompts& ExpectShowMsg(std::optional<QString> text);
    ScriptedPrompts& ExpectErrorBox(std::optional<QString> text = std::nullopt);
    ScriptedPrompts& ExpectOpen(std::optional<QString> title, std::optional<QString> answer);
    // An open dialog of several files (an ExpectOpen also answers one with its single file).
    ScriptedPrompts& ExpectOpenFiles(std::optional<QString> title, std::optional<QStringList> answer);
    ScriptedPrompts& ExpectSave(std::optional<QString> title, std::optional<QString> answer);
    ScriptedPrompts& ExpectSaveDir(std::optional<QString> answer);
    ScriptedPrompts& ExpectHelp(int context);

    // Called with each prompt as it appears (after the before-prompt hook), to look at the screen then.
    void SetObserver(std::function<void(const ShownPrompt&)> observer) { Observer = std::move(observer); }

    // Every prompt shown so far, expected or not.
    const std::vector<ShownPrompt>& Shown() const { return ShownList; }
    // The texts of the message boxes shown so far (ShowMsg boxes as "ShowMsg: <text>").
    std::vector<std::string> MessageTexts() const;
    bool AllMet() const { return Queue.empty(); }
    // Reports expectations not met and forgets them.
    void Finish();

    // What a failure does; the test main makes it a GoogleTest failure. Default: throws.
    static void SetFailureHandler(std::function<void(const std::string&)> handler);

    PromptAnswer Message(MessageKind type, const QString& text, PromptButtons buttons, int helpContext = 0) override;
    void ShowMsg(const QString& text) override;
    // Shown as an error box of `text`; the details are kept in Details.
    void ErrorWithDetails(const QString& text, const QString& details) override;
    void ErrorBox(const QString& text) override;
    std::optional<QString> OpenFile(const FileDialog& dialog) override;
    std::optional<QStringList> OpenFiles(const FileDialog& dialog) override;
    std::optional<QString> SaveFile(const FileDialog& dialog) override;
    std::optional<QString> ChooseSaveDir(const QString& current) override;
    void Help(int context) override;

private:
    struct ExpectedPrompt {
        PromptKind Kind;
        MessageKind Type = MessageKind::Information;
        std::optional<QString> Text; // or the title
        PromptAnswer Answer = PromptAnswer::Ok;
        std::optional<QString> Path;
        int Context = 0;
        std::optional<QStringList> Paths; // ExpectOpenFiles
        bool Many = false;
    };
    // Takes the next expectation when it matches the shown prompt; reports a failure otherwise.
    std::optional<ExpectedPrompt> Take(const ShownPrompt& shown);
    static std::string Describe(const ShownPrompt& shown);
    static std::string Describe(const ExpectedPrompt& expected);

    std::function<void(const ShownPrompt&)> Observer;
    std::deque<ExpectedPrompt> Queue;
    std::vector<ShownPrompt> ShownList;
};

} // namespace zev::editor

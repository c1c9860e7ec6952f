#pragma once
// Prompts for tests: each box or dialog the code shows must have been expected, in order, with
// the answer the test gives. A prompt nobody expected (or one of another kind or text) fails the
// test through the failure handler and names the prompt; so does an expectation never met.
//
//   TScriptedPrompts prompts;
//   ScopedPrompts guard(prompts);
//   prompts.ExpectOpen("Open main HOG file", std::nullopt)            // the user cancels
//          .ExpectMessage(TMsgType::Information, "Main HOG file not loaded!");
//   ... run the code ...
//   prompts.Finish(); // or let the destructor check
#include "editor/platform/Prompts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zev::editor {

class TScriptedPrompts final : public TPrompts {
public:
    enum class TKind { Message, ShowMsg, ErrorBox, Open, Save, SaveDir, Help };

    // One prompt as it was shown.
    struct TShown {
        TKind Kind;
        TMsgType Type = TMsgType::Information; // Message only
        TButtons Buttons = TButtons::Ok;       // Message only
        QString Text;                          // message text, dialog title, or the current SaveDir
        TFileDialog Dialog;                    // Open and Save only
        int Context = 0;                       // Help and OkHelp boxes
    };

    TScriptedPrompts() = default;
    ~TScriptedPrompts() override;
    TScriptedPrompts(const TScriptedPrompts&) = delete;
    TScriptedPrompts& operator=(const TScriptedPrompts&) = delete;

    // `text` nullopt: any text of that kind is accepted.
    TScriptedPrompts& ExpectMessage(TMsgType type, std::optional<QString> text, TAnswer answer = TAnswer::Ok);
    TScriptedPrompts& ExpectShowMsg(std::optional<QString> text);
    TScriptedPrompts& ExpectErrorBox(std::optional<QString> text = std::nullopt);
    TScriptedPrompts& ExpectOpen(std::optional<QString> title, std::optional<QString> answer);
    // An open dialog of several files (an ExpectOpen also answers one with its single file).
    TScriptedPrompts& ExpectOpenFiles(std::optional<QString> title, std::optional<QStringList> answer);
    TScriptedPrompts& ExpectSave(std::optional<QString> title, std::optional<QString> answer);
    TScriptedPrompts& ExpectSaveDir(std::optional<QString> answer);
    TScriptedPrompts& ExpectHelp(int context);

    // Called with each prompt as it appears (after the before-prompt hook), to look at the screen then.
    void SetObserver(std::function<void(const TShown&)> observer) { Observer = std::move(observer); }

    // Every prompt shown so far, expected or not.
    const std::vector<TShown>& Shown() const { return ShownList; }
    // The texts of the message boxes shown so far (ShowMsg boxes as "ShowMsg: <text>").
    std::vector<std::string> MessageTexts() const;
    bool AllMet() const { return Queue.empty(); }
    // Reports expectations not met and forgets them.
    void Finish();

    // What a failure does; the test main makes it a GoogleTest failure. Default: throws.
    static void SetFailureHandler(std::function<void(const std::string&)> handler);

    TAnswer Message(TMsgType type, const QString& text, TButtons buttons, int helpContext = 0) override;
    void ShowMsg(const QString& text) override;
    void ErrorBox(const QString& text) override;
    std::optional<QString> OpenFile(const TFileDialog& dialog) override;
    std::optional<QStringList> OpenFiles(const TFileDialog& dialog) override;
    std::optional<QString> SaveFile(const TFileDialog& dialog) override;
    std::optional<QString> ChooseSaveDir(const QString& current) override;
    void Help(int context) override;

private:
    struct TExpected {
        TKind Kind;
        TMsgType Type = TMsgType::Information;
        std::optional<QString> Text; // or the title
        TAnswer Answer = TAnswer::Ok;
        std::optional<QString> Path;
        int Context = 0;
        std::optional<QStringList> Paths; // ExpectOpenFiles
        bool Many = false;
    };
    // Takes the next expectation when it matches the shown prompt; reports a failure otherwise.
    std::optional<TExpected> Take(const TShown& shown);
    static std::string Describe(const TShown& shown);
    static std::string Describe(const TExpected& expected);

    std::function<void(const TShown&)> Observer;
    std::deque<TExpected> Queue;
    std::vector<TShown> ShownList;
};

} // namespace zev::editor

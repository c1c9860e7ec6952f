#pragma once
// The prompts of the running program: Qt message boxes and file dialogs over the active window.
#include "editor/platform/Prompts.h"

namespace zev::editor {

class QtPrompts final : public UserPrompts {
public:
    PromptAnswer Message(MessageKind type, const QString& text, PromptButtons buttons, int helpContext = 0) override;
    void ShowMsg(const QString& text) override;
    void ErrorWithDetails(const QString& text, const QString& details) override;
    void ErrorBox(const QString& text) override;
    std::optional<QString> OpenFile(const FileDialog& dialog) override;
    std::optional<QStringList> OpenFiles(const FileDialog& dialog) override;
    std::optional<QString> SaveFile(const FileDialog& dialog) override;
    std::optional<QString> ChooseSaveDir(const QString& current) override;
    void Help(int context) override;
};

} // namespace zev::editor

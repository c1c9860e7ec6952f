#pragma once
// The prompts of the running program: Qt message boxes and file dialogs over the active window.
#include "editor/platform/Prompts.h"

namespace zev::editor {

class TQtPrompts final : public TPrompts {
public:
    TAnswer Message(TMsgType type, const QString& text, TButtons buttons, int helpContext = 0) override;
    void ShowMsg(const QString& text) override;
    void ErrorBox(const QString& text) override;
    std::optional<QString> OpenFile(const TFileDialog& dialog) override;
    std::optional<QStringList> OpenFiles(const TFileDialog& dialog) override;
    std::optional<QString> SaveFile(const TFileDialog& dialog) override;
    std::optional<QString> ChooseSaveDir(const QString& current) override;
    void Help(int context) override;
};

} // namespace zev::editor

#pragma once
// A change of a HOG archive (the main HOG or a document, with its mission) as a step of its history:
// the edit is done when the step is made, and the step takes it back and does it again.
//
//   HogArchiveEdit edit(archive, &mission);
//   edit.Delete(3);
//   PushHogEdit(history, "Delete level01.rl2", std::move(edit), [&] { return archivePath; });
#include "core/hog/HogArchiveEdit.h"
#include "editor/platform/UndoHistory.h"

#include <functional>
#include <memory>
#include <string>

namespace zev::editor {

class HogEditCommand : public EditCommand {
public:
    // `sourcePath`: the file the archive's entries are read from, asked for when it is about to be
    // written anew.
    HogEditCommand(const QString& text, std::unique_ptr<HogArchiveEdit> edit, std::function<std::string()> sourcePath);

    std::size_t MemoryCost() const override;
    std::unique_ptr<EditCommand> TakeOver() override;
    void BeforeFileRewritten() override;

protected:
    void Redo() override;
    void Undo() override;

private:
    std::unique_ptr<HogArchiveEdit> Edit;
    std::function<std::string()> SourcePath;
};

// Keeps a done edit as the newest step of `target`'s history; an empty edit is no step. False
// when there is no history to keep it in.
bool PushHogEdit(const HistoryTarget& target, const QString& text, HogArchiveEdit edit,
                 std::function<std::string()> sourcePath);

} // namespace zev::editor

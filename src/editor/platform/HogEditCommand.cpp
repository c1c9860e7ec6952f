/*
 * Turns an archive edit that has already been carried out into a history step, which owns the edit
 * and forwards undo, redo and memory cost to it.
 */
#include "editor/platform/HogEditCommand.h"

namespace zev::editor {

HogEditCommand::HogEditCommand(const QString& text, std::unique_ptr<HogArchiveEdit> edit,
                               std::function<std::string()> sourcePath)
    : EditCommand(text), Edit(std::move(edit)), SourcePath(std::move(sourcePath))
{
}

std::size_t HogEditCommand::MemoryCost() const { return sizeof(*this) + (Edit ? Edit->MemoryCost() : 0); }

std::unique_ptr<EditCommand> HogEditCommand::TakeOver()
{
    // The edit moves to the new command while the path callback is copied. This command is left
    // without an edit, and its undo and redo then do nothing.
    return std::make_unique<HogEditCommand>(text(), std::move(Edit), SourcePath);
}

void HogEditCommand::BeforeFileRewritten()
{
    if (Edit)
        Edit->TakeInHeldData(SourcePath ? SourcePath() : std::string());
}

void HogEditCommand::Redo()
{
    if (Edit)
        Edit->Redo();
}

void HogEditCommand::Undo()
{
    if (Edit)
        Edit->Undo();
}

bool PushHogEdit(const HistoryTarget& target, const QString& text, HogArchiveEdit edit,
                 std::function<std::string()> sourcePath)
{
    if (!target.Stack)
        return false;
    // Tested after the history, so an empty edit with no history still returns false.
    if (edit.Empty())
        return true;
    auto step = std::make_unique<HogEditCommand>(text, std::make_unique<HogArchiveEdit>(std::move(edit)),
                                                 std::move(sourcePath));
    // Done already: pushing must not do it twice.
    step->SkipNextRedo();
    PushEdit(target, std::move(step));
    return true;
}

} // namespace zev::editor

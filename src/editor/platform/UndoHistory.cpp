#include "editor/platform/UndoHistory.h"

#include <vector>

namespace zev::editor {

namespace {

EditCommand* AsEdit(const QUndoStack& stack, int i)
{
    return dynamic_cast<EditCommand*>(const_cast<QUndoCommand*>(stack.command(i)));
}

} // namespace

void EditCommand::redo()
{
    if (Skip)
        Skip = false;
    else
        Redo();
}

std::size_t HistoryBytes(const QUndoStack& stack)
{
    std::size_t total = 0;
    for (int i = 0; i < stack.count(); ++i)
        if (const EditCommand* c = AsEdit(stack, i))
            total += c->MemoryCost();
    return total;
}

void PushEdit(QUndoStack& stack, std::unique_ptr<EditCommand> command, std::size_t limitBytes)
{
    stack.push(command.release());
    std::size_t total = HistoryBytes(stack);
    if (total <= limitBytes || stack.count() < 2)
        return;
    // QUndoStack cannot forget its oldest steps, so the kept ones move to new commands and the stack
    // is filled again. A push leaves the stack at its top, so there are no redo steps to lose.
    int first = 0;
    while (first < stack.count() - 1 && total > limitBytes) {
        if (const EditCommand* c = AsEdit(stack, first))
            total -= c->MemoryCost();
        ++first;
    }
    const int clean = stack.cleanIndex();
    std::vector<std::unique_ptr<EditCommand>> kept;
    for (int i = first; i < stack.count(); ++i)
        if (EditCommand* c = AsEdit(stack, i))
            kept.push_back(c->TakeOver());
    stack.clear();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (clean == first + static_cast<int>(i))
            stack.setClean();
        kept[i]->SkipNextRedo();
        stack.push(kept[i].release());
    }
    if (clean == first + stack.count())
        stack.setClean();
    else if (clean < first)
        stack.resetClean();
}

void PrepareForRewrite(QUndoStack& stack)
{
    for (int i = 0; i < stack.count(); ++i)
        if (EditCommand* c = AsEdit(stack, i))
            c->BeforeFileRewritten();
}

void PushEdit(const HistoryTarget& target, std::unique_ptr<EditCommand> command)
{
    if (target.Stack)
        PushEdit(*target.Stack, std::move(command), target.LimitBytes);
}

} // namespace zev::editor

#pragma once
// Records that came into lists or left them (Paste, Delete) as one step: the command holds the
// change log, which keeps the records out of their lists and their positions. The changes are made
// before the step is pushed; undo takes them back, redo makes them again.
//
//   ListChanges<SoundRecords> changes;
//   PasteSoundPairs(set, clip11, clip22, changes);
//   PushDone(history, "Paste 2 sounds", std::move(changes), takeIn);
#include "core/base/ListChanges.h"
#include "editor/platform/RecordMemory.h"
#include "editor/platform/UndoHistory.h"

#include <functional>
#include <memory>
#include <utility>

namespace zev::editor {

// `Changes`: a ListChanges, or a struct of several with Undo, Redo and ForEachKept.
template <class Changes> class ListChangeCommand : public EditCommand {
public:
    // `takeIn`: before the file is rewritten, makes the kept records hold their own data.
    ListChangeCommand(const QString& text, Changes changes, std::function<void(Changes&)> takeIn)
        : EditCommand(text), Log(std::move(changes)), TakeIn(std::move(takeIn))
    {
    }

    std::size_t MemoryCost() const override
    {
        std::size_t total = sizeof(*this);
        Log.ForEachKept([&total](const auto&, const auto& record) { total += RecordMemory(record) + sizeof(void*); });
        return total;
    }
    std::unique_ptr<EditCommand> TakeOver() override
    {
        return std::make_unique<ListChangeCommand>(text(), std::exchange(Log, Changes{}), TakeIn);
    }
    void BeforeFileRewritten() override
    {
        if (TakeIn)
            TakeIn(Log);
    }

protected:
    void Redo() override { Log.Redo(); }
    void Undo() override { Log.Undo(); }

private:
    Changes Log;
    std::function<void(Changes&)> TakeIn;
};

// Keeps changes already made as the newest step of `target`; false (and the changes are final)
// when there is no history, or nothing changed.
template <class Changes>
bool PushDone(const HistoryTarget& target, const QString& text, Changes changes,
              std::function<void(Changes&)> takeIn)
{
    if (!target.Stack || changes.empty())
        return false;
    auto step = std::make_unique<ListChangeCommand<Changes>>(text, std::move(changes), std::move(takeIn));
    step->SkipNextRedo();
    PushEdit(target, std::move(step));
    return true;
}

} // namespace zev::editor

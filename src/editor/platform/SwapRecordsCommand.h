#pragma once
// A change of records in place (a sound's new volume, a bitmap's new data): the command holds the
// records to swap in, and once done the ones it swapped out. A record swapped out may still point
// into its file; before that file is rewritten, `takeIn` makes it hold its own data.
//
//   auto step = std::make_unique<SwapRecordsCommand<Sound>>("Adjust volume of laser", takeIn);
//   step->Add(*sound, std::move(louder));
//   PushEdit(history, std::move(step));
#include "editor/platform/UndoHistory.h"

#include <functional>
#include <utility>
#include <vector>

namespace zev::editor {

template <class Record> class SwapRecordsCommand : public EditCommand {
public:
    // `takeIn`: reads a record's data from where it lies in the file into the record.
    SwapRecordsCommand(const QString& text, std::function<void(Record&)> takeIn)
        : EditCommand(text), TakeIn(std::move(takeIn))
    {
    }
    // `target` (a record of a list that outlives the command) becomes `replacement` on redo.
    void Add(Record& target, Record replacement) { Records.emplace_back(&target, std::move(replacement)); }

    std::size_t MemoryCost() const override
    {
        std::size_t total = sizeof(*this);
        for (const auto& entry : Records)
            total += sizeof(Record) + (entry.second.Data ? entry.second.Data->capacity() : 0);
        return total;
    }
    std::unique_ptr<EditCommand> TakeOver() override
    {
        auto copy = std::make_unique<SwapRecordsCommand>(text(), TakeIn);
        copy->Records = std::move(Records);
        Records.clear();
        return copy;
    }
    void BeforeFileRewritten() override
    {
        for (auto& entry : Records)
            if (!entry.second.Data && TakeIn)
                TakeIn(entry.second);
    }

protected:
    void Redo() override { Swap(); }
    void Undo() override { Swap(); }

private:
    void Swap()
    {
        for (auto& entry : Records)
            std::swap(*entry.first, entry.second);
    }
    std::function<void(Record&)> TakeIn;
    std::vector<std::pair<Record*, Record>> Records;
};

} // namespace zev::editor

#pragma once
// A change of records in place (a sound's new volume, a bitmap's new data): the command holds the
// records to swap in, and once done the ones it swapped out. A record swapped out may still point
// into its file; before that file is rewritten, `takeIn` makes it hold its own data (when it does
// not already).
//
//   auto step = std::make_unique<SwapRecordsCommand<Sound>>("Adjust volume of laser", takeIn);
//   step->Add(*sound, std::move(louder));
//   PushEdit(history, std::move(step));
#include "editor/platform/RecordMemory.h"
#include "editor/platform/UndoHistory.h"

#include <functional>
#include <utility>
#include <vector>

namespace zev::editor {

template <class Record> class SwapRecordsCommand : public EditCommand {
public:
    // `takeIn(record, part)`: reads a record's data from where it lies in its file into the record;
    // `part` is the one given with the record (the rate of a sound, whose two lists lie in two files).
    using TakeInFunction = std::function<void(Record&, int part)>;
    SwapRecordsCommand(const QString& text, TakeInFunction takeIn) : EditCommand(text), TakeIn(std::move(takeIn)) {}
    // `target` (a record of a list that outlives the command) becomes `replacement` on redo.
    void Add(Record& target, Record replacement, int part = 0)
    {
        Records.push_back({&target, std::move(replacement), part});
    }

    std::size_t MemoryCost() const override
    {
        std::size_t total = sizeof(*this);
        for (const auto& entry : Records)
            total += sizeof(entry) - sizeof(Record) + RecordMemory(entry.Held);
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
        if (TakeIn)
            for (auto& entry : Records)
                TakeIn(entry.Held, entry.Part);
    }

protected:
    void Redo() override { Swap(); }
    void Undo() override { Swap(); }

private:
    void Swap()
    {
        for (auto& entry : Records)
            std::swap(*entry.Target, entry.Held);
    }
    struct Entry {
        Record* Target;
        Record Held;
        int Part;
    };
    TakeInFunction TakeIn;
    std::vector<Entry> Records;
};

} // namespace zev::editor

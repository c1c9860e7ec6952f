#pragma once
// One value of a game table row changed in the game tables window, as a step of the file's history:
// it holds the place (table, row, field, value) and the value before and after.
#include "core/tables/TableFile.h"
#include "editor/platform/UndoHistory.h"

#include <cstdint>

namespace zev::editor {

class TableValueCommand : public EditCommand {
public:
    // `field` belongs to the schema of table `table` of `tables`, which outlive the command.
    TableValueCommand(TableFile& tables, std::size_t table, std::size_t row, const FieldLayout& field,
                      std::size_t value, std::int64_t before, std::int64_t after);

    std::size_t Table() const { return TableIndex; }
    std::size_t Row() const { return RowIndex; }
    std::size_t MemoryCost() const override { return sizeof(*this); }
    std::unique_ptr<EditCommand> TakeOver() override;

protected:
    void Redo() override { Put(After); }
    void Undo() override { Put(Before); }

private:
    void Put(std::int64_t raw);

    TableFile& Tables;
    std::size_t TableIndex;
    std::size_t RowIndex;
    const FieldLayout& Field;
    std::size_t Value;
    std::int64_t Before;
    std::int64_t After;
};

} // namespace zev::editor

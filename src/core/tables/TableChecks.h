#pragma once
// The checks of a table file against the engine: every count and index inside the table it points
// into, every bitmap inside the main PIG, every sound inside the sound table, a robot file's
// numbers inside the main file it extends. One finding per value, worded for one line.
#include "core/tables/TableFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zev {

struct TableFinding {
    bool Error = true; // false: a warning, which does not stop a save
    std::string Table;
    std::int64_t Row = 0;
    std::string Field; // "frames[3]"
    std::int64_t Value = 0;
    std::string Allowed; // "0 … 52 (weapons) or 255 (none)"
    std::optional<std::uint64_t> Offset; // of the value in the file it was read from
    // "error: robots row 4 field weapon_type: 80, allowed 0 … 52 (weapons) (offset 45 016)"
    std::string Line() const;
};

struct TableCheckContext {
    std::optional<std::int64_t> PigBitmaps; // the main PIG's bitmap count, when known
    const TableFile* Base = nullptr;        // the main file a robot file extends, when known
};

std::vector<TableFinding> CheckTableFile(const TableFile& file, const TableCheckContext& context = {});
bool HasErrors(const std::vector<TableFinding>& findings);

// The allowed range of one value of `field` when `v` lies outside it ("0 … 52 (weapons) or 255
// (none)"), nothing when `v` is allowed; `counts` as ReferenceCounts gives them. Vector components
// are checked against the field's own range only.
std::optional<std::string> ValueOutsideRange(const FieldLayout& field, std::int64_t v, const std::vector<std::int64_t>& counts);

// How many rows each referenced table has for `file` (what its references may point at).
std::vector<std::int64_t> ReferenceCounts(const TableFile& file, const TableCheckContext& context);

} // namespace zev

/*
 * Copies one robot's row, the joints of its animations and its model row from a main file's tables
 * into the matching tables of an HXM. CopyRobotIntoHxm checks the file kinds and the robot number
 * before it writes, then builds each new row with Replacement and stores it with Put. The new row
 * carries the main file's row number in its index field, and Put goes by that number to find the
 * row to overwrite.
 */
#include "core/tables/RobotCopy.h"

#include "core/base/Error.h"

#include <algorithm>
#include <cstring>

namespace zev {

namespace {

// The replacement row for main-file row `source` of `from`: the index, then the same fields.
TableRow Replacement(const TableSchema& to, const GameTable& from, std::size_t source)
{
    const TableRow& src = from.Rows[source];
    TableRow row;
    row.Bytes.assign(to.RowSize(), 0);
    SetValue(*to.Find("index"), row, static_cast<std::int64_t>(source));
    // Fields are matched by name, as the two layouts can place them differently; one that the
    // target lacks or holds in another size is not copied.
    for (const auto& f : from.Schema->Fields()) {
        const FieldLayout* t = to.Find(f.Spec.Name);
        if (t && t->Size == f.Size)
            std::memcpy(row.Bytes.data() + t->Offset, src.Bytes.data() + f.Offset, f.Size);
    }
    row.Blob = src.Blob;
    return row;
}

void Put(GameTable& table, TableRow row)
{
    const FieldLayout& index = *table.Schema->Find("index");
    // Read before `row` is moved from.
    const std::int64_t n = GetValue(index, row);
    for (auto& r : table.Rows)
        if (GetValue(index, r) == n) {
            r = std::move(row);
            return;
        }
    table.Rows.push_back(std::move(row));
}

} // namespace

void CopyRobotIntoHxm(TableFile& hxm, const TableFile& ham, std::size_t robot)
{
    if (hxm.Kind != TableFileKind::Hxm || ham.Kind != TableFileKind::Ham)
        throw FormatError("a robot is copied from a main HAM file into an HXM file");
    const GameTable& robots = *ham.Find("robots");
    if (robot >= robots.Rows.size())
        throw FormatError("robot " + std::to_string(robot) + " is not among the main file's " +
                          std::to_string(robots.Rows.size()) + " robots");
    Put(*hxm.Find("robots"), Replacement(*hxm.Find("robots")->Schema, robots, robot));

    const GameTable& joints = *ham.Find("joints");
    const FieldLayout& anim = *robots.Schema->Find("animation_joints");
    std::vector<std::size_t> used;
    // Values come in pairs, a joint count and a first joint: 3 and 10 give joints 10, 11 and 12.
    // Joint numbers past the end of the table are skipped.
    for (std::size_t e = 0; e < anim.Spec.Count; ++e) {
        const std::int64_t n = GetValue(anim, robots.Rows[robot], 2 * e);
        const std::int64_t first = GetValue(anim, robots.Rows[robot], 2 * e + 1);
        for (std::int64_t j = first; n > 0 && first >= 0 && j < first + n; ++j)
            if (static_cast<std::size_t>(j) < joints.Rows.size())
                used.push_back(static_cast<std::size_t>(j));
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (const std::size_t j : used)
        Put(*hxm.Find("joints"), Replacement(*hxm.Find("joints")->Schema, joints, j));

    const GameTable& models = *ham.Find("models");
    const std::int64_t model = GetValue(*robots.Schema, robots.Rows[robot], "model_num");
    if (model >= 0 && static_cast<std::size_t>(model) < models.Rows.size())
        Put(*hxm.Find("models"), Replacement(*hxm.Find("models")->Schema, models, static_cast<std::size_t>(model)));
}

} // namespace zev

/*
 * Condenses a loaded table file into the few numbers that mission checks compare against.
 */
#include "core/mission/HamCounts.h"

namespace zev {

HamCounts HamCountsOf(const TableFile& ham)
{
    HamCounts c;
    c.Version = ham.Version;
    // A table the file lacks counts as 0 rows, so callers get a zero limit rather than an error.
    auto rows = [&](std::string_view table) {
        const GameTable* t = ham.Find(table);
        return t ? static_cast<std::uint32_t>(t->Rows.size()) : 0u;
    };
    if (const GameTable* t = ham.Find("textures"))
        for (const auto& row : t->Rows)
            c.TextureBitmaps.push_back(static_cast<std::uint16_t>(GetValue(*t->Schema, row, "bitmap")));
    c.RobotTypes = rows("robots");
    c.RobotJoints = rows("joints");
    c.PolygonModels = rows("models");
    return c;
}

} // namespace zev

// A level's HXM as the game applies it: "HXM!", a version of 1 or more, then replaced robots,
// joints, models and object bitmaps, each by number; a number out of range stops the game. The
// file is read and judged by the game-table code, against the main table file when there is one.
#include "core/base/Error.h"
#include "core/mission/MissionRules.h"
#include "core/tables/TableChecks.h"

namespace zev {

void CheckLevelHxm(MissionCheckState& state, const FoundFile& hxm, const std::shared_ptr<const PigContents>& pig)
{
    const Bytes bytes = state.Sources.Read(hxm);
    const auto kind = TableFileKindOf(bytes);
    if (!kind || *kind != TableFileKind::Hxm) {
        state.Add(FindingSeverity::Error, "no \"HXM!\" signature: the game stops (\"ID of HXM! file incorrect\")", hxm, 0);
        return;
    }
    if (bytes.size() >= 8 && (bytes[4] | bytes[5] | bytes[6] | (bytes[7] & 0x7F)) == 0) {
        state.Add(FindingSeverity::Error, "HXM version 0: the game stops (\"HXM! version too old\")", hxm, 4);
        return;
    }
    TableFile file;
    try {
        file = ReadTableFile(bytes, hxm.Entry.empty() ? hxm.File : hxm.Entry);
    } catch (const FormatError& e) {
        state.Add(FindingSeverity::Error, std::string("the game cannot read this HXM: ") + e.what(), hxm);
        return;
    }
    TableCheckContext context;
    if (state.MainTables)
        context.Base = &*state.MainTables;
    else
        state.Add(FindingSeverity::Note,
                  "no table file: the HXM's robot, joint and model numbers were checked only against the game's limits",
                  hxm);
    if (pig)
        context.PigBitmaps = static_cast<std::int64_t>(pig->Bitmaps.size());
    for (const TableFinding& f : CheckTableFile(file, context)) {
        std::string rule = f.Table + " row " + std::to_string(f.Row) + " field " + f.Field + ": " +
                           std::to_string(f.Value) + ", allowed " + f.Allowed;
        if (f.Error)
            rule += ": the game stops or misbehaves";
        state.Add(f.Error ? FindingSeverity::Error : FindingSeverity::Warning, std::move(rule), hxm, f.Offset);
    }
}

} // namespace zev

/*
 * Tests the numbers in a table file's rows and collects a finding for each one out of reach.
 * CheckTableFile gets the row count of every reference kind from ReferenceCounts and hands the
 * counts to one Checker, which walks the tables field by field through ValueOutsideRange. Rules
 * that join several fields, such as a first index plus a count, have their own functions, which
 * run after the walk of a table and report through the same Checker. The counts are indexed by
 * RefKind throughout.
 */
#include "core/tables/TableChecks.h"

#include "core/base/Error.h"

#include <algorithm>

namespace zev {

namespace {

constexpr std::size_t Kinds = static_cast<std::size_t>(RefKind::Count);

// The engine's array sizes: what a reference may reach when the table it points into is not known.
std::vector<std::int64_t> EngineMaxima()
{
    // A kind that gets no size below keeps 0, and ValueOutsideRange then allows no reference of
    // that kind.
    std::vector<std::int64_t> c(Kinds, 0);
    auto set = [&](RefKind k, std::int64_t v) { c[static_cast<std::size_t>(k)] = v; };
    set(RefKind::Bitmap, MaxGameBitmaps);
    set(RefKind::Texture, 1200);
    set(RefKind::Sound, 254);
    set(RefKind::SoundFile, 254);
    set(RefKind::Vclip, 110);
    set(RefKind::Eclip, 110);
    set(RefKind::Wclip, 60);
    set(RefKind::Robot, 85);
    set(RefKind::Joint, 1600);
    set(RefKind::Weapon, 70);
    set(RefKind::Powerup, 50);
    set(RefKind::Model, 200);
    set(RefKind::ObjBitmap, 610);
    set(RefKind::ObjBitmapPointer, 610);
    return c;
}

std::int64_t Rows(const TableFile& f, std::string_view table)
{
    // A table the file does not have counts as empty, not as an error.
    const GameTable* t = f.Find(table);
    return t ? static_cast<std::int64_t>(t->Rows.size()) : 0;
}

void CountsOfMain(const TableFile& f, std::vector<std::int64_t>& c)
{
    auto set = [&](RefKind k, std::int64_t v) { c[static_cast<std::size_t>(k)] = v; };
    set(RefKind::Texture, Rows(f, "textures"));
    set(RefKind::Sound, Rows(f, "sounds"));
    // Without this table the count already in `c` stays; setting it to 0 rows would make every
    // sound file reference a finding.
    if (f.Find("sound_files"))
        set(RefKind::SoundFile, Rows(f, "sound_files"));
    set(RefKind::Vclip, Rows(f, "vclips"));
    set(RefKind::Eclip, Rows(f, "eclips"));
    set(RefKind::Wclip, Rows(f, "wclips"));
    set(RefKind::Robot, Rows(f, "robots"));
    set(RefKind::Joint, Rows(f, "joints"));
    set(RefKind::Weapon, Rows(f, "weapons"));
    set(RefKind::Powerup, Rows(f, "powerups"));
    set(RefKind::Model, Rows(f, "models"));
    set(RefKind::ObjBitmap, Rows(f, "object_bitmaps"));
    set(RefKind::ObjBitmapPointer, Rows(f, "object_bitmaps"));
}

std::string FieldName(const FieldLayout& f, std::size_t element, std::size_t count)
{
    std::string s(f.Spec.Name);
    if (count > 1)
        s += "[" + std::to_string(element) + "]";
    return s;
}

std::string RangeText(std::int64_t min, std::int64_t max) { return std::to_string(min) + " … " + std::to_string(max); }

// Walks the rows of a table and turns bad values into findings. It keeps a reference to the
// caller's list, which must outlive it, and a pointer to the current table, from which Add works
// out file offsets.
class Checker {
public:
    Checker(std::vector<std::int64_t> counts, std::vector<TableFinding>& out) : Counts(std::move(counts)), Out(out) {}

    void Table(const GameTable& t)
    {
        // Must be set before the rows are walked, since Add asks this table for the offsets.
        Current = &t;
        const TableSchema& s = *t.Schema;
        for (std::size_t r = 0; r < t.Rows.size(); ++r) {
            const TableRow& row = t.Rows[r];
            for (const auto& f : s.Fields())
                Field(s, f, row, static_cast<std::int64_t>(r));
        }
    }

    std::int64_t Count(RefKind k) const { return Counts[static_cast<std::size_t>(k)]; }

    // `at`: the field and value whose place in the file the finding names.
    void Add(const TableSchema& s, std::int64_t row, std::string field, std::int64_t value, std::string allowed,
             const FieldLayout* at = nullptr, std::size_t atValue = 0)
    {
        TableFinding f{true, std::string(s.Name()), row, std::move(field), value, std::move(allowed), std::nullopt};
        // ValueOffset gives nothing for a row that was not read from a file, and the finding then
        // names no offset.
        if (Current && at)
            f.Offset = Current->ValueOffset(static_cast<std::size_t>(row), *at, atValue);
        Out.push_back(std::move(f));
    }
    void Begin(const GameTable& t) { Current = &t; }

private:
    void Field(const TableSchema& s, const FieldLayout& f, const TableRow& row, std::int64_t r)
    {
        if (f.Spec.Type == FieldType::Text || f.Spec.Type == FieldType::Pad)
            return;
        std::size_t inUse = f.Spec.Count;
        // Elements past the in-use count are not checked, as their contents do not matter. The
        // count is clamped first: -1 checks no element, and 9 in a field of 5 checks 5.
        if (!f.Spec.InUseField.empty()) {
            const std::int64_t n = GetValue(s, row, f.Spec.InUseField);
            inUse = static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, f.Spec.Count));
        }
        // A minimum above the maximum means that the field has no range of its own.
        const bool ranged = f.Spec.Min <= f.Spec.Max;
        if (!ranged && f.Spec.Ref == RefKind::None)
            return;
        for (std::size_t e = 0; e < inUse; ++e)
            for (std::size_t c = 0; c < f.Spec.Width; ++c) {
                // Values are stored element after element: with a width of 3, component 1 of
                // element 2 is value 2 * 3 + 1 = 7.
                const std::int64_t v = GetValue(f, row, e * f.Spec.Width + c);
                if (auto allowed = ValueOutsideRange(f, v, Counts))
                    Add(s, r, FieldName(f, e, f.Spec.Count), v, *allowed, &f, e * f.Spec.Width + c);
            }
    }

    std::vector<std::int64_t> Counts;
    std::vector<TableFinding>& Out;
    const GameTable* Current = nullptr;
};

void CheckModels(Checker& ck, const GameTable& t)
{
    const TableSchema& s = *t.Schema;
    const std::int64_t pointers = ck.Count(RefKind::ObjBitmapPointer);
    for (std::size_t r = 0; r < t.Rows.size(); ++r) {
        const auto& row = t.Rows[r];
        const std::int64_t first = GetValue(s, row, "first_texture");
        const std::int64_t n = GetValue(s, row, "n_textures");
        // The whole run of textures must fit, not just its start. With 610 pointers, a model with
        // 5 textures may start at 605 at the latest; 606 gives 611 and is reported as allowed 0 …
        // 605. The max below keeps the upper bound from going negative when the count alone is too
        // large.
        if (first + n > pointers)
            ck.Add(s, static_cast<std::int64_t>(r), "first_texture", first,
                   RangeText(0, std::max<std::int64_t>(0, pointers - n)) + " with " + std::to_string(n) +
                       " textures (object bitmap pointers)",
                   s.Find("first_texture"));
        // Clamped so that the loop reads at most 10 parents, whatever number the row holds.
        const std::int64_t submodels = std::clamp<std::int64_t>(GetValue(s, row, "n_models"), 0, 10);
        for (std::int64_t i = 0; i < submodels; ++i) {
            const std::int64_t parent = GetValue(s, row, "submodel_parents", static_cast<std::size_t>(i));
            // 255 marks a submodel without a parent. Other parents must be among the submodels in
            // use, so with 4 submodels a parent of 4 is reported.
            if (parent != 255 && parent >= submodels)
                ck.Add(s, static_cast<std::int64_t>(r), "submodel_parents[" + std::to_string(i) + "]", parent,
                       RangeText(0, submodels - 1) + " (submodels) or 255 (none)", s.Find("submodel_parents"),
                       static_cast<std::size_t>(i));
        }
    }
}

void CheckRobotJoints(Checker& ck, const GameTable& t)
{
    const TableSchema& s = *t.Schema;
    const FieldLayout* f = s.Find("animation_joints");
    const std::int64_t joints = ck.Count(RefKind::Joint);
    for (std::size_t r = 0; r < t.Rows.size(); ++r) {
        for (std::size_t e = 0; e < f->Spec.Count; ++e) {
            const std::int64_t n = GetValue(*f, t.Rows[r], 2 * e);
            const std::int64_t first = GetValue(*f, t.Rows[r], 2 * e + 1);
            // An animation without joints never uses its first joint, so that number may be
            // anything.
            if (n == 0)
                continue;
            // The finding gives the first joint as the bad value, even when the joint count is
            // what pushes the run past the end; the count stands in the allowed text.
            if (n < 0 || first < 0 || first + n > joints)
                ck.Add(s, static_cast<std::int64_t>(r), "animation_joints[" + std::to_string(e) + "]", first,
                       "first joint and " + std::to_string(n) + " joints inside 0 … " + std::to_string(joints - 1) + " (joints)",
                       f, 2 * e + 1);
        }
    }
}

void CheckSoundFiles(Checker& ck, const GameTable& t, std::size_t dataSize)
{
    const TableSchema& s = *t.Schema;
    for (std::size_t r = 0; r < t.Rows.size(); ++r) {
        const std::int64_t offset = GetValue(s, t.Rows[r], "offset");
        const std::int64_t length = GetValue(s, t.Rows[r], "length");
        // The sound must end inside the data: with 1000 bytes of data, offset 800 and length 300
        // end at 1100, and the allowed range reads 0 … 700. A negative length counts as 0 in that
        // text, so the bound does not exceed the data size.
        if (offset < 0 || length < 0 || offset + length > static_cast<std::int64_t>(dataSize))
            ck.Add(s, static_cast<std::int64_t>(r), "offset", offset,
                   "0 … " + std::to_string(static_cast<std::int64_t>(dataSize) - std::max<std::int64_t>(length, 0)) +
                       " with " + std::to_string(length) + " bytes (sound data)",
                   s.Find("offset"));
    }
}

} // namespace

std::optional<std::string> ValueOutsideRange(const FieldLayout& f, std::int64_t v, const std::vector<std::int64_t>& counts)
{
    // Tested first, because the none value may lie outside both the field's range and the table.
    if (f.Spec.NoneAllowed && v == NoneValue(f.Spec))
        return std::nullopt;
    if (f.Spec.Min <= f.Spec.Max && (v < f.Spec.Min || v > f.Spec.Max))
        return RangeText(f.Spec.Min, f.Spec.Max) + (f.Spec.NoneAllowed ? " or " + std::to_string(NoneValue(f.Spec)) + " (none)" : "");
    if (f.Spec.Ref == RefKind::None || f.Spec.Width != 1)
        return std::nullopt;
    // `counts` must have an entry for every RefKind, as it is indexed without a check.
    const std::int64_t n = counts[static_cast<std::size_t>(f.Spec.Ref)];
    if (v >= 0 && v < n)
        return std::nullopt;
    // A count of 53 reads as 0 … 52; an empty table has no valid index to name.
    std::string allowed = n > 0 ? RangeText(0, n - 1) : std::string("nothing");
    allowed += " (" + std::string(RefKindName(f.Spec.Ref)) + ")";
    if (f.Spec.NoneAllowed)
        allowed += " or " + std::to_string(NoneValue(f.Spec)) + " (none)";
    return allowed;
}

std::string TableFinding::Line() const
{
    std::string s = std::string(Error ? "error: " : "warning: ") + Table + " row " + std::to_string(Row) + " field " + Field +
                    ": " + std::to_string(Value) + ", allowed " + Allowed;
    if (Offset)
        s += " (offset " + GroupDigits(*Offset) + ")";
    return s;
}

bool HasErrors(const std::vector<TableFinding>& findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const TableFinding& f) { return f.Error; });
}

std::vector<std::int64_t> ReferenceCounts(const TableFile& file, const TableCheckContext& context)
{
    // Built in layers, each overwriting the one before: the engine's sizes, then the main file a
    // robot file extends, then what the file itself brings. Changing the order would let a general
    // limit replace a known count.
    auto c = EngineMaxima();
    auto set = [&](RefKind k, std::int64_t v) { c[static_cast<std::size_t>(k)] = v; };
    if (context.Base)
        CountsOfMain(*context.Base, c);
    switch (file.Kind) {
    case TableFileKind::Ham: CountsOfMain(file, c); break;
    // The rows of an HXM replace rows by number and add none, so the counts found so far stand.
    case TableFileKind::Hxm: break;
    // With 4 weapons in the file the total is 62 + 4 = 66, so weapon numbers 0 … 65 are allowed.
    case TableFileKind::ExtraHam:
        // The engine puts the extra rows after the original game's, whatever the main file holds.
        set(RefKind::Weapon, 62 + Rows(file, "weapons"));
        set(RefKind::Robot, 66 + Rows(file, "robots"));
        set(RefKind::Joint, 1145 + Rows(file, "joints"));
        set(RefKind::Model, 166 + Rows(file, "models"));
        set(RefKind::ObjBitmap, 422 + Rows(file, "object_bitmaps"));
        set(RefKind::ObjBitmapPointer, 502 + Rows(file, "object_bitmap_pointers"));
        break;
    }
    // No table file sets the bitmap count, so without a PIG the engine's maximum stays in force.
    if (context.PigBitmaps)
        set(RefKind::Bitmap, *context.PigBitmaps);
    return c;
}

std::vector<TableFinding> CheckTableFile(const TableFile& file, const TableCheckContext& context)
{
    std::vector<TableFinding> out;
    Checker ck(ReferenceCounts(file, context), out);
    for (const auto& t : file.Tables) {
        ck.Table(t);
        ck.Begin(t);
        // Chosen by field rather than by table name, so any table with such a field gets the
        // check.
        if (t.Schema->Find("first_texture"))
            CheckModels(ck, t);
        if (t.Schema->Find("animation_joints"))
            CheckRobotJoints(ck, t);
        // This check needs the size of the sound data as well, which belongs to the file and not
        // to the table.
        if (t.Schema == &schemas::SoundFiles())
            CheckSoundFiles(ck, t, static_cast<std::size_t>(file.SoundDataSize()));
    }
    return out;
}

} // namespace zev

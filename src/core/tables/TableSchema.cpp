/*
 * Describes, field by field, how the rows of the game's tables lie in bytes, and reads and writes
 * single values through that description. Small helpers build lists of FieldSpec; the TableSchema
 * constructor turns a list into FieldLayout entries with offsets, and the functions in schemas
 * hold the finished schemas as statics, shared by const reference. A caller looks up a FieldLayout
 * by name and passes it with a TableRow to GetValue, SetValue or GetText, which work straight on
 * the row's bytes. Within a part, list order is byte order, so moving a field changes the format.
 * Ranges, references and in-use links are only recorded here; the value functions do not check
 * them.
 */
#include "core/tables/TableSchema.h"

#include "core/base/Error.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace zev {

namespace {

// Short spellings for the field lists below.
FieldSpec F(std::string_view name, FieldType type, std::string_view unit = {})
{
    // Starts from FieldSpec's defaults, so a plain F(...) is a single value in the first part.
    // Name and unit arrive as views: pass literals, or text that lasts as long as the program, as
    // VclipFields does.
    FieldSpec s{};
    s.Name = name;
    s.Type = type;
    s.Unit = unit;
    return s;
}
// Like the helpers after it, takes a spec by value and returns the changed copy. Each sets members
// of its own, so they nest in any order, as in Part(Ref(F(...), ...), 1).
FieldSpec Ref(FieldSpec s, RefKind ref, bool noneAllowed = false)
{
    s.Ref = ref;
    s.NoneAllowed = noneAllowed;
    return s;
}
// Count times width values lie one after another, and GetValue's value index runs through them
// flat. With 45 pairs (count 45, width 2) the indices go from 0 to 89, and pair 3 starts at index
// 6.
FieldSpec Arr(FieldSpec s, std::uint16_t count, std::uint8_t width = 1)
{
    s.Count = count;
    s.Width = width;
    return s;
}
// The limits are only stored: SetValue writes a value outside them without complaint, so a caller
// that needs them kept must compare for itself.
FieldSpec Range(FieldSpec s, std::int64_t min, std::int64_t max)
{
    s.Min = min;
    s.Max = max;
    return s;
}
// Names the field of the same row that tells how many of this array's values count. The name must
// be spelt as in the finished list, prefix included.
FieldSpec InUse(FieldSpec s, std::string_view field)
{
    s.InUseField = field;
    return s;
}
FieldSpec Part(FieldSpec s, std::uint8_t part)
{
    s.Part = part;
    return s;
}
FieldSpec Bytes(std::string_view name, FieldType type, std::uint16_t count) { return Arr(F(name, type), count); }
FieldSpec Vec(std::string_view name, std::uint16_t count = 1, std::string_view unit = "units")
{
    return Arr(F(name, FieldType::Fix, unit), count, 3);
}

constexpr std::uint16_t Difficulties = 5;
// The highest index, one less than MaxGameBitmaps (2620), because numbering starts at 0.
constexpr std::int64_t MaxBitmapNumber = 2619; // the engine's bitmap array
// The gun, submodel and frame counts here set array sizes in the rows, so changing one shifts the
// fields behind it and the row no longer fits the file. RobotGuns also enters animation_joints: (8
// + 1) * 5 = 45 pairs.
constexpr std::uint16_t RobotGuns = 8;
constexpr std::uint16_t Submodels = 10;
constexpr std::uint16_t VclipFrames = 30;
constexpr std::uint16_t WclipFrames = 50;
constexpr std::uint16_t ReactorGuns = 8;
constexpr std::uint16_t ShipGuns = 8;

// The 82-byte clip that Vclips uses alone and Eclips uses as the start of its row. The prefix is
// needed there because an eclip has its own flags and sound: IndexOf returns the first match, so
// without it the clip's fields would hide them. The in-use link goes through name() too, giving
// clip_num_frames.
std::vector<FieldSpec> VclipFields(std::string_view prefix)
{
    // Names in an effect clip carry the prefix; the texts live as long as the program.
    static std::deque<std::string> names; // elements never move
    // An empty prefix returns the literal itself. Otherwise the joined text needs an owner that
    // stays put, since the spec keeps a view of it; a vector of strings would move short texts
    // when it grows and leave the views dangling.
    auto name = [&](std::string_view n) -> std::string_view {
        if (prefix.empty())
            return n;
        names.push_back(std::string(prefix) + std::string(n));
        return names.back();
    };
    return {
        F(name("play_time"), FieldType::Fix, "s"),
        Ref(Range(F(name("num_frames"), FieldType::S32, "frames"), 0, VclipFrames), RefKind::None, true),
        F(name("frame_time"), FieldType::Fix, "s"),
        F(name("flags"), FieldType::S32),
        Ref(F(name("sound"), FieldType::S16), RefKind::Sound, true),
        InUse(Ref(Arr(F(name("frames"), FieldType::S16), VclipFrames), RefKind::Bitmap), name("num_frames")),
        F(name("light_value"), FieldType::Fix, "light"),
    };
}

// A row of 480 bytes, the arrays stored at full size whatever n_guns says. References held in U8
// fields use 255 for none, those in S16 or S32 fields -1; weapon_type admits no none value,
// weapon_type2 does. The pad field keeps its three bytes as read, so they survive a round trip.
std::vector<FieldSpec> RobotFields()
{
    return {
        Ref(F("model_num", FieldType::S32), RefKind::Model, true),
        Vec("gun_points", RobotGuns),
        Arr(F("gun_submodels", FieldType::U8), RobotGuns),
        Ref(F("exp1_vclip", FieldType::S16), RefKind::Vclip, true),
        Ref(F("exp1_sound", FieldType::S16), RefKind::Sound, true),
        Ref(F("exp2_vclip", FieldType::S16), RefKind::Vclip, true),
        Ref(F("exp2_sound", FieldType::S16), RefKind::Sound, true),
        Ref(F("weapon_type", FieldType::U8), RefKind::Weapon),
        Ref(F("weapon_type2", FieldType::U8), RefKind::Weapon, true),
        Range(F("n_guns", FieldType::U8, "guns"), 0, RobotGuns),
        F("contains_id", FieldType::U8),
        F("contains_count", FieldType::U8),
        Range(F("contains_prob", FieldType::U8, "1/16"), 0, 16),
        F("contains_type", FieldType::U8),
        F("kamikaze", FieldType::U8),
        F("score_value", FieldType::S16, "points"),
        F("badass", FieldType::U8),
        F("energy_drain", FieldType::U8),
        F("lighting", FieldType::Fix, "light"),
        F("strength", FieldType::Fix, "hit points"),
        F("mass", FieldType::Fix),
        F("drag", FieldType::Fix),
        Arr(F("field_of_view", FieldType::Fix, "cosine"), Difficulties),
        Arr(F("firing_wait", FieldType::Fix, "s"), Difficulties),
        Arr(F("firing_wait2", FieldType::Fix, "s"), Difficulties),
        Arr(F("turn_time", FieldType::Fix, "s"), Difficulties),
        Arr(F("max_speed", FieldType::Fix, "units/s"), Difficulties),
        Arr(F("circle_distance", FieldType::Fix, "units"), Difficulties),
        Arr(F("rapidfire_count", FieldType::U8, "shots"), Difficulties),
        Arr(F("evade_speed", FieldType::U8), Difficulties),
        F("cloak_type", FieldType::U8),
        F("attack_type", FieldType::U8),
        Ref(F("see_sound", FieldType::U8), RefKind::Sound, true),
        Ref(F("attack_sound", FieldType::U8), RefKind::Sound, true),
        Ref(F("claw_sound", FieldType::U8), RefKind::Sound, true),
        Ref(F("taunt_sound", FieldType::U8), RefKind::Sound, true),
        F("boss_flag", FieldType::U8),
        F("companion", FieldType::U8),
        F("smart_blobs", FieldType::U8),
        F("energy_blobs", FieldType::U8),
        F("thief", FieldType::U8),
        F("pursuit", FieldType::U8),
        F("lightcast", FieldType::U8),
        F("death_roll", FieldType::U8),
        F("flags", FieldType::U8),
        Bytes("pad", FieldType::Pad, 3),
        Ref(F("deathroll_sound", FieldType::U8), RefKind::Sound, true),
        F("glow", FieldType::U8),
        F("behavior", FieldType::U8),
        F("aim", FieldType::U8),
        // Per gun (and one for the whole robot), per animation state: joint count and first joint.
        Arr(F("animation_joints", FieldType::S16), (RobotGuns + 1) * 5, 2),
        F("check_value", FieldType::U32),
    };
}

// Eight bytes: the joint number and three signed 16-bit angles.
std::vector<FieldSpec> JointFields()
{
    return {F("joint", FieldType::S16), Arr(F("angles", FieldType::Angle, "1/65536 turn"), 1, 3)};
}

// The main part takes 734 bytes; dying_model and dead_model follow as two parts of 4 bytes each,
// numbered dyingPart and dyingPart + 1. With dyingPart 1 the parts are 0, 1 and 2 and the row has
// 742 bytes. model_data_size may not go negative, as it gives the length of the data that belongs
// to the model.
std::vector<FieldSpec> ModelFields(std::uint8_t dyingPart)
{
    return {
        Range(F("n_models", FieldType::S32, "submodels"), 0, Submodels),
        Range(F("model_data_size", FieldType::S32, "bytes"), 0, std::numeric_limits<std::int32_t>::max()),
        F("model_data_ptr", FieldType::S32),
        Arr(F("submodel_ptrs", FieldType::S32), Submodels),
        Vec("submodel_offsets", Submodels),
        Vec("submodel_norms", Submodels),
        Vec("submodel_pnts", Submodels),
        Arr(F("submodel_rads", FieldType::Fix, "units"), Submodels),
        Arr(F("submodel_parents", FieldType::U8), Submodels),
        Vec("submodel_mins", Submodels),
        Vec("submodel_maxs", Submodels),
        Vec("mins"),
        Vec("maxs"),
        F("rad", FieldType::Fix, "units"),
        F("n_textures", FieldType::U8, "textures"),
        F("first_texture", FieldType::U16),
        F("simpler_model", FieldType::U8),
        Part(Ref(F("dying_model", FieldType::S32), RefKind::Model, true), dyingPart),
        Part(Ref(F("dead_model", FieldType::S32), RefKind::Model, true), static_cast<std::uint8_t>(dyingPart + 1)),
    };
}

// Version 3 rows have three more fields than version 2: children (1 byte), multi_damage_scale (4)
// and hires_picture (2), so 125 bytes against 118. They are pushed at their place in the row, not
// gathered at the end, because the offsets follow the list.
std::vector<FieldSpec> WeaponFields(int version)
{
    const bool v3 = version >= 3;
    std::vector<FieldSpec> f = {
        F("render_type", FieldType::U8),
        F("persistent", FieldType::U8),
        Ref(F("model_num", FieldType::S16), RefKind::Model, true),
        Ref(F("model_num_inner", FieldType::S16), RefKind::Model, true),
        Ref(F("flash_vclip", FieldType::S8), RefKind::Vclip, true),
        Ref(F("robot_hit_vclip", FieldType::S8), RefKind::Vclip, true),
        Ref(F("flash_sound", FieldType::S16), RefKind::Sound, true),
        Ref(F("wall_hit_vclip", FieldType::S8), RefKind::Vclip, true),
        F("fire_count", FieldType::U8, "shots"),
        Ref(F("robot_hit_sound", FieldType::S16), RefKind::Sound, true),
        F("ammo_usage", FieldType::U8),
        Ref(F("weapon_vclip", FieldType::S8), RefKind::Vclip, true),
        Ref(F("wall_hit_sound", FieldType::S16), RefKind::Sound, true),
        F("destroyable", FieldType::U8),
        F("matter", FieldType::U8),
        F("bounce", FieldType::U8),
        F("homing_flag", FieldType::U8),
        F("speedvar", FieldType::U8),
        F("flags", FieldType::U8),
        F("flash", FieldType::U8),
        F("afterburner_size", FieldType::U8),
    };
    // Takes offset 26, so energy_usage starts at 27 in version 3 and at 26 in version 2.
    if (v3)
        f.push_back(Ref(F("children", FieldType::S8), RefKind::Weapon, true));
    f.push_back(F("energy_usage", FieldType::Fix, "energy"));
    f.push_back(F("fire_wait", FieldType::Fix, "s"));
    if (v3)
        f.push_back(F("multi_damage_scale", FieldType::Fix));
    f.push_back(Ref(F("bitmap", FieldType::S16), RefKind::Bitmap));
    f.push_back(F("blob_size", FieldType::Fix, "units"));
    f.push_back(F("flash_size", FieldType::Fix, "units"));
    f.push_back(F("impact_size", FieldType::Fix, "units"));
    f.push_back(Arr(F("strength", FieldType::Fix, "damage"), Difficulties));
    f.push_back(Arr(F("speed", FieldType::Fix, "units/s"), Difficulties));
    f.push_back(F("mass", FieldType::Fix));
    f.push_back(F("drag", FieldType::Fix));
    f.push_back(F("thrust", FieldType::Fix));
    f.push_back(F("po_len_to_width_ratio", FieldType::Fix));
    f.push_back(F("light", FieldType::Fix, "light"));
    f.push_back(F("lifetime", FieldType::Fix, "s"));
    f.push_back(F("damage_radius", FieldType::Fix, "units"));
    f.push_back(Ref(F("picture", FieldType::S16), RefKind::Bitmap));
    if (v3)
        f.push_back(Ref(F("hires_picture", FieldType::S16), RefKind::Bitmap));
    return f;
}

// Puts the row number ahead of the fields, for tables whose rows replace rows of another table.
// The list comes by value, so the insertion touches only this copy; the fields behind the index
// move up by its size, 4 bytes for the U32 indices used below.
std::vector<FieldSpec> WithIndex(FieldSpec index, std::vector<FieldSpec> fields)
{
    fields.insert(fields.begin(), index);
    return fields;
}

} // namespace

// Text for people, not a key: "object bitmaps" here is "object_bitmaps" as a schema's name, and
// "bitmaps" has no schema in this list at all. None, Count and a number outside the enum give an
// empty text.
std::string_view RefKindName(RefKind kind)
{
    switch (kind) {
    case RefKind::None: return "";
    case RefKind::Bitmap: return "bitmaps";
    case RefKind::Texture: return "textures";
    case RefKind::Sound: return "sounds";
    case RefKind::SoundFile: return "sound files";
    case RefKind::Vclip: return "vclips";
    case RefKind::Eclip: return "eclips";
    case RefKind::Wclip: return "wclips";
    case RefKind::Robot: return "robots";
    case RefKind::Joint: return "joints";
    case RefKind::Weapon: return "weapons";
    case RefKind::Powerup: return "powerups";
    case RefKind::Model: return "models";
    case RefKind::ObjBitmap: return "object bitmaps";
    case RefKind::ObjBitmapPointer: return "object bitmap pointers";
    case RefKind::Count: break;
    }
    return "";
}

// Bytes of one value, not of the whole field; Text and Pad count each byte as a value. Offsets,
// type limits and the byte loops all build on this, so a new FieldType needs its size here as well
// as its case in GetValue.
std::size_t ValueSize(FieldType type)
{
    switch (type) {
    case FieldType::U8:
    case FieldType::S8:
    case FieldType::Text:
    case FieldType::Pad: return 1;
    case FieldType::U16:
    case FieldType::S16:
    case FieldType::Angle: return 2;
    case FieldType::U32:
    case FieldType::S32:
    case FieldType::Fix: return 4;
    }
    return 1;
}

// Must agree with the casts in GetValue: a type read there through a signed cast belongs here, or
// TypeMin, TypeMax and NoneValue give wrong limits for it.
bool IsSigned(FieldType type)
{
    return type == FieldType::S8 || type == FieldType::S16 || type == FieldType::S32 || type == FieldType::Fix ||
           type == FieldType::Angle;
}

std::int64_t TypeMin(FieldType type)
{
    if (!IsSigned(type))
        return 0;
    // For S16 this is -(1 << 15) = -32768. The shifted 1 is 64 bits wide, so the 32-bit types do
    // not overflow.
    return -(std::int64_t{1} << (8 * ValueSize(type) - 1));
}

std::int64_t TypeMax(FieldType type)
{
    const auto bits = 8 * ValueSize(type);
    // S16 gives (1 << 15) - 1 = 32767, U8 gives (1 << 8) - 1 = 255. U32 shifts by 32, which only a
    // 64-bit operand allows.
    return IsSigned(type) ? (std::int64_t{1} << (bits - 1)) - 1 : (std::int64_t{1} << bits) - 1;
}

// The value whose bits are all set: -1 for signed types, 255 for U8, 4294967295 for U32. It is
// worked out from the type alone, so look at NoneAllowed before taking a match to mean "none".
std::int64_t NoneValue(const FieldSpec& spec) { return IsSigned(spec.Type) ? -1 : TypeMax(spec.Type); }

TableSchema::TableSchema(std::string_view name, std::string_view rowName, std::vector<FieldSpec> fields,
                         std::string_view blobSizeField)
    : TableName(name), Row(rowName)
{
    std::size_t parts = 0;
    // The highest part number decides how many parts there are; a number skipped in between would
    // become a part of zero bytes.
    for (const auto& f : fields)
        parts = std::max<std::size_t>(parts, f.Part + 1u);
    PartStart.assign(parts, 0);
    PartBytes.assign(parts, 0);
    // A row's bytes hold its parts one after another, each part's fields in their order.
    for (std::size_t part = 0; part < parts; ++part) {
        // One pass over the list per part, so Layout is sorted by part, and IndexOf counts in that
        // order, not in the list's. For Textures the bitmap fills bytes 0 to 1 and part 1 begins
        // at 2, which gives PartStart {0, 2} and PartBytes {2, 20}.
        PartStart[part] = Size;
        for (const auto& f : fields) {
            if (f.Part != part)
                continue;
            FieldLayout l;
            l.Spec = f;
            l.ValueSize = ValueSize(f.Type);
            // Ten vectors of Fix, such as submodel_offsets, take 4 * 10 * 3 = 120 bytes.
            l.Size = l.ValueSize * f.Count * f.Width;
            l.Offset = Size;
            Size += l.Size;
            Layout.push_back(l);
        }
        PartBytes[part] = Size - PartStart[part];
    }
    // Has to come after the loop, since IndexOf searches the finished Layout. A misspelt name
    // raises no error here; the lookup just yields -1.
    if (!blobSizeField.empty())
        BlobField = IndexOf(blobSizeField);
}

// The pointer leads into this schema's own Layout and is good as long as the schema is. An unknown
// name gives nullptr.
const FieldLayout* TableSchema::Find(std::string_view name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &Layout[static_cast<std::size_t>(i)];
}

// Compares exactly and stops at the first match, so names must differ within a schema.
int TableSchema::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < Layout.size(); ++i)
        if (Layout[i].Spec.Name == name)
            return static_cast<int>(i);
    return -1;
}

// Reads a little-endian value, whatever the machine's byte order. The row must hold the full row
// size and value must be below Count * Width; neither is checked. The 64-bit result has room for
// both U32 and S32.
std::int64_t GetValue(const FieldLayout& field, const TableRow& row, std::size_t value)
{
    // In Robots, firing_wait starts at byte 164, so its value 2 is read from 164 + 2 * 4 = 172.
    const std::uint8_t* p = row.Bytes.data() + field.Offset + value * field.ValueSize;
    switch (field.Spec.Type) {
    case FieldType::U8:
    case FieldType::Text:
    case FieldType::Pad: return p[0];
    case FieldType::S8: return static_cast<std::int8_t>(p[0]);
    case FieldType::U16: return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    // The bytes FF FF make 65535 first; the 16-bit cast turns that into -1, the none value for
    // such fields.
    case FieldType::S16:
    case FieldType::Angle: return static_cast<std::int16_t>(p[0] | (p[1] << 8));
    case FieldType::U32:
        // The top byte is widened to unsigned before the shift: as a plain int, a byte of 0x80 or
        // more would be shifted into the sign bit.
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
    case FieldType::S32:
    case FieldType::Fix:
        return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
    }
    return 0;
}

// Stores the low ValueSize bytes, lowest first, under the same preconditions as GetValue. A value
// too large for the field is cut without an error: 300 in a U8 becomes 44. Compare with TypeMin
// and TypeMax first.
void SetValue(const FieldLayout& field, TableRow& row, std::int64_t v, std::size_t value)
{
    std::uint8_t* p = row.Bytes.data() + field.Offset + value * field.ValueSize;
    // The conversion keeps the two's complement bits, so one loop serves signed and unsigned
    // types, and -1 fills the field with FF bytes.
    const auto u = static_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < field.ValueSize; ++i)
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Searches by name on each call and throws Error, naming table and field, when there is none. For
// many rows, call Find once and use the overload that takes a FieldLayout.
std::int64_t GetValue(const TableSchema& schema, const TableRow& row, std::string_view field, std::size_t value)
{
    const FieldLayout* f = schema.Find(field);
    if (!f)
        throw Error(std::string(schema.Name()) + ": no field " + std::string(field));
    return GetValue(*f, row, value);
}

// Ends at the first zero byte or at the field's end, so a name that fills all 8 bytes of a sound
// file's name needs no terminator. Bytes behind the zero stay in the row but are not returned.
std::string GetText(const FieldLayout& field, const TableRow& row)
{
    std::string s;
    for (std::size_t i = 0; i < field.Size; ++i) {
        const auto c = row.Bytes[field.Offset + i];
        if (c == 0)
            break;
        s += static_cast<char>(c);
    }
    return s;
}

// Fix is 16.16 fixed point: 98304 gives 1.5 and -32768 gives -0.5. The 32-bit values GetValue
// returns for it convert without loss.
double FixToDouble(std::int64_t raw) { return static_cast<double>(raw) / 65536.0; }

namespace schemas {

// Built on the first call and kept until the program ends, so pointers to the schema, as in
// GameTable and TableSection, stay good. Where parts lie apart, a file of 3 rows has 6 bytes of
// bitmaps, then 3 * 20 bytes of the rest: lighting of row 1 is at 6 + 20 + 4 = 30 in the file's
// table, but at offset 6 in the row.
const TableSchema& Textures()
{
    static const TableSchema s("textures", "texture",
                               {
                                   Ref(F("bitmap", FieldType::S16), RefKind::Bitmap),
                                   Part(F("flags", FieldType::U8), 1),
                                   Part(Bytes("pad", FieldType::Pad, 3), 1),
                                   Part(F("lighting", FieldType::Fix, "light"), 1),
                                   Part(F("damage", FieldType::Fix, "damage/s"), 1),
                                   Part(Ref(F("eclip", FieldType::S16), RefKind::Eclip, true), 1),
                                   Part(Ref(F("destroyed", FieldType::S16), RefKind::Texture, true), 1),
                                   Part(F("slide_u", FieldType::S16, "1/256 per s"), 1),
                                   Part(F("slide_v", FieldType::S16, "1/256 per s"), 1),
                               });
    return s;
}

// sound_file is a row of the sound files, alt_sound another row of this same table. Both are
// single bytes, with 255 for none.
const TableSchema& SoundMap()
{
    static const TableSchema s("sounds", "sound",
                               {
                                   Ref(F("sound_file", FieldType::U8), RefKind::SoundFile, true),
                                   Part(Ref(F("alt_sound", FieldType::U8), RefKind::Sound, true), 1),
                               });
    return s;
}

const TableSchema& Vclips()
{
    static const TableSchema s("vclips", "vclip", VclipFields({}));
    return s;
}

const TableSchema& Eclips()
{
    auto f = VclipFields("clip_");
    const std::vector<FieldSpec> rest = {
        F("time_left", FieldType::Fix, "s"),
        F("frame_count", FieldType::S32),
        Ref(F("changing_wall_texture", FieldType::S16), RefKind::Texture, true),
        Ref(F("changing_object_texture", FieldType::S16), RefKind::ObjBitmapPointer, true),
        F("flags", FieldType::S32),
        Ref(F("crit_clip", FieldType::S32), RefKind::Eclip, true),
        Ref(F("dest_bm_num", FieldType::S32), RefKind::Texture, true),
        Ref(F("dest_vclip", FieldType::S32), RefKind::Vclip, true),
        Ref(F("dest_eclip", FieldType::S32), RefKind::Eclip, true),
        F("dest_size", FieldType::Fix, "units"),
        Ref(F("sound", FieldType::S32), RefKind::Sound, true),
        F("segnum", FieldType::S32),
        F("sidenum", FieldType::S32),
    };
    // The effect's own fields follow the 82 bytes of the clip, so time_left is at offset 82 and
    // the row has 130 bytes.
    f.insert(f.end(), rest.begin(), rest.end());
    static const TableSchema s("eclips", "eclip", f);
    return s;
}

// Unlike a vclip, the frames are textures rather than bitmaps, and num_frames is 16 bits wide. The
// 13 bytes of filename and the pad byte close the row at 126 bytes.
const TableSchema& Wclips()
{
    static const TableSchema s("wclips", "wclip",
                               {
                                   F("play_time", FieldType::Fix, "s"),
                                   Ref(Range(F("num_frames", FieldType::S16, "frames"), 0, WclipFrames), RefKind::None, true),
                                   InUse(Ref(Arr(F("frames", FieldType::S16), WclipFrames), RefKind::Texture), "num_frames"),
                                   Ref(F("open_sound", FieldType::S16), RefKind::Sound, true),
                                   Ref(F("close_sound", FieldType::S16), RefKind::Sound, true),
                                   F("flags", FieldType::S16),
                                   Bytes("filename", FieldType::Text, 13),
                                   Bytes("pad", FieldType::Pad, 1),
                               });
    return s;
}

const TableSchema& Robots()
{
    static const TableSchema s("robots", "robot", RobotFields());
    return s;
}

const TableSchema& Joints()
{
    static const TableSchema s("joints", "joint", JointFields());
    return s;
}

// Any version below 3 gets the version 2 layout. Both schemas carry the same table name, so choose
// by the file's version: reading a row with the other layout goes wrong from offset 26 on.
const TableSchema& Weapons(int hamVersion)
{
    static const TableSchema v2("weapons", "weapon", WeaponFields(2));
    static const TableSchema v3("weapons", "weapon", WeaponFields(3));
    return hamVersion >= 3 ? v3 : v2;
}

const TableSchema& Powerups()
{
    static const TableSchema s("powerups", "powerup",
                               {
                                   Ref(F("vclip", FieldType::S32), RefKind::Vclip, true),
                                   Ref(F("hit_sound", FieldType::S32), RefKind::Sound, true),
                                   F("size", FieldType::Fix, "units"),
                                   F("light", FieldType::Fix, "light"),
                               });
    return s;
}

// Naming model_data_size as the blob field ties it to the variable-length data of the row. Whoever
// replaces that data must set the field too, since EncodeTableFile refuses a mismatch.
const TableSchema& Models()
{
    static const TableSchema s("models", "model", ModelFields(1), "model_data_size");
    return s;
}

const TableSchema& Gauges()
{
    static const TableSchema s("gauges", "gauge",
                               {
                                   Ref(F("bitmap", FieldType::S16), RefKind::Bitmap),
                                   Part(Ref(F("hires_bitmap", FieldType::S16), RefKind::Bitmap), 1),
                               });
    return s;
}

// pointer holds a row number of this table, not a bitmap number, so reaching the bitmap takes two
// steps: the pointer, then the bitmap of the row it names.
const TableSchema& ObjBitmaps()
{
    static const TableSchema s("object_bitmaps", "object bitmap",
                               {
                                   Ref(F("bitmap", FieldType::S16), RefKind::Bitmap),
                                   Part(Ref(F("pointer", FieldType::S16), RefKind::ObjBitmap), 1),
                               });
    return s;
}

// Same table name as ObjBitmaps but without the pointer column, so Find("pointer") gives nullptr
// on this one.
const TableSchema& ObjBitmapsOnly()
{
    static const TableSchema s("object_bitmaps", "object bitmap", {Ref(F("bitmap", FieldType::S16), RefKind::Bitmap)});
    return s;
}

const TableSchema& ObjBitmapPointers()
{
    static const TableSchema s("object_bitmap_pointers", "object bitmap pointer",
                               {Ref(F("pointer", FieldType::S16), RefKind::ObjBitmap)});
    return s;
}

// model_num admits no none value here, unlike the model references of reactors, markers and exits.
// The row has 132 bytes, 96 of them for the eight gun points.
const TableSchema& Ship()
{
    static const TableSchema s("ship", "ship",
                               {
                                   Ref(F("model_num", FieldType::S32), RefKind::Model),
                                   Ref(F("explosion_vclip", FieldType::S32), RefKind::Vclip, true),
                                   F("mass", FieldType::Fix),
                                   F("drag", FieldType::Fix),
                                   F("max_thrust", FieldType::Fix),
                                   F("reverse_thrust", FieldType::Fix),
                                   F("brakes", FieldType::Fix),
                                   F("wiggle", FieldType::Fix),
                                   F("max_rotthrust", FieldType::Fix),
                                   Vec("gun_points", ShipGuns),
                               });
    return s;
}

const TableSchema& Cockpits()
{
    static const TableSchema s("cockpits", "cockpit", {Ref(F("bitmap", FieldType::S16), RefKind::Bitmap)});
    return s;
}

// Refers to a row of the pointers, not to an object bitmap directly.
const TableSchema& FirstMultiBitmap()
{
    static const TableSchema s("first_multi_bitmap", "first multiplayer bitmap",
                               {Ref(F("pointer", FieldType::S32), RefKind::ObjBitmapPointer)});
    return s;
}

// Both gun arrays are stored with all 8 entries, so the row stays at 200 bytes whatever n_guns
// says.
const TableSchema& Reactors()
{
    static const TableSchema s("reactors", "reactor",
                               {
                                   Ref(F("model_num", FieldType::S32), RefKind::Model, true),
                                   Range(F("n_guns", FieldType::S32, "guns"), 0, ReactorGuns),
                                   Vec("gun_points", ReactorGuns),
                                   Vec("gun_dirs", ReactorGuns, "direction"),
                               });
    return s;
}

const TableSchema& MarkerModel()
{
    static const TableSchema s("marker_model", "marker model", {Ref(F("model_num", FieldType::S32), RefKind::Model, true)});
    return s;
}

const TableSchema& ExitModels()
{
    static const TableSchema s("exit_models", "exit models",
                               {
                                   Ref(F("exit_model", FieldType::S32), RefKind::Model, true),
                                   Ref(F("destroyed_exit_model", FieldType::S32), RefKind::Model, true),
                               });
    return s;
}

// The limits 0 to 2619 are written as a range, with RefKind::None, and -1 is accepted beside them.
const TableSchema& BitmapTranslations()
{
    static const TableSchema s("bitmap_translations", "bitmap translation",
                               {Ref(Range(F("bitmap", FieldType::S16), 0, MaxBitmapNumber), RefKind::None, true)});
    return s;
}

// Twenty bytes a row. offset counts from the start of the sound data, not of the file; neither it
// nor length may be negative.
const TableSchema& SoundFiles()
{
    static const TableSchema s("sound_files", "sound file",
                               {
                                   Bytes("name", FieldType::Text, 8),
                                   Range(F("length", FieldType::S32, "bytes"), 0, std::numeric_limits<std::int32_t>::max()),
                                   F("data_length", FieldType::S32, "bytes"),
                                   Range(F("offset", FieldType::S32, "bytes"), 0, std::numeric_limits<std::int32_t>::max()),
                               });
    return s;
}

// Shares its table and field names with Robots, but the index moves the fields up by 4: model_num
// is at 4 instead of 0, and the row has 484 bytes. Take a FieldLayout from the schema the row was
// read with.
const TableSchema& RobotReplacements()
{
    static const TableSchema s("robots", "robot", WithIndex(Ref(F("index", FieldType::U32), RefKind::Robot), RobotFields()));
    return s;
}

const TableSchema& JointReplacements()
{
    static const TableSchema s("joints", "joint", WithIndex(Ref(F("index", FieldType::U32), RefKind::Joint), JointFields()));
    return s;
}

// The blob field is found by name, so the index in front does no harm: model_data_size just moves
// from offset 4 to 8. The index belongs to the first part, which grows to 738 bytes.
const TableSchema& ModelReplacements()
{
    static const TableSchema s("models", "model", WithIndex(Ref(F("index", FieldType::U32), RefKind::Model), ModelFields(1)),
                               "model_data_size");
    return s;
}

const TableSchema& ObjBitmapReplacements()
{
    static const TableSchema s("object_bitmaps", "object bitmap",
                               {
                                   Range(F("index", FieldType::S32), 0, 609),
                                   Ref(F("bitmap", FieldType::S16), RefKind::Bitmap),
                               });
    return s;
}

// The index is unsigned here and signed in ObjBitmapReplacements. Four FF bytes read as 4294967295
// here and as -1 there, outside 0 to 609 either way.
const TableSchema& ObjBitmapPointerReplacements()
{
    static const TableSchema s("object_bitmap_pointers", "object bitmap pointer",
                               {
                                   Range(F("index", FieldType::U32), 0, 609),
                                   Ref(F("pointer", FieldType::S16), RefKind::ObjBitmap),
                               });
    return s;
}

} // namespace schemas

} // namespace zev

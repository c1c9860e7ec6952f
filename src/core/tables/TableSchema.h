#pragma once
// The fields of every game table, each described once: name, type, unit, the engine's range and the
// table it points into. Readers, writers, the text form, the checks and the property grid all walk
// these descriptions; a row is kept as its bytes in the file, so an unchanged row is written back
// exactly, pads and all.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// Fix: signed 16.16 fixed point. Angle: signed 16-bit, 1/65536 of a turn. Text: a name padded with
// zeros (Count bytes). Pad: bytes the engine skips (Count bytes).
enum class FieldType : std::uint8_t { U8, S8, U16, S16, U32, S32, Fix, Angle, Text, Pad };

// The table a value points into, for the checks and for showing pictures.
enum class RefKind : std::uint8_t {
    None,
    Bitmap,           // the main PIG's bitmaps
    Texture,          // textures
    Sound,            // the sound map (a game sound number)
    SoundFile,        // the sound files (a sound map entry)
    Vclip,
    Eclip,
    Wclip,
    Robot,
    Joint,
    Weapon,
    Powerup,
    Model,
    ObjBitmap,        // object bitmaps
    ObjBitmapPointer, // object bitmap pointers
    Count
};
std::string_view RefKindName(RefKind kind);

struct FieldSpec {
    std::string_view Name;
    FieldType Type;
    std::uint16_t Count = 1; // elements (for Text and Pad: bytes)
    std::uint8_t Width = 1;  // values per element: 3 for a vector, 2 for a joint list entry
    std::string_view Unit = {};
    RefKind Ref = RefKind::None;
    // The value meaning "none" is allowed besides the referenced range: -1 for signed fields, the
    // largest value for unsigned ones.
    bool NoneAllowed = false;
    // The engine's fixed range, when it states one (Min > Max: none beyond the type's).
    std::int64_t Min = 1;
    std::int64_t Max = 0;
    // Only this many elements are in use: the value of the named field of the same row.
    std::string_view InUseField = {};
    // Parts of a row are laid out apart in the file (all rows' part 0, then part 1, ...).
    std::uint8_t Part = 0;
    std::string_view Description = {};
};

struct FieldLayout {
    FieldSpec Spec;
    std::size_t Offset = 0; // in the row's bytes
    std::size_t Size = 0;   // bytes of the whole field
    std::size_t ValueSize = 0;
    std::size_t Values() const { return std::size_t{Spec.Count} * Spec.Width; }
};

class TableSchema {
public:
    TableSchema(std::string_view name, std::string_view rowName, std::vector<FieldSpec> fields,
                std::string_view blobSizeField = {});

    std::string_view Name() const { return TableName; }
    std::string_view RowName() const { return Row; }
    std::span<const FieldLayout> Fields() const { return Layout; }
    const FieldLayout* Find(std::string_view name) const;
    int IndexOf(std::string_view name) const;
    std::size_t RowSize() const { return Size; }
    std::size_t Parts() const { return PartStart.size(); }
    std::size_t PartOffset(std::size_t part) const { return PartStart[part]; }
    std::size_t PartSize(std::size_t part) const { return PartBytes[part]; }
    // Polygon models carry their data after the fixed part; its size is this field's value.
    bool HasBlob() const { return BlobField >= 0; }
    int BlobSizeField() const { return BlobField; }
    // The blob sits after this part in the file (the other parts follow it).
    std::size_t BlobAfterPart() const { return 0; }

private:
    std::string_view TableName;
    std::string_view Row;
    std::vector<FieldLayout> Layout;
    std::vector<std::size_t> PartStart;
    std::vector<std::size_t> PartBytes;
    std::size_t Size = 0;
    int BlobField = -1;
};

// One row: its bytes in the file and, for a polygon model, its model data.
struct TableRow {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::uint8_t> Blob;
    std::uint64_t FileOffset = 0; // where its first part was read from
};

std::size_t ValueSize(FieldType type);
bool IsSigned(FieldType type);
// The value range the field's type can hold.
std::int64_t TypeMin(FieldType type);
std::int64_t TypeMax(FieldType type);
// The "none" value of a field (-1, or the type's largest value when unsigned).
std::int64_t NoneValue(const FieldSpec& spec);

std::int64_t GetValue(const FieldLayout& field, const TableRow& row, std::size_t value = 0);
void SetValue(const FieldLayout& field, TableRow& row, std::int64_t v, std::size_t value = 0);
std::int64_t GetValue(const TableSchema& schema, const TableRow& row, std::string_view field, std::size_t value = 0);
// The text of a Text field: up to its first zero.
std::string GetText(const FieldLayout& field, const TableRow& row);
double FixToDouble(std::int64_t raw);

// The tables of the game's files. Weapons differ between the main file's versions 2 and 3.
namespace schemas {
const TableSchema& Textures();
const TableSchema& SoundMap();
const TableSchema& Vclips();
const TableSchema& Eclips();
const TableSchema& Wclips();
const TableSchema& Robots();
const TableSchema& Joints();
const TableSchema& Weapons(int hamVersion);
const TableSchema& Powerups();
const TableSchema& Models();
const TableSchema& Gauges();
const TableSchema& ObjBitmaps();        // bitmap and pointer together (main file)
const TableSchema& ObjBitmapsOnly();    // extra-robot file
const TableSchema& ObjBitmapPointers(); // extra-robot file
const TableSchema& Ship();
const TableSchema& Cockpits();
const TableSchema& FirstMultiBitmap();
const TableSchema& Reactors();
const TableSchema& MarkerModel();
const TableSchema& ExitModels();
const TableSchema& BitmapTranslations();
const TableSchema& SoundFiles();
// Robot file replacements: an index, then the row it replaces.
const TableSchema& RobotReplacements();
const TableSchema& JointReplacements();
const TableSchema& ModelReplacements();
const TableSchema& ObjBitmapReplacements();
const TableSchema& ObjBitmapPointerReplacements();
} // namespace schemas

} // namespace zev

/*
 * Reads, writes and creates the game's table files: the main HAM, the HXM robot file and the extra
 * HAM. TableSections describes each kind as an ordered list of tables with their count rule, row
 * limit and layout, and reading, encoding and creating all follow that list, so a change to it
 * changes all three. Rows are kept as raw bytes, and bytes that belong to no table are kept as the
 * tail, so both can be written back. The sound data of an older HAM can stay in its file, in which
 * case only its range is remembered and SaveTableFile copies it across.
 */
#include "core/tables/TableFile.h"

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/SourceFile.h"

#include <algorithm>
#include <cstring>

namespace zev {

namespace {

// Signatures are compared as little-endian numbers, so the last two hex digits are the first byte
// in the file.
constexpr std::uint32_t HamSignature = 0x214D4148;      // "HAM!"
constexpr std::uint32_t HxmSignature = 0x21584D48;      // the bytes "HMX!"
constexpr std::uint32_t ExtraHamSignature = 0x5848414D; // "MAHX"
constexpr std::int64_t MaxSoundFiles = 254;

// The engine's fixed counts of the original game, beyond which a mission's extra robots lie.
constexpr std::int64_t GameWeapons = 62, GameRobots = 66, GameJoints = 1145, GameModels = 166, GameObjBitmaps = 422,
                       GameObjBitmapPointers = 502;
constexpr std::int64_t MaxWeapons = 70, MaxRobots = 85, MaxJoints = 1600, MaxModels = 200, MaxObjBitmaps = 610;

std::string What(const TableSchema& s, std::string_view what) { return std::string(s.Name()) + ": " + std::string(what); }

void ReadPart(ByteReader& r, const TableSchema& s, std::size_t part, TableRow& row)
{
    // The row's offset is where its first part starts; ValueOffset counts from it in interleaved
    // tables.
    if (part == 0)
        row.FileOffset = r.FileOffset();
    const auto b = r.Bytes(s.PartSize(part));
    std::memcpy(row.Bytes.data() + s.PartOffset(part), b.data(), b.size());
}

void ReadBlob(ByteReader& r, const TableSchema& s, std::size_t index, TableRow& row)
{
    // The size comes from the row itself, so the part that holds this field must have been read
    // already.
    const auto& field = s.Fields()[static_cast<std::size_t>(s.BlobSizeField())];
    const std::int64_t size = GetValue(field, row);
    const std::string what = std::string(s.Name()) + " row " + std::to_string(index) + ": model data";
    // Refused before the cast to size_t, which would turn -1 into a huge size.
    if (size < 0)
        r.Fail(what + " size " + std::to_string(size) + " is negative");
    r.Require(static_cast<std::size_t>(size), what);
    const auto b = r.Bytes(static_cast<std::size_t>(size));
    row.Blob.assign(b.begin(), b.end());
}

void ReadRows(ByteReader& r, const TableSection& sec, std::size_t count, GameTable& table)
{
    const TableSchema& s = *sec.Schema;
    // Checked before anything is allocated: the fixed parts of every row must be there.
    if (s.RowSize() != 0 && count > r.Remaining() / s.RowSize())
        r.Fail(What(s, std::to_string(count) + " rows of " + std::to_string(s.RowSize()) + " bytes run past the end of the data"));
    // Marks the rows as having a place in the file; without it ValueOffset returns nothing.
    table.FromFile = true;
    table.Rows.assign(count, TableRow{});
    for (auto& row : table.Rows)
        row.Bytes.assign(s.RowSize(), 0);
    // Interleaved tables hold one whole row after another, with a row's model data directly after
    // the part it follows.
    if (sec.Interleaved) {
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t part = 0; part < s.Parts(); ++part) {
                ReadPart(r, s, part, table.Rows[i]);
                if (part == s.BlobAfterPart() && s.HasBlob())
                    ReadBlob(r, s, i, table.Rows[i]);
            }
        return;
    }
    // Other tables are grouped: part 0 of every row, then part 1 of every row, and so on. The
    // model data of all rows stands together after its part, in row order. The start of each part
    // is kept so that ValueOffset can find a value later.
    for (std::size_t part = 0; part < s.Parts(); ++part) {
        table.PartStarts.push_back(r.FileOffset());
        for (auto& row : table.Rows)
            ReadPart(r, s, part, row);
        if (part == s.BlobAfterPart() && s.HasBlob())
            for (std::size_t i = 0; i < count; ++i)
                ReadBlob(r, s, i, table.Rows[i]);
    }
}

std::size_t ReadCount(ByteReader& r, const TableSection& sec)
{
    // Kept so that the message points at the count itself and not at the bytes after it.
    const std::size_t at = r.Position();
    const std::int32_t count = r.S32();
    if (count < 0 || count > sec.Limit)
        r.FailAt(What(*sec.Schema, "count " + std::to_string(count) + " outside 0 … " + std::to_string(sec.Limit) +
                                       " (the engine's limit)"),
                 at);
    return static_cast<std::size_t>(count);
}

void WriteRows(ByteWriter& w, const TableSection& sec, const GameTable& table)
{
    const TableSchema& s = *sec.Schema;
    // Every row is checked before the first one is written. A row of the wrong size would shift
    // everything after it, and model data that differs from its size field would make a reader
    // take the next bytes for the wrong thing.
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
        const auto& row = table.Rows[i];
        if (row.Bytes.size() != s.RowSize())
            throw FormatError(What(s, "row " + std::to_string(i) + " has " + std::to_string(row.Bytes.size()) +
                                          " bytes, not " + std::to_string(s.RowSize())));
        if (s.HasBlob()) {
            const auto& field = s.Fields()[static_cast<std::size_t>(s.BlobSizeField())];
            if (GetValue(field, row) != static_cast<std::int64_t>(row.Blob.size()))
                throw FormatError(What(s, "row " + std::to_string(i) + ": model data is " + std::to_string(row.Blob.size()) +
                                              " bytes, its " + std::string(field.Spec.Name) + " says " +
                                              std::to_string(GetValue(field, row))));
        }
    }
    auto part = [&](const TableRow& row, std::size_t p) {
        w.Bytes(std::span(row.Bytes).subspan(s.PartOffset(p), s.PartSize(p)));
    };
    // The order of parts and model data must mirror ReadRows exactly, or the file cannot be read
    // back.
    if (sec.Interleaved) {
        for (const auto& row : table.Rows)
            for (std::size_t p = 0; p < s.Parts(); ++p) {
                part(row, p);
                if (p == s.BlobAfterPart() && s.HasBlob())
                    w.Bytes(row.Blob);
            }
        return;
    }
    for (std::size_t p = 0; p < s.Parts(); ++p) {
        for (const auto& row : table.Rows)
            part(row, p);
        if (p == s.BlobAfterPart() && s.HasBlob())
            for (const auto& row : table.Rows)
                w.Bytes(row.Blob);
    }
}

void CheckRowCount(const TableSection& sec, const GameTable& table)
{
    // Applies the limits of reading to the rows about to be written. An UpToEnd table has no
    // stored count, yet its limit holds too.
    const auto n = static_cast<std::int64_t>(table.Rows.size());
    if (sec.Mode == CountMode::One && n != 1)
        throw FormatError(What(*sec.Schema, "has " + std::to_string(n) + " rows, not one"));
    if (n > sec.Limit)
        throw FormatError(What(*sec.Schema, std::to_string(n) + " rows, more than the engine's limit " + std::to_string(sec.Limit)));
}

} // namespace

std::string_view TableFileKindName(TableFileKind kind)
{
    switch (kind) {
    case TableFileKind::Ham: return "HAM";
    case TableFileKind::Hxm: return "HXM";
    case TableFileKind::ExtraHam: return "XHAM";
    }
    return "";
}

std::vector<TableSection> TableSections(TableFileKind kind, int version)
{
    namespace s = schemas;
    switch (kind) {
    case TableFileKind::Ham: {
        // The order here is the order in the file. The last value of an entry tells whether its
        // rows are interleaved, and the number before it is the most rows allowed.
        std::vector<TableSection> v = {
            {&s::Textures(), CountMode::Counted, 1200, false},
            {&s::SoundMap(), CountMode::Counted, 254, false},
            {&s::Vclips(), CountMode::Counted, 110, false},
            {&s::Eclips(), CountMode::Counted, 110, false},
            {&s::Wclips(), CountMode::Counted, 60, false},
            {&s::Robots(), CountMode::Counted, MaxRobots, false},
            {&s::Joints(), CountMode::Counted, MaxJoints, false},
            {&s::Weapons(version), CountMode::Counted, MaxWeapons, false},
            {&s::Powerups(), CountMode::Counted, 50, false},
            {&s::Models(), CountMode::Counted, MaxModels, false},
            {&s::Gauges(), CountMode::Counted, 100, false},
            {&s::ObjBitmaps(), CountMode::Counted, MaxObjBitmaps, false},
            {&s::Ship(), CountMode::One, 1, false},
            {&s::Cockpits(), CountMode::Counted, 6, false},
            {&s::FirstMultiBitmap(), CountMode::One, 1, false},
            {&s::Reactors(), CountMode::Counted, 7, false},
            {&s::MarkerModel(), CountMode::One, 1, false},
        };
        // Only versions below 3 have this row, and it stands before the bitmap translations, which
        // take up the rest of the table area.
        if (version < 3)
            v.push_back({&s::ExitModels(), CountMode::One, 1, false});
        v.push_back({&s::BitmapTranslations(), CountMode::UpToEnd, MaxGameBitmaps, false});
        // The directory of the sounds comes last, so that the sound data can follow it directly.
        if (version < 3)
            v.push_back({&s::SoundFiles(), CountMode::Counted, MaxSoundFiles, false});
        return v;
    }
    case TableFileKind::Hxm:
        return {
            {&s::RobotReplacements(), CountMode::Counted, MaxRobots, true},
            {&s::JointReplacements(), CountMode::Counted, MaxJoints, true},
            {&s::ModelReplacements(), CountMode::Counted, MaxModels, true},
            {&s::ObjBitmapReplacements(), CountMode::Counted, MaxObjBitmaps, true},
            {&s::ObjBitmapPointerReplacements(), CountMode::Counted, MaxObjBitmaps, true},
        };
    // For weapons the limit is 70 - 62 - 1 = 7 rows, which makes a total of 69 at most.
    case TableFileKind::ExtraHam:
        // The engine refuses a total that reaches its array size, so each count stays below the room left.
        return {
            {&s::Weapons(3), CountMode::Counted, MaxWeapons - GameWeapons - 1, false},
            {&s::Robots(), CountMode::Counted, MaxRobots - GameRobots - 1, false},
            {&s::Joints(), CountMode::Counted, MaxJoints - GameJoints - 1, false},
            {&s::Models(), CountMode::Counted, MaxModels - GameModels - 1, false},
            {&s::ObjBitmapsOnly(), CountMode::Counted, MaxObjBitmaps - GameObjBitmaps - 1, false},
            {&s::ObjBitmapPointers(), CountMode::Counted, MaxObjBitmaps - GameObjBitmapPointers - 1, false},
        };
    }
    return {};
}

std::optional<std::uint64_t> GameTable::ValueOffset(std::size_t row, const FieldLayout& field, std::size_t value) const
{
    if (!FromFile || row >= Rows.size())
        return std::nullopt;
    const std::size_t part = field.Spec.Part;
    const std::uint64_t inRow = field.Offset + value * field.ValueSize;
    // Grouped table: the start of the part, the parts of the rows before, then the place inside
    // the part. With a part starting at 1000, 20 bytes per row and a value 4 bytes into the part,
    // row 3 gives 1000 + 60 + 4 = 1064.
    if (!PartStarts.empty())
        return PartStarts[part] + row * Schema->PartSize(part) + (inRow - Schema->PartOffset(part));
    // Interleaved table: parts after the model data are pushed back by the size of this row's own
    // data, which the layout's fixed offsets do not include.
    return Rows[row].FileOffset + inRow + (part > Schema->BlobAfterPart() ? Rows[row].Blob.size() : 0);
}

GameTable* TableFile::Find(std::string_view table)
{
    // Returns the first table of that name, or null. The pointer goes into Tables, so adding a
    // table can make it invalid.
    for (auto& t : Tables)
        if (t.Schema->Name() == table)
            return &t;
    return nullptr;
}

const GameTable* TableFile::Find(std::string_view table) const
{
    // The lookup only reads, so dropping const here changes nothing, and the result is const again
    // for the caller.
    return const_cast<TableFile*>(this)->Find(table);
}

std::optional<TableFileKind> TableFileKindOf(std::span<const std::uint8_t> head)
{
    // The signature takes four bytes; shorter input is no table file.
    if (head.size() < 4)
        return std::nullopt;
    switch (GetU32LE(head.data())) {
    case HamSignature: return TableFileKind::Ham;
    case HxmSignature: return TableFileKind::Hxm;
    case ExtraHamSignature: return TableFileKind::ExtraHam;
    default: return std::nullopt;
    }
}

TableFile ReadTableFile(std::span<const std::uint8_t> bytes, const std::string& name)
{
    ByteReader r(bytes, name);
    const auto kind = TableFileKindOf(bytes);
    // Fail must not return here, as `kind` is read just below.
    if (!kind)
        r.Fail("not a game table file (its first bytes are none of HAM!, HMX!, MAHX)");
    r.Skip(4);
    TableFile file;
    file.Kind = *kind;
    // Remembered so that a refused version is reported at its own offset.
    const std::size_t versionAt = r.Position();
    file.Version = r.S32();
    if (file.Kind == TableFileKind::Ham && file.Version != 2 && file.Version != 3)
        r.FailAt("HAM version " + std::to_string(file.Version) + "; versions 2 and 3 are read", versionAt);
    if (file.Kind == TableFileKind::Hxm && file.Version < 1)
        r.FailAt("HXM version " + std::to_string(file.Version) + " is older than 1", versionAt);

    // Stays 0 for files that store no sound offset; the code below then takes the end of the bytes
    // as the end of the tables.
    std::size_t soundOffset = 0;
    if (file.Kind == TableFileKind::Ham && file.Version < 3) {
        const std::size_t at = r.Position();
        const std::int32_t offset = r.S32();
        if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size())
            r.FailAt("sound offset " + std::to_string(offset) + " lies beyond the end of the file", at);
        soundOffset = static_cast<std::size_t>(offset);
    }
    for (const auto& sec : TableSections(file.Kind, file.Version)) {
        GameTable& table = file.Tables.emplace_back();
        table.Schema = sec.Schema;
        if (sec.Schema == &schemas::SoundFiles()) {
            // The translations and whatever follows them end where the sounds begin.
            r.Seek(soundOffset);
        }
        // A table in mode One has no count in the file: its single row follows at once.
        std::size_t count = 1;
        if (sec.Mode == CountMode::Counted)
            count = ReadCount(r, sec);
        else if (sec.Mode == CountMode::UpToEnd) {
            const std::size_t end = soundOffset ? soundOffset : bytes.size();
            // Without this test the subtraction below would wrap around to a huge size.
            if (end < r.Position())
                r.Fail("sound offset " + std::to_string(soundOffset) + " lies inside the tables");
            // Whole rows only, up to the limit. If 101 bytes were left for rows of 2 bytes, this
            // would give 50 rows, and the odd byte would go into the tail.
            count = std::min<std::size_t>((end - r.Position()) / sec.Schema->RowSize(), static_cast<std::size_t>(sec.Limit));
        }
        ReadRows(r, sec, count, table);
        // Whatever the rows did not use is kept, so that EncodeTableFile can put it back in the
        // same place.
        if (sec.Mode == CountMode::UpToEnd) {
            const std::size_t end = soundOffset ? soundOffset : bytes.size();
            const auto tail = r.Bytes(end - r.Position());
            file.Tail.assign(tail.begin(), tail.end());
        }
    }
    // Older HAM files end with the sound data, directly after the directory just read. In the
    // other kinds the bytes left over are unknown to the tables and kept as the tail. A version 3
    // HAM has nothing left, since its tail was taken in the loop.
    if (file.Kind == TableFileKind::Ham && file.Version < 3) {
        const auto rest = r.Bytes(r.Remaining());
        file.SoundData.assign(rest.begin(), rest.end());
    } else if (file.Kind != TableFileKind::Ham) {
        const auto rest = r.Bytes(r.Remaining());
        file.Tail.assign(rest.begin(), rest.end());
    }
    return file;
}

TableFile LoadTableFile(const std::string& path, SoundDataLoad sounds)
{
    if (sounds == SoundDataLoad::InMemory)
        return ReadTableFile(ReadWholeFile(path), path);
    const SourceFile source(path);
    // Twelve bytes hold the signature, the version and, in an older HAM, the sound offset.
    const Bytes head = source.Read(0, std::min<std::uint64_t>(12, source.Size()));
    // Only an older HAM has sounds to leave behind. Everything else is read whole, and so is a
    // file with a damaged header, so that ReadTableFile reports the error. The size is tested
    // first because the later tests read bytes of the head.
    if (source.Size() < 12 || TableFileKindOf(head) != TableFileKind::Ham || GetU32LE(head.data() + 4) >= 3)
        return ReadTableFile(source.Read(0, source.Size()), path);
    // The tables and the sound files' directory; the sound data after them stays where it is.
    const std::uint64_t soundOffset = GetU32LE(head.data() + 8);
    // The sound count needs four bytes at the offset. The size is at least 12 here, so the
    // subtraction cannot wrap.
    if (soundOffset > source.Size() - 4)
        return ReadTableFile(source.Read(0, source.Size()), path);
    const Bytes count = source.Read(soundOffset, 4);
    // A directory entry takes 20 bytes: 3 sounds at offset 1000 end at 1000 + 4 + 60 = 1064. The
    // count is capped at 255, one above the limit, so a wild count cannot make the read large,
    // while ReadCount still sees the stored number and refuses it.
    const std::uint64_t directory = soundOffset + 4 + 20ull * std::min<std::uint32_t>(GetU32LE(count.data()), 255);
    if (directory > source.Size())
        return ReadTableFile(source.Read(0, source.Size()), path);
    // The bytes end with the directory, so SoundData comes out empty and the range set below
    // stands for it.
    TableFile f = ReadTableFile(source.Read(0, directory), path);
    f.SoundDataInFile = TableFile::FileRange{path, directory, source.Size() - directory};
    return f;
}

std::vector<std::uint8_t> TableFile::SoundBytes() const
{
    if (!SoundDataInFile)
        return SoundData;
    // Read from the file again on each call, so that file must still exist and hold the sounds at
    // this range.
    return ReadFileRange(SoundDataInFile->Path, SoundDataInFile->Offset, SoundDataInFile->Size);
}

void SaveTableFile(const std::string& path, TableFile& file)
{
    // Encoded before the writer is opened, so a table that breaks a rule throws before the target
    // is involved.
    const std::vector<std::uint8_t> bytes = EncodeTableFile(file);
    SafeFileWriter w(path);
    w.Write(bytes);
    std::optional<TableFile::FileRange> moved;
    // The encoded tables end with the sound directory, so the sounds are copied right behind them.
    // `source` is destroyed at the end of this block, before Commit, which matters when the sounds
    // come from the very file being replaced.
    if (file.SoundDataInFile) {
        const SourceFile source(file.SoundDataInFile->Path);
        w.CopyFrom(source, file.SoundDataInFile->Offset, file.SoundDataInFile->Size);
        // If the tables take 5000 bytes, the sounds now start at offset 5000 of the new file.
        moved = TableFile::FileRange{path, bytes.size(), file.SoundDataInFile->Size};
    }
    w.Commit();
    // Changed only after the commit, so when a save throws, `file` still points at the old place
    // of its sounds.
    if (moved)
        file.SoundDataInFile = moved;
}

std::vector<std::uint8_t> EncodeTableFile(const TableFile& file)
{
    // Tables and sections are paired by position from here on, so their numbers must agree first.
    const auto sections = TableSections(file.Kind, file.Version);
    if (file.Tables.size() != sections.size())
        throw FormatError(std::string(TableFileKindName(file.Kind)) + " file: " + std::to_string(file.Tables.size()) +
                          " tables, not " + std::to_string(sections.size()));
    ByteWriter w;
    // Only an estimate to avoid regrowing the buffer; a wrong value would not change the bytes
    // written.
    std::size_t total = 64 + file.Tail.size() + file.SoundData.size();
    for (const auto& t : file.Tables)
        for (const auto& row : t.Rows)
            total += row.Bytes.size() + row.Blob.size() + 8;
    w.Buffer.reserve(total);
    switch (file.Kind) {
    case TableFileKind::Ham: w.U32(HamSignature); break;
    case TableFileKind::Hxm: w.U32(HxmSignature); break;
    case TableFileKind::ExtraHam: w.U32(ExtraHamSignature); break;
    }
    w.S32(file.Version);
    const bool withSounds = file.Kind == TableFileKind::Ham && file.Version < 3;
    const std::size_t soundOffsetAt = w.Size();
    // A placeholder, as the offset is known only once the tables before the sounds are written.
    // PatchU32 fills it in when the loop reaches the sound directory.
    if (withSounds)
        w.U32(0);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& sec = sections[i];
        const auto& table = file.Tables[i];
        // WriteRows cuts the rows up by the section's schema, so a table in the wrong place or
        // with another row size must be refused here.
        if (table.Schema->Name() != sec.Schema->Name() || table.Schema->RowSize() != sec.Schema->RowSize())
            throw FormatError(std::string(TableFileKindName(file.Kind)) + " file: table " + std::to_string(i) + " is " +
                              std::string(table.Schema->Name()) + ", not " + std::string(sec.Schema->Name()));
        CheckRowCount(sec, table);
        if (sec.Schema == &schemas::SoundFiles())
            w.PatchU32(soundOffsetAt, static_cast<std::uint32_t>(w.Size()));
        if (sec.Mode == CountMode::Counted)
            w.S32(static_cast<std::int32_t>(table.Rows.size()));
        WriteRows(w, sec, table);
        // The tail of a HAM belongs between the translations and the sound directory, where
        // ReadTableFile found it. The other kinds have no such section and get their tail at the
        // very end.
        if (sec.Mode == CountMode::UpToEnd)
            w.Bytes(file.Tail);
    }
    // Sound data left in its file is not part of these bytes: SaveTableFile copies it after them.
    if (withSounds && !file.SoundDataInFile)
        w.Bytes(file.SoundData);
    else if (file.Kind != TableFileKind::Ham)
        w.Bytes(file.Tail);
    // The buffer is a member of a local object, so it would be copied without the explicit move.
    return std::move(w.Buffer);
}

TableFile MakeTableFile(TableFileKind kind, std::int32_t version)
{
    TableFile file;
    file.Kind = kind;
    file.Version = version;
    // Creates the tables in section order, which EncodeTableFile relies on.
    for (const auto& sec : TableSections(kind, version)) {
        GameTable& t = file.Tables.emplace_back();
        t.Schema = sec.Schema;
        // These tables must have exactly one row to be written, so they start with a zeroed one;
        // the others start empty.
        if (sec.Mode == CountMode::One)
            t.Rows.push_back(TableRow{std::vector<std::uint8_t>(sec.Schema->RowSize(), 0), {}});
    }
    return file;
}

} // namespace zev

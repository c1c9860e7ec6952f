#pragma once
// The game's compiled tables as files: the main data file ("HAM!", versions 2 and 3; version 2
// carries the sound files too), a level's robot replacements (HXM; its first bytes are "HMX!", the
// engine's "HXM!" read as a number) and a mission's extra robots ("MAHX"). Each file is a list of
// tables in the engine's order, every row kept as its bytes, so a file read and written unchanged
// comes out byte for byte the same.
#include "core/tables/TableSchema.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

enum class TableFileKind { Ham, Hxm, ExtraHam };
std::string_view TableFileKindName(TableFileKind kind); // "HAM", "HXM", "XHAM"

inline constexpr std::int64_t MaxGameBitmaps = 2620;

struct GameTable {
    const TableSchema* Schema = nullptr;
    std::vector<TableRow> Rows;
    // Where the table was read from, for the offsets in findings: each part's first row in the
    // file (parts apart), or nothing (rows whole, each at its row's FileOffset; or not from a file).
    std::vector<std::uint64_t> PartStarts;
    bool FromFile = false;

    // The file offset of one value of a row as read, when the table came from a file.
    std::optional<std::uint64_t> ValueOffset(std::size_t row, const FieldLayout& field, std::size_t value = 0) const;
};

// How a table lies in its file.
enum class CountMode { Counted, One, UpToEnd };
struct TableSection {
    const TableSchema* Schema;
    CountMode Mode;
    std::int64_t Limit;    // rows the engine takes at most
    bool Interleaved;      // a row's parts together (robot files) or each part for all rows
};
std::vector<TableSection> TableSections(TableFileKind kind, int version);

struct TableFile {
    TableFileKind Kind = TableFileKind::Ham;
    std::int32_t Version = 3;
    std::vector<GameTable> Tables;  // in the file's order, as TableSections gives them
    // Bytes the engine does not read: after the bitmap translations (before the sound files of a
    // version 2 main file) or after a robot file's tables.
    std::vector<std::uint8_t> Tail;
    // A version 2 main file: the bytes of its sounds, which the sound files' offsets count into.
    std::vector<std::uint8_t> SoundData;
    // Or, when the file was loaded with its sounds left in it, where they are: SoundData is then
    // empty, and a save copies them from there.
    struct FileRange {
        std::string Path;
        std::uint64_t Offset = 0;
        std::uint64_t Size = 0;
    };
    std::optional<FileRange> SoundDataInFile;
    std::uint64_t SoundDataSize() const { return SoundDataInFile ? SoundDataInFile->Size : SoundData.size(); }
    // The sound data's bytes, read from their file when left there.
    std::vector<std::uint8_t> SoundBytes() const;

    GameTable* Find(std::string_view table);
    const GameTable* Find(std::string_view table) const;
};

// The kind the first bytes announce, or nothing.
std::optional<TableFileKind> TableFileKindOf(std::span<const std::uint8_t> head);

// FormatError, naming `name`, the table and the offset, when the bytes do not hold such a file: a
// wrong signature or version, a count beyond the engine's limit, data that ends too soon.
TableFile ReadTableFile(std::span<const std::uint8_t> bytes, const std::string& name);
// LeftInFile: a version 2 main file's sound data is not read (the sound files' directory is);
// SoundDataInFile says where it stays.
enum class SoundDataLoad { InMemory, LeftInFile };
TableFile LoadTableFile(const std::string& path, SoundDataLoad sounds = SoundDataLoad::InMemory);

// The file's bytes (without sound data left in its file, which only SaveTableFile copies).
// FormatError when a table has more rows than the engine takes, a row's size is
// wrong, or a model's data does not match its size field.
std::vector<std::uint8_t> EncodeTableFile(const TableFile& file);

// An empty table file of the kind: every table without rows (single-row tables with one zero row).
TableFile MakeTableFile(TableFileKind kind, std::int32_t version);

// Writes the file safely (a scratch file renamed over `path`); sound data left in its file is
// copied from there by the system, and afterwards SoundDataInFile names the new file.
void SaveTableFile(const std::string& path, TableFile& file);

} // namespace zev

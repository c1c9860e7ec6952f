#pragma once
// One game bitmap: the 18-byte header exactly as the PIG and POG files store it, the full size, the
// scratch fields the writers use, an optional own palette (hoard bitmaps) and optional replacement data.
#include "core/base/Limits.h"
#include "core/base/ByteReader.h"
#include "core/base/FileIo.h"
#include "core/images/GamePaletteData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// type1 flags. Other bits are carried unchanged.
inline constexpr std::uint8_t TypeTransparent = 1; // uses colour 255
inline constexpr std::uint8_t TypeSeeThrough = 2;  // uses colour 254
inline constexpr std::uint8_t TypeCompressed = 8;
inline constexpr std::uint8_t TypeWideTable = 32; // compressed with 16-bit row sizes

inline constexpr std::size_t BitmapHeaderSize = 18;
inline constexpr std::uint8_t FirstFrame = 64; // `frame` of an animation's first frame

// 256 x (red, green, blue), 8 bits each.
using RgbPalette = Rgb8Table;

class BitmapSource;

class Texture {
public:
    // The header, as stored.
    std::array<std::uint8_t, 8> DiskName{};
    std::uint8_t frame = 0;
    std::uint8_t rxsize = 0;
    std::uint8_t rysize = 0;
    std::uint8_t rsize2 = 0;
    std::uint8_t type1 = 0;
    std::uint8_t type2 = 0;
    std::int32_t Offset = 0; // from the data start of the file the record was read from

    std::string Name; // DiskName up to its first NUL (all 8 bytes when there is none)
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint32_t DataSize = 0; // filled in while a file is written
    std::uint16_t oldIndex = 0; // position of the same bitmap in the main PIG (POG documents, Paste)
    // Hoard bitmaps only. Never changed once made, so copies (and the frames of one animation) share it.
    std::shared_ptr<const RgbPalette> Palette;
    std::int32_t SaveOffset = 0;       // the old Offset while a file is rewritten
    // The complete data block in the form type1 states; a record with Data is "replaced".
    std::optional<Bytes> Data;

    // Reads one 18-byte header at the reader's position and leaves it behind the header.
    static Texture CreateFromFile(ByteReader& reader);
    // A hoard bitmap: the header from the arguments, Offset = reader position - base.
    static Texture CreateHoard(const ByteReader& reader, std::string_view name, std::uint8_t frameByte,
                                std::uint8_t widthByte, std::uint8_t heightByte, std::uint8_t sizeBits,
                                std::uint8_t flags, std::uint8_t averageColour, const RgbPalette* palette,
                                std::uint64_t base);

    // A deep copy that always owns its Data (read from `from` when the original has none);
    // Offset and SaveOffset 0, no Palette.
    static std::unique_ptr<Texture> CreateCopy(const Texture& source, const BitmapSource& from);

    void SetName(std::string_view text); // DiskName and Name, cut to 8 characters
    // Sets Width, Height and the three size bytes together.
    void SetSize(unsigned width, unsigned height);

    bool IsCompressed() const { return (type1 & TypeCompressed) != 0; }
    bool HasWideTable() const { return (type1 & TypeWideTable) != 0; }
    bool IsReplaced() const { return Data.has_value(); }
    std::string Key() const; // Name followed by the three-digit frame: "door01000"

    std::array<std::uint8_t, BitmapHeaderSize> HeaderBytes() const;
    void WriteHeader(std::vector<std::uint8_t>& out) const;
};

using TextureList = std::vector<std::unique_ptr<Texture>>;

// Where the data blocks of records without Data lie: a file read on demand, or the bytes of a whole
// file already in memory. Offsets count from the data start.
class BitmapSource {
public:
    BitmapSource() = default; // no file: only records with Data can be read
    BitmapSource(std::string path, std::uint64_t dataStart);
    static BitmapSource InMemory(std::shared_ptr<const Bytes> file, std::uint64_t dataStart, std::string name);
    // Maps (or reads) the whole file once, for writers that copy most of it.
    static BitmapSource WholeFile(const std::string& path, std::uint64_t dataStart);

    bool HasFile() const { return !FilePath.empty() || Keep != nullptr; }
    const std::string& Path() const { return FilePath; }
    const std::string& DisplayName() const { return Name; }
    std::uint64_t DataStart() const { return Start; }

    // The size of the record's data block: the total size in the first four bytes of a compressed
    // block, Width x Height otherwise. Taken from Data when the record has it.
    std::uint32_t BlockSize(const Texture& texture) const;
    // The record's complete data block: Data, or bytes of the file. `scratch` holds what had to be
    // read; the span stays valid while both this source and `scratch` live.
    std::span<const std::uint8_t> Block(const Texture& texture, Bytes& scratch) const;
    // `length` bytes at data start + offset, the data of the bitmap named in error messages.
    std::span<const std::uint8_t> Range(std::uint64_t offset, std::uint64_t length, Bytes& scratch,
                                        std::string_view bitmapName) const;

private:
    std::string FilePath;
    std::string Name;
    std::shared_ptr<const void> Keep; // owner of Memory
    std::span<const std::uint8_t> Memory;
    std::uint64_t Start = 0;
};

} // namespace zev

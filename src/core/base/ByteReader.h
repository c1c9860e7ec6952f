#pragma once
// Bounds-checked reading of little- and big-endian values from a span of bytes.
// Every read that would pass the end throws FormatError naming the source and the offset, so
// parsers never need their own length arithmetic (and never get it wrong by addition that wraps).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zev {

class ByteReader {
public:
    // `name` appears in error messages (usually the file name); `baseOffset` is the position of
    // data[0] in that file, so messages give file offsets even for a sub-reader.
    ByteReader(std::span<const std::uint8_t> data, std::string name = {}, std::uint64_t baseOffset = 0);

    std::size_t Size() const { return Data.size(); }
    std::size_t Position() const { return Pos; }
    std::size_t Remaining() const { return Data.size() - Pos; }
    bool AtEnd() const { return Pos >= Data.size(); }
    const std::string& Name() const { return SourceName; }
    std::uint64_t FileOffset() const { return Base + Pos; }
    std::span<const std::uint8_t> All() const { return Data; }

    void Seek(std::size_t position);
    void Skip(std::size_t count);
    // Throws unless `count` bytes remain; `what` names the thing being read.
    void Require(std::size_t count, std::string_view what = "data") const;

    std::uint8_t U8();
    std::int8_t S8();
    std::uint16_t U16();
    std::int16_t S16();
    std::uint32_t U32();
    std::int32_t S32();
    std::uint16_t U16BE();
    std::uint32_t U32BE();

    std::span<const std::uint8_t> Bytes(std::size_t count);
    template <std::size_t N>
    std::array<std::uint8_t, N> Array()
    {
        std::array<std::uint8_t, N> out{};
        auto b = Bytes(N);
        for (std::size_t i = 0; i < N; ++i)
            out[i] = b[i];
        return out;
    }
    // A fixed-size field holding a name padded with zeros: the text up to the first zero.
    std::string FixedString(std::size_t fieldSize);
    // A zero-terminated name of at most maxLength characters (terminator not counted);
    // throws if no terminator comes within maxLength + 1 bytes or before the end.
    std::string ZString(std::size_t maxLength);

    // A reader over [offset, offset + length) of this reader's data, checked by subtraction.
    ByteReader Sub(std::size_t offset, std::size_t length) const;

    // Peek without moving.
    std::uint8_t PeekU8() const;

    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void FailAt(std::string_view what, std::size_t position) const;

private:
    std::span<const std::uint8_t> Data;
    std::size_t Pos = 0;
    std::string SourceName;
    std::uint64_t Base = 0;
};

// Unchecked little-endian helpers for code that has already checked its bounds.
inline std::uint16_t GetU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t GetU32LE(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t GetS32LE(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32LE(p)); }

} // namespace zev

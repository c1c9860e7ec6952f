/*
 * Decodes integers, names and blocks from bytes it borrows, which must outlive the reader. Numeric
 * reads call Require first and advance afterwards, so a failed one leaves the position where it
 * was. Pos never exceeds the data size, and the bounds checks rely on that when they subtract.
 * Sub-readers carry their own base, so errors give offsets in the outermost data.
 */
#include "core/base/ByteReader.h"

#include "core/base/Error.h"

#include <utility>

namespace zev {

ByteReader::ByteReader(std::span<const std::uint8_t> data, std::string name, std::uint64_t baseOffset)
    : Data(data), SourceName(std::move(name)), Base(baseOffset)
{
}

void ByteReader::Fail(std::string_view what) const { ThrowFormat(SourceName, what, Base + Pos); }

void ByteReader::FailAt(std::string_view what, std::size_t position) const
{
    ThrowFormat(SourceName, what, Base + position);
}

void ByteReader::Require(std::size_t count, std::string_view what) const
{
    // Compares with what is left because Pos + count could wrap for a huge count.
    if (count > Data.size() - Pos)
        Fail(std::string(what) + " runs past the end of the data (" + std::to_string(count) + " bytes wanted, " +
             std::to_string(Data.size() - Pos) + " left)");
}

void ByteReader::Seek(std::size_t position)
{
    // The end itself is a valid position; only a read from there throws.
    if (position > Data.size())
        FailAt("seek to " + std::to_string(position) + " lies beyond the end of the data", position);
    Pos = position;
}

void ByteReader::Skip(std::size_t count)
{
    Require(count);
    Pos += count;
}

std::uint8_t ByteReader::U8()
{
    Require(1);
    return Data[Pos++];
}

std::int8_t ByteReader::S8() { return static_cast<std::int8_t>(U8()); }

std::uint16_t ByteReader::U16()
{
    Require(2);
    auto v = GetU16LE(Data.data() + Pos);
    Pos += 2;
    return v;
}

std::int16_t ByteReader::S16() { return static_cast<std::int16_t>(U16()); }

std::uint32_t ByteReader::U32()
{
    Require(4);
    auto v = GetU32LE(Data.data() + Pos);
    Pos += 4;
    return v;
}

std::int32_t ByteReader::S32() { return static_cast<std::int32_t>(U32()); }

std::uint16_t ByteReader::U16BE()
{
    Require(2);
    auto v = static_cast<std::uint16_t>((Data[Pos] << 8) | Data[Pos + 1]);
    Pos += 2;
    return v;
}

std::uint32_t ByteReader::U32BE()
{
    Require(4);
    // Each byte is widened before its shift, since a plain int shifted by 24 would reach the sign
    // bit.
    auto v = (static_cast<std::uint32_t>(Data[Pos]) << 24) | (static_cast<std::uint32_t>(Data[Pos + 1]) << 16) |
             (static_cast<std::uint32_t>(Data[Pos + 2]) << 8) | static_cast<std::uint32_t>(Data[Pos + 3]);
    Pos += 4;
    return v;
}

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count)
{
    Require(count);
    // A view, not a copy: it is valid only as long as the underlying data.
    auto s = Data.subspan(Pos, count);
    Pos += count;
    return s;
}

std::string ByteReader::FixedString(std::size_t fieldSize)
{
    // The whole field is consumed even if the text stops early: "AB" in an 8-byte field still
    // moves 8.
    auto b = Bytes(fieldSize);
    std::string s;
    for (auto c : b) {
        if (c == 0)
            break;
        s += static_cast<char>(c);
    }
    return s;
}

std::string ByteReader::ZString(std::size_t maxLength)
{
    // Kept so that errors point at the start of the name, not where the scan stopped.
    const std::size_t start = Pos;
    std::string s;
    for (;;) {
        if (Pos >= Data.size())
            FailAt("name without terminator at the end of the data", start);
        const auto c = Data[Pos++];
        if (c == 0)
            return s;
        // Tested after the terminator, so with a limit of 4 "ABCD" and its zero pass, while a
        // fifth character throws.
        if (s.size() >= maxLength)
            FailAt("name longer than " + std::to_string(maxLength) + " characters", start);
        s += static_cast<char>(c);
    }
}

ByteReader ByteReader::Sub(std::size_t offset, std::size_t length) const
{
    // The first test keeps the subtraction in the second from wrapping. The offset counts from
    // this reader's first byte, not from Pos.
    if (offset > Data.size() || length > Data.size() - offset)
        FailAt("block of " + std::to_string(length) + " bytes lies beyond the end of the data", offset);
    return ByteReader(Data.subspan(offset, length), SourceName, Base + offset);
}

std::uint8_t ByteReader::PeekU8() const
{
    Require(1);
    return Data[Pos];
}

} // namespace zev

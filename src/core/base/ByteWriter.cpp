/*
 * Appends integers, raw bytes and padded names to a public buffer, in a byte order set by shifts
 * and not by the host. A caller can write a placeholder, append the contents, then patch the real
 * value over it.
 */
#include "core/base/ByteWriter.h"

#include <cassert>
#include <cstring>

namespace zev {

void ByteWriter::U16(std::uint16_t v)
{
    // Low byte first: 0x1234 is stored as 34 12.
    Buffer.push_back(static_cast<std::uint8_t>(v));
    Buffer.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        Buffer.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U16BE(std::uint16_t v)
{
    Buffer.push_back(static_cast<std::uint8_t>(v >> 8));
    Buffer.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::U32BE(std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        Buffer.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// resize and memcpy rather than insert: GCC 12 at -O3 sees a false overflow in vector's range insert.
void ByteWriter::Bytes(std::span<const std::uint8_t> b)
{
    // An empty span may hold a null pointer, which memcpy must not be given.
    if (b.empty())
        return;
    const std::size_t at = Buffer.size();
    Buffer.resize(at + b.size());
    std::memcpy(Buffer.data() + at, b.data(), b.size());
}

void ByteWriter::FixedString(std::string_view s, std::size_t fieldSize)
{
    // A name that fills the field gets no terminating zero.
    for (std::size_t i = 0; i < fieldSize; ++i)
        Buffer.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
}

void ByteWriter::PatchU32(std::size_t at, std::uint32_t v)
{
    // The four bytes must already be written; patching never grows the buffer.
    assert(at + 4 <= Buffer.size());
    for (std::size_t i = 0; i < 4; ++i)
        Buffer[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void ByteWriter::PatchU32BE(std::size_t at, std::uint32_t v)
{
    assert(at + 4 <= Buffer.size());
    for (std::size_t i = 0; i < 4; ++i)
        Buffer[at + i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
}

} // namespace zev

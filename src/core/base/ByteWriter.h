#pragma once
// Appends little- and big-endian values to a growing byte buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zev {

class ByteWriter {
public:
    std::vector<std::uint8_t> Buffer;

    std::size_t Size() const { return Buffer.size(); }
    void U8(std::uint8_t v) { Buffer.push_back(v); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void S32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U16BE(std::uint16_t v);
    void U32BE(std::uint32_t v);
    void Bytes(std::span<const std::uint8_t> b);
    // A name in a fixed-size field, cut to the field and padded with zeros.
    void FixedString(std::string_view s, std::size_t fieldSize);
    void Fill(std::uint8_t value, std::size_t count) { Buffer.insert(Buffer.end(), count, value); }
    // Overwrite a value written earlier (sizes known only at the end).
    void PatchU32(std::size_t at, std::uint32_t v);
    void PatchU32BE(std::size_t at, std::uint32_t v);
};

} // namespace zev

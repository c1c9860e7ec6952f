/*
 * Reads the size fields of PNG, PCX and TGA data straight from the bytes and throws a format error
 * when a side exceeds the limit or a PNG chunk does not fit in the buffer. The coder chooses the
 * branch, and an empty coder is settled by the PNG signature. Data of other formats, or too short
 * to hold the fields, returns without an error and is left to the decoder.
 */
#include "core/images/KitPictureHeader.h"

#include "core/base/Error.h"
#include "core/base/TextFunctions.h"

#include <algorithm>
#include <string>

namespace zev {

namespace {
constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before shifting, as a byte of 128 or more shifted by 24 would not fit a
// signed int.
std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }

// The sides are signed 64-bit so that a PNG's full 32-bit value fits and a PCX difference can be
// negative.
void CheckSize(std::string_view name, std::int64_t width, std::int64_t height, std::uint64_t offset)
{
    if (width > MaxKitPictureSide || height > MaxKitPictureSide)
        ThrowFormat(name,
                    "picture of " + std::to_string(width) + " × " + std::to_string(height) +
                        " pixels is larger than a bitmap can be (" + std::to_string(MaxKitPictureSide) + " a side)",
                    offset);
}

bool IsPng(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && std::equal(PngSignature, PngSignature + 8, bytes.begin());
}

void CheckPng(std::span<const std::uint8_t> bytes, std::string_view name)
{
    std::uint64_t at = 8;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t length = Be32(bytes.data() + at);
        const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        const std::uint64_t left = bytes.size() - at - 8;
        // Length, then the data and a 4-byte check: a chunk longer than what follows is damage, and
        // the PNG library would allocate it whole before it found out.
        if (length > left || left - length < 4)
            ThrowFormat(name,
                        "the " + EscapeName(type) + " chunk declares " + GroupDigits(length) +
                            " bytes, but only " + GroupDigits(left >= 4 ? left - 4 : 0) + " follow",
                        at);
        // Width and height are the first eight data bytes, hence the least length of 8.
        if (type == "IHDR" && length >= 8)
            CheckSize(name, Be32(bytes.data() + at + 8), Be32(bytes.data() + at + 12), at + 8);
        if (type == "IEND")
            return;
        // Twelve is length, type and check at 4 bytes each: an IHDR of 13 bytes at 8 puts the next
        // chunk at 33. The length test above keeps `at` within the buffer.
        at += 12 + length;
    }
}
} // namespace

void CheckKitPictureHeader(std::span<const std::uint8_t> bytes, std::string_view coder, std::string_view name)
{
    if (coder == "PNG" || (coder.empty() && IsPng(bytes))) {
        if (IsPng(bytes))
            CheckPng(bytes, name);
    } else if (coder == "PCX" && bytes.size() >= 12) {
        // PCX stores the first and last column, both included: 0 and 319 make 320.
        const std::int64_t width = std::int64_t{Le16(bytes.data() + 8)} - Le16(bytes.data() + 4) + 1;
        const std::int64_t height = std::int64_t{Le16(bytes.data() + 10)} - Le16(bytes.data() + 6) + 1;
        CheckSize(name, width, height, 4);
    } else if (coder == "TGA" && bytes.size() >= 18) {
        CheckSize(name, Le16(bytes.data() + 12), Le16(bytes.data() + 14), 12);
    }
}

} // namespace zev

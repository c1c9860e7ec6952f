#pragma once
// TXB files: the game's briefings, credits and help texts, lightly scrambled. A byte 0x0A is a line
// feed as it stands; every other byte b holds the character rotl8(b, 2) XOR 0xA7.
#include "core/base/FileIo.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zev {

// The text as the game reads it, one character per byte, lines ended by "\n".
std::string DecodeTxb(std::span<const std::uint8_t> bytes);

// The inverse: "\r\n" and "\n" become 0x0A. The one character whose code would be 0x0A (0x8F) cannot
// be stored, as the game would read it as a line feed: FormatError naming `name` and the position.
Bytes EncodeTxb(std::string_view text, std::string_view name = {});

} // namespace zev

/*
 * Converts scrambled text to plain text and back, a byte at a time. Line feeds bypass the
 * scrambling in both directions, so the encoder has to refuse a character whose scrambled byte
 * would equal one.
 */
#include "core/content/TxbText.h"

#include "core/base/Error.h"

namespace zev {

namespace {

constexpr std::uint8_t TxbKey = 0xA7;
constexpr std::uint8_t LineFeed = 0x0A;

constexpr std::uint8_t RotateLeft2(std::uint8_t b) { return static_cast<std::uint8_t>((b << 2) | (b >> 6)); }
constexpr std::uint8_t RotateRight2(std::uint8_t b) { return static_cast<std::uint8_t>((b >> 2) | (b << 6)); }

// Undoes the decoder's steps in reverse order: 'A' (0x41) XOR 0xA7 is 0xE6, which rotates to 0xB9.
constexpr std::uint8_t EncodeChar(std::uint8_t c) { return RotateRight2(static_cast<std::uint8_t>(c ^ TxbKey)); }

} // namespace

std::string DecodeTxb(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t b : bytes)
        text.push_back(static_cast<char>(b == LineFeed ? LineFeed : RotateLeft2(b) ^ TxbKey));
    return text;
}

Bytes EncodeTxb(std::string_view text, std::string_view name)
{
    Bytes out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        // A carriage return with no line feed after it is scrambled like other characters.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the line feed that follows stands for both
        if (c == '\n') {
            out.push_back(LineFeed);
            continue;
        }
        const std::uint8_t b = EncodeChar(c);
        // 0x8F XOR 0xA7 is 0x28, which rotates to 0x0A.
        if (b == LineFeed)
            ThrowFormat(name, "character 0x8F cannot be stored in a TXB text (the game would read a line feed)", i);
        out.push_back(b);
    }
    return out;
}

} // namespace zev

/*
 * Cuts, trims, pads and compares short texts, and turns numbers, counts and times into text. Text
 * results are new strings, so they do not depend on the views passed in. No state is shared
 * between calls: padded numbers go through PadLeft, and FormatTime builds on IntToStrZero. Letter
 * case is changed byte by byte for ASCII alone, whatever the locale.
 */
#include "core/base/TextFunctions.h"

#include <charconv>
#include <string>

namespace zev {

std::string LeftStr(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

std::string RightStr(std::string_view s, std::size_t n)
{
    // The size is tested first because size() - n is unsigned and would wrap when n is larger than
    // the text.
    return n >= s.size() ? std::string(s) : std::string(s.substr(s.size() - n));
}

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimLeftBlanks(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRightBlanks(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

long StrToIntOrZero(std::string_view s)
{
    if (s.empty())
        return 0;
    std::string_view digits = s;
    bool negative = false;
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return 0;
    long value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number that stops early ("12a") or does not fit a long gives 0, just as the text "0" does,
    // so callers cannot tell these apart.
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return 0;
    return negative ? -value : value;
}

static std::string PadLeft(long value, std::size_t width, char pad)
{
    std::string s = std::to_string(value);
    // The width is a minimum: 7 at width 2 becomes "07", while 123 stays whole. The test also
    // keeps the unsigned subtraction from wrapping.
    if (s.size() < width)
        s.insert(0, width - s.size(), pad);
    return s;
}

std::string IntToStrZero(long value, std::size_t width) { return PadLeft(value, width, '0'); }
std::string IntToStrTabs(long value, std::size_t width) { return PadLeft(value, width, '\t'); }

std::string UpperCase(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string CountText(std::uint64_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string FormatTime(std::uint64_t hundredths, TimeDigits digits)
{
    // Times are cut, not rounded: 12599 hundredths are 125 seconds, shown as "2:05".
    const std::uint64_t seconds = hundredths / 100;
    std::string text = std::to_string(seconds / 60) + ":" + IntToStrZero(static_cast<long>(seconds % 60), 2);
    if (digits == TimeDigits::Hundredths)
        text += "." + IntToStrZero(static_cast<long>(hundredths % 100), 2);
    return text;
}

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Bytes outside ASCII must match exactly, since UpperCase leaves them alone.
bool EqualsNoCase(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

std::string EscapeName(std::string_view name)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size());
    const auto escape = [&](unsigned char c) {
        out += "\\x";
        out += Hex[c >> 4];
        out += Hex[c & 15];
    };
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                escape(c);
            else
                out += name[i];
            ++i;
            continue;
        }
        // A whole UTF-8 character goes as it is, unless it is a C1 control (U+0080 to U+009F)
        const std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        // A sequence cut off by the end of the name is not whole; its first byte is then handled
        // alone and the loop goes on with the next one.
        bool whole = length > 0 && i + length <= name.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (at(i + k) & 0xc0) == 0x80;
        if (whole) {
            // Both bytes are escaped, so U+0085 comes out as \xc2\x85.
            if (c == 0xc2 && at(i + 1) <= 0x9f) {
                escape(c);
                escape(at(i + 1));
            } else {
                out.append(name.substr(i, length));
            }
            i += length;
            continue;
        }
        // a byte of some other character set: 0x80-0x9f are C1 controls to an 8-bit terminal
        if (c <= 0x9f)
            escape(c);
        else
            out += name[i];
        ++i;
    }
    return out;
}

} // namespace zev

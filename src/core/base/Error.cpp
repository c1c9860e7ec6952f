/*
 * Builds the message texts and throws them as the matching exception type. The throwing functions
 * format through Describe, directly or by way of DescribeAt, so messages share one shape.
 */
#include "core/base/Error.h"

namespace zev {

std::string GroupDigits(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A space goes in where the digits left are a multiple of three: 30792 breaks at i = 2
        // into "30 792".
        if (i > 0 && (n - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

std::string Describe(std::string_view file, std::string_view what)
{
    std::string s;
    if (!file.empty()) {
        s.append(file);
        s += ": ";
    }
    s.append(what);
    return s;
}

std::string DescribeAt(std::string_view file, std::string_view what, std::uint64_t offset)
{
    return Describe(file, what) + " (offset " + GroupDigits(offset) + ")";
}

void ThrowFormat(std::string_view file, std::string_view what, std::uint64_t offset)
{
    throw FormatError(DescribeAt(file, what, offset));
}

void ThrowFormat(std::string_view file, std::string_view what)
{
    throw FormatError(Describe(file, what));
}

void ThrowIo(std::string_view file, std::string_view what)
{
    throw IoError(Describe(file, what));
}

} // namespace zev

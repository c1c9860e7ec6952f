#pragma once
// The small text functions the managers and loaders share.
#include <string>
#include <string_view>

namespace zev {

// The first n characters (the whole text when it is shorter).
std::string LeftStr(std::string_view s, std::size_t n);
// The last n characters (the whole text when it is shorter).
std::string RightStr(std::string_view s, std::size_t n);
// Blanks are spaces and tabs.
std::string TrimLeftBlanks(std::string_view s);
std::string TrimRightBlanks(std::string_view s);
// 0 when the text is not a decimal number (an optional sign, then digits, nothing else).
long StrToIntOrZero(std::string_view s);
// Decimal text left-padded with "0" to `width`.
std::string IntToStrZero(long value, std::size_t width);
// Decimal text left-padded with tab characters to `width`.
std::string IntToStrTabs(long value, std::size_t width);

std::string UpperCase(std::string_view s); // ASCII only, as the game's names are
std::string LowerCase(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A name (or a message) read from a file, safe to show on a terminal: control characters and DEL as
// "\x1b" and the like; everything else as it is.
std::string EscapeName(std::string_view name);

} // namespace zev

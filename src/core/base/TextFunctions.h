#pragma once
// The small text functions the managers and loaders share.
#include <cstdint>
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

// Times as the program shows them everywhere: minutes ":" two-digit seconds, and for sounds "."
// two-digit hundredths after them ("2:05" for a song, "0:00.66" for a sound).
enum class TimeDigits { Seconds, Hundredths };

// A count with its noun: "1 file", "3 files", "0 files".
std::string CountText(std::uint64_t count, std::string_view one, std::string_view many);
std::string FormatTime(std::uint64_t hundredths, TimeDigits digits);
// Decimal text left-padded with tab characters to `width`.
std::string IntToStrTabs(long value, std::size_t width);

std::string UpperCase(std::string_view s); // ASCII only, as the game's names are
std::string LowerCase(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A name (or a message) read from a file, safe to show on a terminal: the C0 controls, DEL and the C1
// controls (a byte 0x80-0x9f of its own, or U+0080-U+009F in UTF-8) as "\x1b" and the like; every
// other byte as it is. The one rule for every message of every program.
std::string EscapeName(std::string_view name);

} // namespace zev

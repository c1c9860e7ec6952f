/*
 * Writes JSON straight to the stream, remembering only the stack of open objects and arrays. Keys
 * and values first go through BeforeValue, which puts the comma and line break in front of them,
 * except for a value that follows its key. The caller keeps the order: a Key before each value in
 * an object, and an End for each Begin.
 */
#include "core/base/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace zev {

namespace {

// Length of the valid UTF-8 sequence starting at `i` (overlong forms, surrogates and values past
// U+10FFFF are not valid), or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t min = 0, cp = 0;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // from 0xF5 on the value would pass U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, min = 0x80, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, min = 0x800, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // `min` is the smallest value that needs n bytes, which catches the overlong forms left: E0 80
    // 80 decodes to 0, below 0x800. ED A0 80 gives 0xD800, a surrogate.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void AppendEscape(std::string& out, unsigned code)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += "\\u00";
    out += Hex[(code >> 4) & 15];
    out += Hex[code & 15];
}

} // namespace

std::string JsonQuoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7F)
                    AppendEscape(out, c);
                else
                    out += static_cast<char>(c);
            }
            ++i;
        } else if (const std::size_t n = Utf8Length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            AppendEscape(out, c); // the byte as the character of its number
            ++i;
        }
    }
    out += '"';
    return out;
}

JsonWriter::JsonWriter(std::ostream& out) : Out(out) {}

JsonWriter::~JsonWriter()
{
    if (Done)
        Out << '\n';
}

void JsonWriter::NewLine()
{
    Out << '\n';
    for (std::size_t i = 0; i < Levels.size(); ++i)
        Out << "  ";
}

void JsonWriter::BeforeValue()
{
    // The key has already written the comma and indent for this member, so its value stays on the
    // same line.
    if (AfterKey) {
        AfterKey = false;
        return;
    }
    if (Levels.empty())
        return;
    Level& level = Levels.back();
    if (!level.Empty)
        Out << ',';
    level.Empty = false;
    NewLine();
}

JsonWriter& JsonWriter::Key(std::string_view name)
{
    BeforeValue();
    Out << JsonQuoted(name) << ": ";
    AfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::BeginObject()
{
    BeforeValue();
    Out << '{';
    // Pushed after BeforeValue, so that the comma and indent are those of the enclosing level.
    Levels.push_back({true, true});
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    BeforeValue();
    Out << '[';
    Levels.push_back({false, true});
    return *this;
}

void JsonWriter::Close(char bracket)
{
    // Needs an open level. The level is popped before NewLine, which indents by the levels still
    // open, so the bracket lines up with the line that opened it. An empty container closes at
    // once, as {} or [].
    const bool empty = Levels.back().Empty;
    Levels.pop_back();
    if (!empty)
        NewLine();
    Out << bracket;
    if (Levels.empty())
        Done = true;
}

JsonWriter& JsonWriter::EndObject()
{
    Close('}');
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    Close(']');
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    Out << JsonQuoted(text);
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value)
{
    BeforeValue();
    Out << value;
    return *this;
}

JsonWriter& JsonWriter::Number(double value)
{
    BeforeValue();
    // JSON has no infinities nor NaN; the shortest text that reads back as the same number, in
    // any locale.
    if (!std::isfinite(value)) {
        Out << "null";
        return *this;
    }
    char buf[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
    // adds no terminating zero; the length comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    Out.write(buf, r.ptr - buf);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    Out << (value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    BeforeValue();
    Out << "null";
    return *this;
}

} // namespace zev

/*
 * Converts game tables held in memory to JSON text and back, with the schema's field descriptions
 * driving both directions. Writing appends to one growing string, from table to row to element to
 * value. Reading parses the whole text first, settles kind and version because they choose the
 * tables to expect, then fills each row's bytes field by field. Reading stops with an exception at
 * the first fault, naming the place. Both halves share the member names, such as "_bytes",
 * "_name", "data", "tail" and "sound_data", so a change to one half needs the same change in the
 * other.
 */
#include "core/tables/TableText.h"

#include "core/base/Error.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace zev {

namespace {

using Json = nlohmann::json;

constexpr char HexDigits[] = "0123456789abcdef";

// Writes two lowercase digits per byte, high half first, so 0xAF becomes "af". The quotes around
// them are left to the caller.
void AppendHex(std::string& out, std::span<const std::uint8_t> bytes)
{
    const std::size_t at = out.size();
    out.resize(at + 2 * bytes.size());
    // Taken after the resize, which may move the string's storage.
    char* p = out.data() + at;
    for (const auto b : bytes) {
        *p++ = HexDigits[b >> 4];
        *p++ = HexDigits[b & 15];
    }
}

void AppendInt(std::string& out, std::int64_t v)
{
    // The longest 64-bit value, -9223372036854775808, has 20 characters, so the conversion cannot
    // run out of room and its error code needs no check.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendFix(std::string& out, std::int64_t raw)
{
    // The shortest decimal that reads back as the same double, which is exact for k / 65536.
    char buf[40];
    const double v = FixToDouble(raw);
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
    // A whole value such as raw 65536 prints as "1" and becomes "1.0", which marks the field as
    // fractional for whoever edits it. Text that already has an exponent must be left alone, as
    // ".0" after it would be no valid number.
    if (std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)).find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

// Takes single bytes, not UTF-8: a string that is UTF-8 already would have each of its bytes above
// 0x7f encoded a second time.
void AppendString(std::string& out, std::string_view s)
{
    // Names from the game's files are single bytes: one beyond ASCII is taken as its Latin-1
    // character, so the text stays valid UTF-8.
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += HexDigits[c >> 4];
            out += HexDigits[c & 15];
        } else if (c >= 0x80) {
            // Two-byte UTF-8: 0xe9 gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += ch;
        }
    }
    out += '"';
}

// A text field in its plain form: printable characters, then zeros to the end.
bool PlainText(const FieldLayout& f, const TableRow& row)
{
    bool ended = false;
    for (std::size_t i = 0; i < f.Size; ++i) {
        const auto c = row.Bytes[f.Offset + i];
        if (ended && c != 0)
            return false;
        if (c == 0)
            ended = true;
        else if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

// Looks up readable names for values that point into other tables. It holds a reference to the
// options and a pointer to a table, so it must not outlive either; SoundFiles may be null.
struct Namer {
    const TableTextOptions& Options;
    const GameTable* SoundFiles;

    // An index outside the sound file table gives an empty name, so a row with a bad or "none"
    // value can still be written. The table's first field is taken to be its name.
    std::string Name(RefKind ref, std::int64_t v) const
    {
        if (ref == RefKind::Bitmap && Options.BitmapName)
            return Options.BitmapName(v);
        if (ref == RefKind::SoundFile && SoundFiles && v >= 0 && static_cast<std::size_t>(v) < SoundFiles->Rows.size()) {
            const auto& row = SoundFiles->Rows[static_cast<std::size_t>(v)];
            return GetText(SoundFiles->Schema->Fields()[0], row);
        }
        return {};
    }
    // Decides whether a "_name" member is written at all. Its conditions must match the sources
    // Name() can use, or fields would get members that are never filled.
    bool Names(RefKind ref) const
    {
        return (ref == RefKind::Bitmap && Options.BitmapName) || (ref == RefKind::SoundFile && SoundFiles);
    }
};

// Here i counts single values, not elements: in a field of width 3, component 1 of element 2 is
// value 2 * 3 + 1 = 7.
void AppendValue(std::string& out, const FieldLayout& f, const TableRow& row, std::size_t i)
{
    if (f.Spec.Type == FieldType::Fix)
        AppendFix(out, GetValue(f, row, i));
    else
        AppendInt(out, GetValue(f, row, i));
}

// A width of 1 gives a bare number and a larger width a nested list, so a field of two 3-vectors
// reads [[a,b,c],[d,e,f]]. Reader::Element expects the same shapes.
void AppendElement(std::string& out, const FieldLayout& f, const TableRow& row, std::size_t element)
{
    if (f.Spec.Width == 1) {
        AppendValue(out, f, row, element);
        return;
    }
    out += '[';
    for (std::size_t c = 0; c < f.Spec.Width; ++c) {
        if (c)
            out += ',';
        AppendValue(out, f, row, element * f.Spec.Width + c);
    }
    out += ']';
}

void AppendRow(std::string& out, const TableSchema& s, const TableRow& row, const Namer& namer)
{
    out += '{';
    bool first = true;
    // Places the comma before each member but the first, so members that are written only
    // sometimes need no care about separators. Names go out unescaped and must hold no quotes or
    // backslashes.
    auto key = [&](std::string_view name, std::string_view suffix = {}) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += name;
        out += suffix;
        out += "\":";
    };
    for (const auto& f : s.Fields()) {
        key(f.Spec.Name);
        if (f.Spec.Type == FieldType::Text) {
            // Bytes that are not plain text give an empty string here and the exact bytes in a
            // "_bytes" member. The empty member is still needed, since the reader demands one for
            // each field of the schema.
            AppendString(out, PlainText(f, row) ? GetText(f, row) : std::string());
            if (!PlainText(f, row)) {
                key(f.Spec.Name, "_bytes");
                out += '"';
                AppendHex(out, std::span(row.Bytes).subspan(f.Offset, f.Size));
                out += '"';
            }
            continue;
        }
        // Pads are written out too, so that bytes the engine skips survive the round trip.
        if (f.Spec.Type == FieldType::Pad) {
            out += '"';
            AppendHex(out, std::span(row.Bytes).subspan(f.Offset, f.Size));
            out += '"';
            continue;
        }
        if (f.Spec.Count == 1) {
            AppendElement(out, f, row, 0);
        } else {
            out += '[';
            // Writes all Count elements even when InUseField says fewer are in use, which keeps
            // the leftover values of the unused ones.
            for (std::size_t e = 0; e < f.Spec.Count; ++e) {
                if (e)
                    out += ',';
                AppendElement(out, f, row, e);
            }
            out += ']';
        }
        // The names are a help for the person reading: the reader skips them, so editing one
        // changes nothing and the number beside it counts.
        if (namer.Names(f.Spec.Ref) && f.Spec.Width == 1) {
            key(f.Spec.Name, "_name");
            if (f.Spec.Count == 1) {
                AppendString(out, namer.Name(f.Spec.Ref, GetValue(f, row)));
            } else {
                out += '[';
                for (std::size_t e = 0; e < f.Spec.Count; ++e) {
                    if (e)
                        out += ',';
                    AppendString(out, namer.Name(f.Spec.Ref, GetValue(f, row, e)));
                }
                out += ']';
            }
        }
    }
    if (s.HasBlob()) {
        key("data");
        out += '"';
        AppendHex(out, row.Blob);
        out += '"';
    }
    out += '}';
}

// --- reading ---------------------------------------------------------------------------------

struct Reader {
    const std::string& Name;

    // Must never return: the code after each check relies on it, as does the digit lambda in Hex,
    // which has no value to give for a bad character.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const
    {
        ThrowFormat(Name, where + ": " + what);
    }

    // Accepts digits of either case, and an empty string gives no bytes. The length is not
    // compared with any field here; callers with a fixed size do that.
    std::vector<std::uint8_t> Hex(const Json& j, const std::string& where) const
    {
        if (!j.is_string())
            Fail(where, "a string of hexadecimal digits is wanted");
        const auto& s = j.get_ref<const std::string&>();
        if (s.size() % 2)
            Fail(where, "an odd number of hexadecimal digits");
        std::vector<std::uint8_t> out(s.size() / 2);
        auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            Fail(where, std::string("'") + c + "' is no hexadecimal digit");
        };
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::uint8_t>(digit(s[2 * i]) * 16 + digit(s[2 * i + 1]));
        return out;
    }

    // Checks a number against what the field's type can hold, not against the narrower Min and Max
    // of its description. Fixed-point fields take whole or fractional numbers, so 3 becomes raw
    // 196608 and 1.5 becomes 98304. Other fields refuse a fraction, even 5.0.
    std::int64_t Value(const Json& j, const FieldLayout& f, const std::string& where) const
    {
        std::int64_t v = 0;
        if (f.Spec.Type == FieldType::Fix) {
            if (!j.is_number())
                Fail(where, "a number is wanted");
            if (j.is_number_float()) {
                const double d = j.get<double>() * 65536.0;
                // A coarse bound that keeps llround within 64 bits; the exact limits are applied
                // below. Written as a negated "less than" so that a NaN would fail as well.
                if (!(std::fabs(d) < 4.0e9))
                    Fail(where, "value " + j.dump() + " is beyond the fixed-point range");
                v = std::llround(d);
            } else {
                // A huge unsigned number is cut to 2^40, which gives 2^56 after scaling: no
                // overflow, yet far beyond the field, so the range check still refuses it.
                v = j.is_number_unsigned() && j.get<std::uint64_t>() > (1ull << 40) ? (1ll << 40) : j.get<std::int64_t>();
                v *= 65536;
            }
        } else {
            if (!j.is_number_integer())
                Fail(where, "a whole number is wanted");
            // Without the cut, 18446744073709551615 would wrap to -1 when converted to signed and
            // could pass as a valid value. 2^62 is too large for any field type and is refused
            // below.
            v = j.is_number_unsigned() && j.get<std::uint64_t>() > (1ull << 62) ? (1ll << 62) : j.get<std::int64_t>();
        }
        if (v < TypeMin(f.Spec.Type) || v > TypeMax(f.Spec.Type))
            Fail(where, "value " + j.dump() + " does not fit the field (" + std::to_string(TypeMin(f.Spec.Type)) + " … " +
                            std::to_string(TypeMax(f.Spec.Type)) + (f.Spec.Type == FieldType::Fix ? " raw" : "") + ")");
        return v;
    }

    void Element(const Json& j, const FieldLayout& f, TableRow& row, std::size_t element, const std::string& where) const
    {
        if (f.Spec.Width == 1) {
            SetValue(f, row, Value(j, f, where), element);
            return;
        }
        if (!j.is_array() || j.size() != f.Spec.Width)
            Fail(where, "a list of " + std::to_string(f.Spec.Width) + " numbers is wanted");
        for (std::size_t c = 0; c < f.Spec.Width; ++c)
            SetValue(f, row, Value(j[c], f, where), element * f.Spec.Width + c);
    }

    // Builds one row and requires every field of the schema to be present. The count of recognized
    // members lets the search for unknown ones be skipped when the totals agree.
    TableRow Row(const Json& j, const TableSchema& s, const std::string& where) const
    {
        if (!j.is_object())
            Fail(where, "a row is an object of fields");
        TableRow row;
        // Starting from zeros supplies the padding after a text shorter than its field.
        row.Bytes.assign(s.RowSize(), 0);
        std::size_t known = 0;
        for (const auto& f : s.Fields()) {
            const std::string at = where + " field " + std::string(f.Spec.Name);
            const auto it = j.find(f.Spec.Name);
            if (it == j.end())
                Fail(at, "missing");
            ++known;
            if (f.Spec.Type == FieldType::Text) {
                const auto raw = j.find(std::string(f.Spec.Name) + "_bytes");
                // The raw bytes win over the text beside them, so whoever wants to change such a
                // name by its text must also remove the "_bytes" member.
                if (raw != j.end()) {
                    ++known;
                    const auto b = Hex(*raw, at + "_bytes");
                    if (b.size() != f.Size)
                        Fail(at + "_bytes", std::to_string(f.Size) + " bytes are wanted");
                    std::copy(b.begin(), b.end(), row.Bytes.begin() + static_cast<std::ptrdiff_t>(f.Offset));
                    continue;
                }
                if (!it->is_string())
                    Fail(at, "a text is wanted");
                const auto& text = it->get_ref<const std::string&>();
                // The length is counted in bytes, and a text may fill the field completely,
                // leaving no closing zero.
                if (text.size() > f.Size)
                    Fail(at, "\"" + text + "\" is longer than " + std::to_string(f.Size) + " characters");
                std::copy(text.begin(), text.end(), row.Bytes.begin() + static_cast<std::ptrdiff_t>(f.Offset));
                continue;
            }
            if (f.Spec.Type == FieldType::Pad) {
                const auto b = Hex(*it, at);
                if (b.size() != f.Size)
                    Fail(at, std::to_string(f.Size) + " bytes are wanted");
                std::copy(b.begin(), b.end(), row.Bytes.begin() + static_cast<std::ptrdiff_t>(f.Offset));
                continue;
            }
            if (f.Spec.Count == 1) {
                Element(*it, f, row, 0, at);
            } else {
                if (!it->is_array() || it->size() != f.Spec.Count)
                    Fail(at, "a list of " + std::to_string(f.Spec.Count) + " is wanted");
                for (std::size_t e = 0; e < f.Spec.Count; ++e)
                    Element((*it)[e], f, row, e, at + "[" + std::to_string(e) + "]");
            }
        }
        if (s.HasBlob()) {
            const auto it = j.find("data");
            if (it == j.end())
                Fail(where + " field data", "missing");
            ++known;
            row.Blob = Hex(*it, where + " field data");
            // The size field follows the data, so an edited model needs no arithmetic by hand.
            SetValue(s.Fields()[static_cast<std::size_t>(s.BlobSizeField())], row, static_cast<std::int64_t>(row.Blob.size()));
        }
        // The "_name" members are not counted as known, so rows that carry them come through here.
        // They pass if the part before the suffix is a field: "x_name" needs a field "x".
        if (j.size() != known) {
            for (const auto& [k, v] : j.items()) {
                (void)v;
                if (k.size() > 5 && k.compare(k.size() - 5, 5, "_name") == 0 && s.Find(std::string_view(k).substr(0, k.size() - 5)))
                    continue;
                if (!s.Find(k) && !(s.HasBlob() && k == "data") &&
                    !(k.size() > 6 && k.compare(k.size() - 6, 6, "_bytes") == 0))
                    Fail(where, "unknown field \"" + k + "\"");
            }
        }
        return row;
    }
};

} // namespace

std::string TableFileToText(const TableFile& file, const TableTextOptions& options)
{
    std::string out;
    // Only an estimate to avoid repeated growth of a large string; a wrong guess costs time or
    // memory, not correctness.
    std::size_t guess = 256 + 2 * (file.Tail.size() + file.SoundData.size());
    for (const auto& t : file.Tables)
        for (const auto& r : t.Rows)
            guess += 6 * r.Bytes.size() + 2 * r.Blob.size() + 64;
    out.reserve(guess);
    const Namer namer{options, file.Find("sound_files")};
    out += "{\n\"kind\": ";
    AppendString(out, TableFileKindName(file.Kind));
    out += ",\n\"version\": ";
    AppendInt(out, file.Version);
    for (const auto& t : file.Tables) {
        out += ",\n\"";
        out += t.Schema->Name();
        out += "\": [";
        for (std::size_t i = 0; i < t.Rows.size(); ++i) {
            // Each row starts on a line of its own, so a changed row shows up as one changed line
            // when two texts are compared. An empty table becomes "[]".
            out += i ? ",\n" : "\n";
            AppendRow(out, *t.Schema, t.Rows[i], namer);
        }
        out += t.Rows.empty() ? "]" : "\n]";
    }
    out += ",\n\"tail\": \"";
    AppendHex(out, file.Tail);
    out += '"';
    // The reader requires "sound_data" under this same condition, so the two must be changed
    // together.
    if (file.Kind == TableFileKind::Ham && file.Version < 3) {
        out += ",\n\"sound_data\": \"";
        AppendHex(out, file.SoundDataInFile ? file.SoundBytes() : file.SoundData);
        out += '"';
    }
    out += "\n}\n";
    return out;
}

TableFile TableFileFromText(std::string_view text, const std::string& name)
{
    // Declared outside the try block because the references taken below, such as kindText, point
    // into it.
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        ThrowFormat(name, std::string("not JSON: ") + e.what());
    }
    const Reader reader{name};
    if (!j.is_object())
        reader.Fail("the text", "a JSON object is wanted");
    const auto kindIt = j.find("kind");
    if (kindIt == j.end() || !kindIt->is_string())
        reader.Fail("kind", "missing (\"HAM\", \"HXM\" or \"XHAM\")");
    const auto& kindText = kindIt->get_ref<const std::string&>();
    TableFile file;
    if (kindText == "HAM")
        file.Kind = TableFileKind::Ham;
    else if (kindText == "HXM")
        file.Kind = TableFileKind::Hxm;
    else if (kindText == "XHAM")
        file.Kind = TableFileKind::ExtraHam;
    else
        reader.Fail("kind", "\"" + kindText + "\" is none of \"HAM\", \"HXM\", \"XHAM\"");
    const auto versionIt = j.find("version");
    if (versionIt == j.end() || !versionIt->is_number_integer())
        reader.Fail("version", "missing");
    const auto version = versionIt->get<std::int64_t>();
    // Checked at 64 bits before the cast, which would otherwise cut the number down silently.
    if (version < INT32_MIN || version > INT32_MAX)
        reader.Fail("version", "does not fit 32 bits");
    file.Version = static_cast<std::int32_t>(version);
    if (file.Kind == TableFileKind::Ham && file.Version != 2 && file.Version != 3)
        reader.Fail("version", "HAM version " + std::to_string(file.Version) + "; versions 2 and 3 are written");
    if (file.Kind == TableFileKind::Hxm && file.Version < 1)
        reader.Fail("version", "HXM version " + std::to_string(file.Version) + " is older than 1");

    std::size_t known = 2;
    // The tables end up in the order of the sections, whatever their order in the text. Sections
    // with mode One need exactly one row; the others may be empty and may reach the limit itself.
    for (const auto& sec : TableSections(file.Kind, file.Version)) {
        const std::string tableName(sec.Schema->Name());
        const auto it = j.find(tableName);
        if (it == j.end() || !it->is_array())
            reader.Fail(tableName, "missing (a list of rows)");
        ++known;
        if (static_cast<std::int64_t>(it->size()) > sec.Limit)
            reader.Fail(tableName, std::to_string(it->size()) + " rows, more than the engine's limit " + std::to_string(sec.Limit));
        if (sec.Mode == CountMode::One && it->size() != 1)
            reader.Fail(tableName, "one row is wanted");
        GameTable& t = file.Tables.emplace_back();
        t.Schema = sec.Schema;
        t.Rows.reserve(it->size());
        // The row number goes into the messages and counts from 0, as in "row 3 field x[2]".
        for (std::size_t i = 0; i < it->size(); ++i)
            t.Rows.push_back(reader.Row((*it)[i], *sec.Schema, tableName + " row " + std::to_string(i)));
    }
    // The tail may be left out, and then stays as a new TableFile has it, although the writer puts
    // it in each time.
    if (const auto it = j.find("tail"); it != j.end()) {
        ++known;
        file.Tail = reader.Hex(*it, "tail");
    }
    if (file.Kind == TableFileKind::Ham && file.Version < 3) {
        const auto it = j.find("sound_data");
        if (it == j.end())
            reader.Fail("sound_data", "missing");
        ++known;
        file.SoundData = reader.Hex(*it, "sound_data");
    }
    // Unknown members are searched for only when the totals differ, so that a misspelled table
    // name is reported instead of silently dropped.
    if (j.size() != known)
        for (const auto& [k, v] : j.items()) {
            (void)v;
            if (k != "kind" && k != "version" && k != "tail" && k != "sound_data" && !file.Find(k))
                reader.Fail(k, "unknown table");
        }
    return file;
}

} // namespace zev

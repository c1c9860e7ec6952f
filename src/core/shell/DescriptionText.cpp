/*
 * Turns the description tables and the palette into four editable text files and back. Compiling
 * reads a file whole, splits it with the shared line reader, checks and collects its records or
 * colours, and has the records packed into a table; writing runs the other way, testing a record
 * before its line is added. A record's number is not written in the text: it follows from its
 * position among the record lines, so moving a line changes which record it is.
 */
#include "core/shell/DescriptionText.h"

#include <charconv>
#include <map>

#include "core/base/Error.h"
#include "core/base/Paths.h"

namespace zev {

namespace {

std::size_t RecordSizeOf(DescriptionKind kind) { return kind == DescriptionKind::Music ? MusicDescRecordSize : DescRecordSize; }
std::size_t NameFieldOf(DescriptionKind kind) { return kind == DescriptionKind::Music ? MusicDescNameField : DescNameField; }

// Calls `line(number, text)` for every line that is not a comment.
template <class F>
void ForEachLine(std::string_view text, F line)
{
    // Comment and blank lines are counted as well, so the number matches what an editor shows: in
    // "# x", "", "a" the last line is number 3.
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view l = text.substr(0, end);
        // A last line without a line break is still handled; the rest then becomes empty, which
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // Taken off before the empty test, so a blank line with CR LF endings counts as blank and
        // a description does not end in a carriage return.
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        if (l.empty() || l.front() == '#')
            continue;
        line(number, l);
    }
}

[[noreturn]] void FailLine(std::string_view fileName, std::size_t line, const std::string& what)
{
    ThrowFormat(std::string(fileName) + " line " + std::to_string(line), what);
}

} // namespace

const char* DescTextFileName(DescriptionKind kind)
{
    switch (kind) {
    case DescriptionKind::Images: return "images.txt";
    case DescriptionKind::Sounds: return "sounds.txt";
    case DescriptionKind::Music: return "music.txt";
    }
    return "";
}

std::string_view DescGroupLetters(DescriptionKind kind)
{
    switch (kind) {
    case DescriptionKind::Images: return "IWCFTREH?";
    case DescriptionKind::Sounds: return "WEVFD?";
    case DescriptionKind::Music: return "LI?";
    }
    return {};
}

std::vector<DescriptionEntry> ParseDescText(std::string_view text, std::string_view fileName, DescriptionKind kind)
{
    // One byte of the field is kept for the closing zero: 9 gives 8 characters for images and
    // sounds, 13 gives 12 for music.
    const std::size_t maxName = NameFieldOf(kind) - 1;
    const std::size_t maxText = DescTextField - 1;
    const std::string_view letters = DescGroupLetters(kind);
    std::vector<DescriptionEntry> entries;
    std::map<std::string, std::size_t, std::less<>> seen; // name → line
    ForEachLine(text, [&](std::size_t line, std::string_view l) {
        const std::size_t tab1 = l.find('\t');
        // With no first tab this stays npos, so the test below covers both no tab and a single
        // tab; a third tab is refused there too. Empty fields pass: "door", tab, tab is a name
        // without group or description.
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : l.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || l.find('\t', tab2 + 1) != std::string_view::npos)
            FailLine(fileName, line, "expected a name, a group letter and a description separated by two tabs");
        DescriptionEntry e{std::string(l.substr(0, tab1)), std::string(l.substr(tab1 + 1, tab2 - tab1 - 1)),
                     std::string(l.substr(tab2 + 1))};
        // Holds because a record is appended at the very end of this function: the first accepted
        // line is 0, so the eight prefixes are 1 to 8.
        const std::size_t record = entries.size();
        if (record == 0) {
            // The placeholder has 9 characters, one more than an image or sound name may have, so
            // it has to be cleared before the length check. Another name here is kept.
            if (e.Name == DefaultRecordName)
                e.Name.clear();
        } else if (kind == DescriptionKind::Images) {
            const bool marked = e.Name.ends_with('*');
            const bool prefixRecord = record <= static_cast<std::size_t>(ImagePrefixRecords);
            if (prefixRecord && !marked)
                FailLine(fileName, line, "records 1 to 8 are the name prefixes; \"" + e.Name + "\" needs a \"*\" after it");
            if (!prefixRecord && marked)
                FailLine(fileName, line, "\"" + e.Name + "\" is marked as a prefix, but only records 1 to 8 are prefixes");
            // The marker is not part of the stored name and is gone before the length check, so an
            // 8-character prefix still fits. "*" alone becomes the empty name.
            if (marked)
                e.Name.pop_back();
        }
        if (e.Name.size() > maxName)
            FailLine(fileName, line, "the name \"" + e.Name + "\" is longer than " + std::to_string(maxName) + " characters");
        if (e.Group.size() > 1 || (e.Group.size() == 1 && letters.find(e.Group[0]) == std::string_view::npos))
            FailLine(fileName, line, "the group \"" + e.Group + "\" is not one of the letters " + std::string(letters));
        if (e.Description.size() > maxText)
            FailLine(fileName, line, "the description is " + std::to_string(e.Description.size()) +
                                         " characters long; at most " + std::to_string(maxText) + " fit");
        // A second record of the same whole name could never be found.
        const bool wholeName = record > 0 && (kind != DescriptionKind::Images || record > static_cast<std::size_t>(ImagePrefixRecords));
        // Record 0 and the prefixes are left out, so a whole name may repeat a prefix.
        if (wholeName) {
            // emplace leaves an existing entry alone, so the line reported is that of the first
            // listing.
            const auto [at, fresh] = seen.emplace(e.Name, line);
            if (!fresh)
                FailLine(fileName, line, "\"" + e.Name + "\" is listed twice (first on line " + std::to_string(at->second) + ")");
        }
        entries.push_back(std::move(e));
    });
    if (entries.empty())
        ThrowFormat(fileName, "no records; the first record, the default, is needed");
    // Nine records are the least for images: with 8 the last prefix is missing, and 8 <= 8 refuses
    // it.
    if (kind == DescriptionKind::Images && entries.size() <= static_cast<std::size_t>(ImagePrefixRecords))
        ThrowFormat(fileName, "the eight prefix records after the default are missing");
    return entries;
}

namespace {

// A field that the text form would read back differently (or not at all) is refused rather than
// written, so a dump never changes a table without saying so.
void CheckWritable(const DescriptionTable& table, DescriptionKind kind, std::int32_t i)
{
    // A tab would shift the fields, a line feed would split the record, and a carriage return at
    // the end of a line is dropped by the reader.
    const auto bad = [](std::string_view f) { return f.find_first_of("\t\n\r") != std::string_view::npos; };
    const std::string_view name = table.Name(i);
    std::string why;
    if (bad(name) || bad(table.Group(i)) || bad(table.Description(i)))
        why = "holds a tab or line break";
    else if (name.starts_with('#'))
        why = "has a name starting with \"#\", which would read as a comment";
    else if (i == 0 && name == DefaultRecordName)
        why = std::string("has the name \"") + DefaultRecordName + "\", which stands for no name";
    if (!why.empty())
        ThrowFormat(DescTextFileName(kind), "record " + std::to_string(i) + " (\"" + std::string(name) + "\") " + why +
                            " and cannot be written as text");
}

} // namespace

std::string FormatDescText(const DescriptionTable& table, DescriptionKind kind)
{
    std::string out;
    for (std::int32_t i = 0; i <= table.Count(); ++i) {
        CheckWritable(table, kind, i);
        std::string name(table.Name(i));
        if (i == 0 && name.empty())
            name = DefaultRecordName;
        else if (kind == DescriptionKind::Images && i >= 1 && i <= ImagePrefixRecords)
            name += '*';
        out += name;
        out += '\t';
        out += table.Group(i);
        out += '\t';
        out += table.Description(i);
        out += '\n';
    }
    return out;
}

// Colours must come in order without gaps: the running count is both the index expected on the
// next line and the place written.
Rgb6Table ParsePaletteText(std::string_view text, std::string_view fileName)
{
    Rgb6Table palette{};
    std::size_t colour = 0;
    ForEachLine(text, [&](std::size_t line, std::string_view l) {
        int values[4] = {};
        const char* p = l.data();
        const char* end = l.data() + l.size();
        for (int& v : values) {
            // from_chars does not skip leading blanks itself.
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            const auto [next, ec] = std::from_chars(p, end, v);
            if (ec != std::errc{})
                FailLine(fileName, line, "expected four numbers: index, red, green, blue");
            p = next;
        }
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        // Refuses a fifth number as well as text stuck to the fourth, such as "0 1 2 3x".
        if (p != end)
            FailLine(fileName, line, "expected four numbers: index, red, green, blue");
        if (colour >= PaletteColours)
            FailLine(fileName, line, "more than 256 colours");
        if (values[0] != static_cast<int>(colour))
            FailLine(fileName, line, "colour " + std::to_string(values[0]) + " where colour " + std::to_string(colour) + " belongs");
        for (int c = 1; c < 4; ++c) {
            // Checked while still an int; cast first, 256 would pass as 0.
            if (values[c] < 0 || values[c] > 63)
                FailLine(fileName, line, "the value " + std::to_string(values[c]) + " is not a 6-bit value (0 to 63)");
            palette[3 * colour + static_cast<std::size_t>(c - 1)] = static_cast<std::uint8_t>(values[c]);
        }
        ++colour;
    });
    if (colour != PaletteColours)
        ThrowFormat(fileName, std::to_string(colour) + " colours; the palette needs 256");
    return palette;
}

std::string FormatPaletteText(const Rgb6Table& palette)
{
    std::string out;
    for (std::size_t i = 0; i < PaletteColours; ++i)
        out += std::to_string(i) + '\t' + std::to_string(palette[3 * i]) + '\t' + std::to_string(palette[3 * i + 1]) +
               '\t' + std::to_string(palette[3 * i + 2]) + '\n';
    return out;
}

namespace {

std::string ReadText(const std::string& path)
{
    const Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

DescriptionTable CompileTable(const std::string& dir, DescriptionKind kind)
{
    const std::string path = JoinPath(dir, DescTextFileName(kind));
    return DescriptionTable::FromEntries(RecordSizeOf(kind), ParseDescText(ReadText(path), path, kind), path);
}

void WriteText(const std::string& path, const std::string& text) { WriteWholeFile(path, Bytes(text.begin(), text.end())); }

} // namespace

DescriptionData CompileDescriptionText(const std::string& dir)
{
    DescriptionData data;
    data.Images = CompileTable(dir, DescriptionKind::Images);
    data.Sounds = CompileTable(dir, DescriptionKind::Sounds);
    data.Music = CompileTable(dir, DescriptionKind::Music);
    const std::string palettePath = JoinPath(dir, "palette.txt");
    data.Palette = ParsePaletteText(ReadText(palettePath), palettePath);
    return data;
}

// A table is formatted in full before its file is written, so a refused record leaves that file
// untouched; files earlier in the order are written by then.
void WriteDescriptionText(const DescriptionData& data, const std::string& dir)
{
    WriteText(JoinPath(dir, DescTextFileName(DescriptionKind::Images)), FormatDescText(data.Images, DescriptionKind::Images));
    WriteText(JoinPath(dir, DescTextFileName(DescriptionKind::Sounds)), FormatDescText(data.Sounds, DescriptionKind::Sounds));
    WriteText(JoinPath(dir, DescTextFileName(DescriptionKind::Music)), FormatDescText(data.Music, DescriptionKind::Music));
    WriteText(JoinPath(dir, "palette.txt"), FormatPaletteText(data.Palette));
}

} // namespace zev

/*
 * Reads, edits and writes back settings as an ordered list of sections, each an ordered list of
 * lines. Parse stores key lines split in two and other lines raw, and Text puts them out in the
 * same order, which is how unknown content survives. The typed getters go through Get and the
 * typed setters through Set. Lines before the first header sit in a section with an empty name,
 * which the lookups skip.
 */
#include "core/shell/IniFile.h"

#include "core/base/FileIo.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/TextFunctions.h"

namespace zev {

namespace {
std::string Trim(std::string_view s) { return TrimRightBlanks(TrimLeftBlanks(s)); }
} // namespace

IniFile IniFile::Load(const std::string& path)
{
    // The result for a missing file has no sections at all, not even the unnamed one; Set creates
    // what it needs.
    if (!IsRegularFile(path))
        return {};
    const Bytes b = ReadWholeFile(path);
    return Parse(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

IniFile IniFile::Parse(std::string_view text)
{
    IniFile ini;
    // Takes the lines ahead of the first header and guarantees that Sections.back() below has
    // something to refer to.
    ini.Sections.push_back(Section{});
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string trimmed = Trim(raw);
        // Blanks around the brackets and inside them are dropped, so " [ Main ] " opens the
        // section "Main".
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            ini.Sections.push_back(Section{Trim(std::string_view(trimmed).substr(1, trimmed.size() - 2)), {}});
            continue;
        }
        Line line;
        const auto eq = raw.find('=');
        // The split is at the first "=", and only the key is trimmed: "a = b=c" gives the key "a"
        // and the value " b=c".
        if (eq != std::string_view::npos && !trimmed.empty() && trimmed.front() != ';') {
            line.Key = Trim(raw.substr(0, eq));
            line.Value = std::string(raw.substr(eq + 1));
        }
        // A line such as "=x" has no key either and is kept raw like a comment.
        if (line.Key.empty())
            line.Raw = std::string(raw);
        ini.Sections.back().Lines.push_back(std::move(line));
    }
    return ini;
}

IniFile::Section* IniFile::FindSection(std::string_view name)
{
    for (auto& s : Sections)
        if (!s.Name.empty() && EqualsNoCase(s.Name, name))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const
{
    // The other overload changes nothing, and its result is handed on as const.
    return const_cast<IniFile*>(this)->FindSection(name);
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const
{
    // A section may be repeated; the first occurrence of the key in any of them wins.
    for (const auto& s : Sections) {
        if (s.Name.empty() || !EqualsNoCase(s.Name, section))
            continue;
        for (const auto& l : s.Lines)
            if (!l.Key.empty() && EqualsNoCase(l.Key, key))
                return l.Value;
    }
    return std::nullopt;
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view def) const
{
    auto v = Get(section, key);
    return v ? *v : std::string(def);
}

long IniFile::GetInt(std::string_view section, std::string_view key, long def) const
{
    auto v = Get(section, key);
    if (!v)
        return def;
    const std::string t = Trim(*v);
    // A key that is present but blank counts as missing; other text is converted, and def plays no
    // part.
    if (t.empty())
        return def;
    return StrToIntOrZero(t);
}

bool IniFile::GetBool(std::string_view section, std::string_view key, bool def) const
{
    return GetInt(section, key, def ? 1 : 0) != 0;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const auto lineBreak = value.find_first_of("\r\n");
    if (lineBreak != std::string_view::npos)
        value = value.substr(0, lineBreak);
    // Changes the same occurrence that Get would return, so a later read sees the new value. The
    // key keeps its spelling in the file.
    for (auto& s : Sections) {
        if (s.Name.empty() || !EqualsNoCase(s.Name, section))
            continue;
        for (auto& l : s.Lines)
            if (!l.Key.empty() && EqualsNoCase(l.Key, key)) {
                l.Value = std::string(value);
                return;
            }
    }
    Section* s = FindSection(section);
    if (!s) {
        Sections.push_back(Section{std::string(section), {}});
        // Taken after push_back, which may move the sections in memory.
        s = &Sections.back();
    }
    // New keys go after the last key of the section, before trailing blank lines.
    auto at = s->Lines.end();
    // After "a=1" and two blank lines, the new key lands directly below "a=1". A comment line
    // stops the walk, so the key goes below it.
    while (at != s->Lines.begin() && std::prev(at)->Key.empty() && Trim(std::prev(at)->Raw).empty())
        --at;
    s->Lines.insert(at, Line{std::string(key), std::string(value), {}});
}

void IniFile::SetInt(std::string_view section, std::string_view key, long value)
{
    Set(section, key, std::to_string(value));
}

void IniFile::SetBool(std::string_view section, std::string_view key, bool value) { Set(section, key, value ? "1" : "0"); }

void IniFile::Delete(std::string_view section, std::string_view key)
{
    for (auto& s : Sections) {
        if (s.Name.empty() || !EqualsNoCase(s.Name, section))
            continue;
        // Removes repeats as well, in every section of that name; otherwise Get would turn up the
        // next one.
        std::erase_if(s.Lines, [&](const Line& l) { return !l.Key.empty() && EqualsNoCase(l.Key, key); });
    }
}

std::string IniFile::Text() const
{
    std::string out;
    for (const auto& s : Sections) {
        if (!s.Name.empty())
            out += "[" + s.Name + "]\n";
        // Line ends come out as a plain line feed whatever was read, and blanks around a key are
        // gone.
        for (const auto& l : s.Lines)
            out += l.Key.empty() ? l.Raw + "\n" : l.Key + "=" + l.Value + "\n";
    }
    return out;
}

void IniFile::Save(const std::string& path) const
{
    const std::string text = Text();
    WriteWholeFile(path, Bytes(text.begin(), text.end()));
}

} // namespace zev

#pragma once
// A settings file with private-profile semantics: sections and keys are matched without regard to
// case, values are taken verbatim (no quoting, no lists, no trimming), so a path with commas,
// semicolons, "=", backslashes or surrounding spaces comes back exactly as it was written.
// Everything the program does not know (other sections, keys, comments) is kept on write.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

class IniFile {
public:
    // Empty when the file does not exist; IoError when it exists but cannot be read.
    static IniFile Load(const std::string& path);
    static IniFile Parse(std::string_view text);

    // The first occurrence wins, as in a private profile.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    long GetInt(std::string_view section, std::string_view key, long def) const;
    bool GetBool(std::string_view section, std::string_view key, bool def) const;

    // A value holding a line break is cut there: a line break cannot be stored.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, long value);
    void SetBool(std::string_view section, std::string_view key, bool value);
    void Delete(std::string_view section, std::string_view key);

    std::string Text() const;
    void Save(const std::string& path) const; // through SafeFileWriter

private:
    struct Line {
        std::string Key;   // empty for comments, blank lines and lines without "="
        std::string Value;
        std::string Raw;   // the line as read, for lines that are not key=value
    };
    struct Section {
        std::string Name; // empty for lines before the first section header
        std::vector<Line> Lines;
    };
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    std::vector<Section> Sections;
};

} // namespace zev

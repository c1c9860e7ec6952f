#pragma once
// A JSON document written as it is built, for the command line's --json output: objects, arrays,
// strings, whole numbers, fractions, true/false and null, two spaces of indent per level.
// Strings are UTF-8 as JSON wants them: valid UTF-8 passes through; a byte that is not part of
// valid UTF-8 (names in the game's files are single bytes of a DOS code page) is taken as the
// character of that number (Latin-1), so the document is always valid and no byte is lost.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zev {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out);
    // Ends the line after the document once the outermost value is closed.
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of the object being written.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Number(std::int64_t value);
    JsonWriter& Number(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // Key(name) followed by the value.
    JsonWriter& Field(std::string_view name, std::string_view text) { return Key(name).String(text); }
    JsonWriter& Field(std::string_view name, const char* text) { return Key(name).String(text); }
    JsonWriter& Field(std::string_view name, const std::string& text) { return Key(name).String(text); }
    JsonWriter& Field(std::string_view name, bool value) { return Key(name).Bool(value); }
    JsonWriter& Field(std::string_view name, double value) { return Key(name).Number(value); }
    template <typename Integer>
        requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>)
    JsonWriter& Field(std::string_view name, Integer value)
    {
        return Key(name).Number(static_cast<std::int64_t>(value));
    }

private:
    struct Level {
        bool IsObject = false;
        bool Empty = true;
    };
    void BeforeValue();
    void Close(char bracket);
    void NewLine();

    std::ostream& Out;
    std::vector<Level> Levels;
    bool AfterKey = false;
    bool Done = false;
};

// `text` as a JSON string literal, quotes included (see JsonWriter for bytes that are not UTF-8).
std::string JsonQuoted(std::string_view text);

} // namespace zev

/*
 * Compares the writer's output with exact JSON text. The first test feeds JsonQuoted strings that
 * need escapes or hold bytes that are not UTF-8, and the second builds one nested document and
 * checks its whole layout, down to indents and the last line end.
 */
#include "core/base/JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

using namespace zev;

TEST(JsonWriter, StringsAreValidUtf8Json)
{
    const struct {
        // A std::string and not a char pointer, so that a case can hold a zero byte when its
        // length is given.
        std::string In;
        std::string Out;
    } cases[] = {
        {"laser01", R"("laser01")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"tab\there\nline\r", R"("tab\there\nline\r")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""}, // valid UTF-8 kept
        {"\xe9t\xe9", R"("\u00e9t\u00e9")"},                  // single code-page bytes become their characters
        {"\xc3", R"("\u00c3")"},                                // a sequence cut short at the end
        {"\xc0\xaf", R"("\u00c0\u00af")"},                      // an overlong form is no UTF-8
        {"\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},            // nor is a surrogate
        {"\xf4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"},  // nor past U+10FFFF
        {"", R"("")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonQuoted(c.In), c.Out) << c.In;
}

TEST(JsonWriter, NestedDocument)
{
    std::ostringstream out;
    {
        // The inner scope destroys the writer before the text is compared.
        JsonWriter json(out);
        json.BeginObject().Field("file", "a.hog").Field("count", std::size_t{2}).Field("ok", true);
        // Key names the value that follows; the elements of the array are written without one.
        json.Key("entries").BeginArray();
        json.BeginObject().Field("name", "x").Field("length", 1.5).EndObject();
        json.Null();
        json.EndArray();
        json.Key("none").BeginArray().EndArray();
        json.Key("empty").BeginObject().EndObject();
        // JSON has no number for infinity, so null is expected in its place.
        json.Field("negative", -3).Field("infinite", std::numeric_limits<double>::infinity());
        json.EndObject();
    }
    // Two spaces per level, and empty arrays and objects stay on one line.
    EXPECT_EQ(out.str(), "{\n"
                         "  \"file\": \"a.hog\",\n"
                         "  \"count\": 2,\n"
                         "  \"ok\": true,\n"
                         "  \"entries\": [\n"
                         "    {\n"
                         "      \"name\": \"x\",\n"
                         "      \"length\": 1.5\n"
                         "    },\n"
                         "    null\n"
                         "  ],\n"
                         "  \"none\": [],\n"
                         "  \"empty\": {},\n"
                         "  \"negative\": -3,\n"
                         "  \"infinite\": null\n"
                         "}\n");
}

/*
 * Checks that table files survive the trip to JSON text and back, and that faulty text is refused
 * with a message naming the place. Most tests take a small file from the fixtures, turn it into
 * text, sometimes edit that text with Replace, build it again and compare encoded bytes or single
 * fields. Comparing bytes catches losses in parts that no test names. The last test does the same
 * with a real game file when one is available.
 */
#include "core/tables/TableText.h"

#include "common/TestSupport.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/tables/TableFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace zev {
namespace {

// Replaces the first `from` in `text`; fails the test when there is none.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a miss
    // the text comes back unchanged and the test goes on, already failed.
    EXPECT_NE(at, std::string::npos) << "no " << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(TableText, EveryKindBuildsBackToTheSameBytes)
{
    // The files are encoded and read once before the text step, so the text is made from a file as
    // the reader delivers it. Version 2 brings sound data, version 3 the longer weapon rows, and
    // the extra file its tail byte.
    for (const TableFile& f : {test::SmallHam(2), test::SmallHam(3), test::SmallHxm(), test::SmallExtraHam()}) {
        const auto bytes = EncodeTableFile(f);
        const std::string text = TableFileToText(ReadTableFile(bytes, "small"));
        EXPECT_EQ(EncodeTableFile(TableFileFromText(text, "small.json")), bytes) << TableFileKindName(f.Kind) << f.Version;
    }
}

TEST(TableText, OneLinePerRowAndFixedPointAsExactDecimals)
{
    TableFile f = test::SmallHam(3);
    auto& robot = f.Find("robots")->Rows[0];
    SetValue(*schemas::Robots().Find("lighting"), robot, 1);      // the smallest step: 1/65536
    SetValue(*schemas::Robots().Find("mass"), robot, -0x18000);   // -1.5
    const std::string text = TableFileToText(f);
    const auto robots = text.find("\"robots\": [\n{");
    ASSERT_NE(robots, std::string::npos);
    // The pattern found is 13 characters long and its last one is the brace that opens the row.
    // Offset 12 is therefore the brace itself and 13 the first place to look for the end of the
    // line.
    const auto lineEnd = text.find('\n', robots + 13);
    const std::string line = text.substr(robots + 12, lineEnd - robots - 12);
    EXPECT_EQ(line.front(), '{');
    EXPECT_NE(line.find("\"strength\":30.0,"), std::string::npos) << line;
    // This decimal is exactly 1/65536, so multiplying by 65536 gives 1 again without rounding. A
    // shortened decimal could lose the smallest step.
    EXPECT_NE(line.find("\"lighting\":1.52587890625e-05,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"mass\":-1.5,"), std::string::npos) << line;
    const TableFile back = TableFileFromText(text, "t.json");
    EXPECT_EQ(GetValue(schemas::Robots(), back.Find("robots")->Rows[0], "lighting"), 1);
    EXPECT_EQ(GetValue(schemas::Robots(), back.Find("robots")->Rows[0], "mass"), -0x18000);
}

TEST(TableText, BitmapNamesStandBesideTheirIndexAndAreIgnoredOnBuild)
{
    TableTextOptions o;
    o.BitmapName = [](std::int64_t i) { return "bm" + std::to_string(i); };
    const std::string text = TableFileToText(test::SmallHam(3), o);
    EXPECT_NE(text.find("{\"bitmap\":1,\"bitmap_name\":\"bm1\","), std::string::npos);
    EXPECT_NE(text.find("\"frames\":[1,2,0,"), std::string::npos);
    EXPECT_NE(text.find("\"frames_name\":[\"bm1\",\"bm2\","), std::string::npos);
    // Only the name changes while the index beside it stays 1. Equal bytes then prove that the
    // index alone is used for building.
    const std::string renamed = Replace(text, "\"bitmap_name\":\"bm1\"", "\"bitmap_name\":\"other\"");
    EXPECT_EQ(EncodeTableFile(TableFileFromText(renamed, "t.json")), EncodeTableFile(test::SmallHam(3)));
}

TEST(TableText, HxmBuiltFromTextReadsBackWithTheEditedValues)
{
    const std::string text = TableFileToText(test::SmallHxm());
    std::string edited = Replace(text, "\"strength\":100.0", "\"strength\":42.5");
    // New model data: its size field follows it.
    edited = Replace(edited, "\"data\":\"090807\"", "\"data\":\"0102030405\"");
    const auto bytes = EncodeTableFile(TableFileFromText(edited, "level1.json"));
    const TableFile read = ReadTableFile(bytes, "level1.hxm");
    EXPECT_EQ(read.Kind, TableFileKind::Hxm);
    const auto& robot = read.Find("robots")->Rows.at(0);
    // 42.5 in fixed point: 42 * 65536 + 32768 = 2785280.
    EXPECT_EQ(GetValue(schemas::RobotReplacements(), robot, "strength"), 42 * 65536 + 32768);
    const auto& model = read.Find("models")->Rows.at(0);
    EXPECT_EQ(model.Blob, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    // The edited text still gives the old size of 3, so 5 can only come from counting the new
    // data.
    EXPECT_EQ(GetValue(schemas::ModelReplacements(), model, "model_data_size"), 5);
}

TEST(TableText, TextsOddBytesAreKept)
{
    TableFile f = test::SmallHam(2);
    auto& name = f.Find("sound_files")->Rows[0].Bytes;
    // The name was "laser03", so the zero overwrites the 3 and the k lands behind it. Read as a
    // string, the name would stop at "laser0" and lose the k, hence the full bytes in hexadecimal.
    name[6] = 0;
    name[7] = 'k'; // after the terminating zero, as in the game's own file
    const auto bytes = EncodeTableFile(f);
    const std::string text = TableFileToText(f);
    EXPECT_NE(text.find("\"name_bytes\":\"6c6173657230006b\""), std::string::npos);
    EXPECT_EQ(EncodeTableFile(TableFileFromText(text, "t.json")), bytes);
}

// One edit that spoils good text, and the message it must lead to. From is replaced only where it
// first occurs, so it has to be chosen such that this is the place Message names.
struct TextFault {
    const char* Name;
    std::string From, To;
    std::string Message;
};

class TableTextFault : public ::testing::TestWithParam<TextFault> {};

TEST_P(TableTextFault, NamesTableRowAndField)
{
    const std::string text = Replace(TableFileToText(test::SmallHam(3)), GetParam().From, GetParam().To);
    try {
        (void)TableFileFromText(text, "in.json");
        // FAIL returns from the test and does not throw, so the catch below cannot swallow it. An
        // exception of another type also fails the test.
        FAIL() << "built without complaint";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("in.json: " + GetParam().Message), std::string::npos) << e.what();
    }
}

// Each edit breaks one thing only. MissingField removes the comma too, so the text stays valid
// JSON, and UnknownField keeps the real n_guns, so only the extra name can be at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableTextFault,
    ::testing::Values(
        TextFault{"ValueBeyondItsType", "\"n_guns\":1", "\"n_guns\":300", "robots row 0 field n_guns: value 300 does not fit the field (0 … 255)"},
        TextFault{"MissingField", "\"n_guns\":1,", "", "robots row 0 field n_guns: missing"},
        TextFault{"UnknownField", "\"n_guns\":1,", "\"n_gunz\":1,\"n_guns\":1,", "robots row 0: unknown field \"n_gunz\""},
        TextFault{"ShortList", "\"rapidfire_count\":[0,0,0,0,0]", "\"rapidfire_count\":[0,0]", "robots row 0 field rapidfire_count: a list of 5 is wanted"},
        TextFault{"FractionInAnInteger", "\"n_guns\":1", "\"n_guns\":1.5", "robots row 0 field n_guns: a whole number is wanted"},
        TextFault{"OddHex", "\"pad\":\"000000\"", "\"pad\":\"00000\"", "textures row 0 field pad: an odd number of hexadecimal digits"},
        TextFault{"WrongVersion", "\"version\": 3", "\"version\": 4", "version: HAM version 4; versions 2 and 3 are written"},
        TextFault{"MissingTable", "\"cockpits\": [", "\"cockpitz\": [", "cockpits: missing (a list of rows)"},
        TextFault{"NotJson", "{", "[{", "not JSON"}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(TableText, DemoHamDumpedAndBuiltBackByteForByte)
{
    ZEV_REQUIRE_REALDATA();
    const std::string path = test::RealDataFile("D2DEMO.HAM");
    if (path.empty())
        GTEST_SKIP() << "D2DEMO.HAM not among the real data; test skipped";
    const auto bytes = ReadWholeFile(path);
    const std::string text = TableFileToText(ReadTableFile(bytes, path));
    // Compared inside EXPECT_TRUE, so a mismatch does not print the contents of the file.
    EXPECT_TRUE(EncodeTableFile(TableFileFromText(text, "demo.json")) == bytes);
}

} // namespace
} // namespace zev

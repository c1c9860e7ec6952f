/*
 * Checks that game table files survive being read and written without a changed byte, and that
 * damaged ones are refused with one clear message. The parameterised tests run small made-up files
 * of each kind through encoding and reading; the damage tests overwrite a few encoded bytes first.
 * Further tests cover record sizes, what the writer refuses, copying a robot with its joints and
 * model into a robot file, and saving a file whose sound data was left on disk. Two of them also
 * use the demo's HAM when it is there.
 */
#include "core/tables/TableFile.h"

#include "common/TestSupport.h"
#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/tables/RobotCopy.h"
#include "core/tables/TableChecks.h"
#include "core/tables/TableFixtures.h"
#include "core/tables/TableText.h"

#include <gtest/gtest.h>

#include <functional>

namespace zev {
namespace {

// One kind of table file: the name shown in the test's name, and a function that makes a small
// file of that kind.
struct KindCase {
    const char* Name;
    std::function<TableFile()> Make;
};

class TableFileRoundTrip : public ::testing::TestWithParam<KindCase> {};

TEST_P(TableFileRoundTrip, ReadAndWrittenBackByteForByte)
{
    const TableFile made = GetParam().Make();
    const auto bytes = EncodeTableFile(made);
    // The name serves the messages. The kind is told from the bytes, as all four kinds are read
    // under this same name.
    const TableFile read = ReadTableFile(bytes, "small");
    EXPECT_EQ(read.Kind, made.Kind);
    EXPECT_EQ(read.Version, made.Version);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(read.Tables.size(), made.Tables.size());
    for (std::size_t i = 0; i < made.Tables.size(); ++i) {
        EXPECT_EQ(read.Tables[i].Rows.size(), made.Tables[i].Rows.size()) << made.Tables[i].Schema->Name();
        for (std::size_t r = 0; r < made.Tables[i].Rows.size(); ++r) {
            EXPECT_EQ(read.Tables[i].Rows[r].Bytes, made.Tables[i].Rows[r].Bytes) << made.Tables[i].Schema->Name() << " row " << r;
            // The blob is the part of a row whose length varies, such as a model's data, and is
            // kept apart from the fixed-size bytes.
            EXPECT_EQ(read.Tables[i].Rows[r].Blob, made.Tables[i].Rows[r].Blob) << made.Tables[i].Schema->Name() << " row " << r;
        }
    }
    EXPECT_EQ(read.Tail, made.Tail);
    EXPECT_EQ(read.SoundData, made.SoundData);
    // Covers what the comparisons above do not look at. Those come first because they name the
    // table and row that differ.
    EXPECT_EQ(EncodeTableFile(read), bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableFileRoundTrip,
                         ::testing::Values(KindCase{"Ham2", [] { return test::SmallHam(2); }},
                                           KindCase{"Ham3", [] { return test::SmallHam(3); }},
                                           KindCase{"Hxm", [] { return test::SmallHxm(); }},
                                           KindCase{"ExtraHam", [] { return test::SmallExtraHam(); }}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(TableFile, LayoutMatchesTheEngine)
{
    // The record sizes the engine reads, and the places of a version 2 file's sound offset.
    EXPECT_EQ(schemas::Robots().RowSize(), 480u);
    EXPECT_EQ(schemas::Weapons(2).RowSize(), 118u);
    // Seven bytes longer than in version 2, so reading a file with the wrong version's layout
    // would shift everything after the first weapon.
    EXPECT_EQ(schemas::Weapons(3).RowSize(), 125u);
    EXPECT_EQ(schemas::Vclips().RowSize(), 82u);
    EXPECT_EQ(schemas::Eclips().RowSize(), 130u);
    EXPECT_EQ(schemas::Wclips().RowSize(), 126u);
    EXPECT_EQ(schemas::Models().PartSize(0), 734u);
    // A row can be stored in parts that do not lie together. Here 20 of a texture's 22 bytes are
    // its second part, which is why the size of a part is checked and not that of the row.
    EXPECT_EQ(schemas::Textures().PartSize(1), 20u);
    EXPECT_EQ(schemas::Reactors().RowSize(), 200u);
    EXPECT_EQ(schemas::Ship().RowSize(), 132u);

    const TableFile f = test::SmallHam(2);
    const auto bytes = EncodeTableFile(f);
    // In a version 2 file the sound offset stands at byte 8, after signature and version. In
    // version 3 the count of textures stands there, as the damage cases below show.
    const std::uint32_t soundOffset = GetU32LE(bytes.data() + 8);
    // The sound files start at the offset: their count, then one header of 20 bytes, then the data.
    EXPECT_EQ(GetU32LE(bytes.data() + soundOffset), 1u);
    // Nothing may follow the sound data, so the sizes add up to the whole file.
    EXPECT_EQ(bytes.size(), soundOffset + 4 + 20 + f.SoundData.size());
}

struct Damage {
    const char* Name;
    std::function<TableFile()> Make;
    // Takes the intact file as read, because reading is what fills in where tables and rows start.
    // Message is only a part of the text expected.
    std::function<void(std::vector<std::uint8_t>&, const TableFile&)> Break; // gets the file as read
    std::string Message;
};

class DamagedTableFile : public ::testing::TestWithParam<Damage> {};

// The count is the 32-bit number right before a table's first row. In a version 3 file the
// textures start at byte 12, so their count is at 8.
std::size_t CountAt(const TableFile& f, std::string_view table) { return f.Find(table)->PartStarts.at(0) - 4; }

void PutS32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    // Low byte first. The value is made unsigned before shifting, so -1 is written as four FF
    // bytes.
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

TEST_P(DamagedTableFile, IsRefusedWithOneLineNamingTheOffset)
{
    auto bytes = EncodeTableFile(GetParam().Make());
    // The bytes are read before Break changes them, so the positions it gets are those of the
    // undamaged file.
    GetParam().Break(bytes, ReadTableFile(bytes, "t.ham"));
    try {
        (void)ReadTableFile(bytes, "t.ham");
        FAIL() << "read without complaint";
    } catch (const FormatError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find(GetParam().Message), std::string::npos) << m;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file's name.
        EXPECT_EQ(m.rfind("t.ham: ", 0), 0u) << m;
        EXPECT_NE(m.find("(offset "), std::string::npos) << m;
        EXPECT_EQ(m.find('\n'), std::string::npos) << m;
    }
}

// Counts are tried one past their limit: 86 robots where 85 are allowed, 19 extra robots where 18
// are. Sound files end at 254 because 255 in a sound's sound_file field means none. Other cases
// keep a valid count or size but leave too few bytes for it, which must be noticed before the rows
// are read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTableFile,
    ::testing::Values(
        Damage{"CountOverTheLimit", [] { return test::SmallHam(3); },
               [](auto& b, const TableFile& f) { PutS32(b, CountAt(f, "robots"), 86); },
               "robots: count 86 outside 0 … 85 (the engine's limit) (offset "},
        Damage{"NegativeCount", [] { return test::SmallHam(3); },
               [](auto& b, const TableFile& f) { PutS32(b, CountAt(f, "joints"), -1); }, "joints: count -1 outside"},
        Damage{"RowsPastTheEnd", [] { return test::SmallHam(3); }, [](auto& b, const TableFile&) { PutS32(b, 8, 1000); },
               "textures: 1000 rows of 22 bytes run past the end of the data (offset 12)"},
        Damage{"TruncatedModelData", [] { return test::SmallHam(3); },
               [](auto& b, const TableFile& f) {
                   // The size of the model data lies 4 bytes into a HAM's model row. The robot
                   // file's case further down uses 8, as its rows have four more bytes in front of
                   // that field.
                   PutS32(b, f.Find("models")->PartStarts[0] + 4, 1000000);
               },
               "models row 0: model data runs past the end of the data (1000000 bytes wanted"},
        Damage{"TruncatedFile", [] { return test::SmallHam(3); },
               [](auto& b, const TableFile& f) { b.resize(f.Find("ship")->PartStarts[0] + 10); },
               "ship: 1 rows of 132 bytes run past the end of the data"},
        Damage{"WrongVersion", [] { return test::SmallHam(3); }, [](auto& b, const TableFile&) { PutS32(b, 4, 7); },
               "HAM version 7; versions 2 and 3 are read (offset 4)"},
        Damage{"WrongSignature", [] { return test::SmallHam(3); }, [](auto& b, const TableFile&) { b[0] = 'X'; },
               "not a game table file"},
        Damage{"SoundOffsetBeyondTheEnd", [] { return test::SmallHam(2); },
               [](auto& b, const TableFile&) { PutS32(b, 8, static_cast<std::int32_t>(b.size() + 1)); },
               "sound offset"},
        Damage{"TooManySoundFiles", [] { return test::SmallHam(2); },
               [](auto& b, const TableFile& f) { PutS32(b, CountAt(f, "sound_files"), 255); },
               "sound_files: count 255 outside 0 … 254"},
        Damage{"HxmVersionTooOld", [] { return test::SmallHxm(); }, [](auto& b, const TableFile&) { PutS32(b, 4, 0); },
               "HXM version 0 is older than 1 (offset 4)"},
        Damage{"HxmModelDataCut", [] { return test::SmallHxm(); },
               [](auto& b, const TableFile& f) { PutS32(b, f.Find("models")->Rows[0].FileOffset + 8, 1000); },
               "models row 0: model data runs past the end"},
        Damage{"ExtraRobotsOverTheRoomLeft", [] { return test::SmallExtraHam(); },
               [](auto& b, const TableFile& f) { PutS32(b, CountAt(f, "robots"), 19); },
               "robots: count 19 outside 0 … 18 (the engine's limit)"}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(TableFile, RefusesToWriteWhatTheEngineCannotRead)
{
    TableFile over = test::SmallHam(3);
    // Eight copies of a valid row: nothing is wrong with the rows themselves, only with how many
    // there are.
    over.Find("reactors")->Rows.resize(8, over.Find("reactors")->Rows[0]);
    EXPECT_THROW(EncodeTableFile(over), FormatError);

    TableFile mismatch = test::SmallHam(3);
    // Adds a byte of model data without touching the size field in the fixed part, which still
    // says 4. The writer does not mend the field; it refuses, since a reader would take the fifth
    // byte for the start of what follows.
    mismatch.Find("models")->Rows[0].Blob.push_back(0);
    try {
        (void)EncodeTableFile(mismatch);
        FAIL() << "written with model data that its size field does not count";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("models: row 0: model data is 5 bytes, its model_data_size says 4"), std::string::npos)
            << e.what();
    }
}

TEST(TableFile, DemoHamReadAndWrittenBackByteForByte)
{
    ZEV_REQUIRE_REALDATA();
    const std::string path = test::RealDataFile("D2DEMO.HAM");
    if (path.empty())
        GTEST_SKIP() << "D2DEMO.HAM not among the real data; test skipped";
    const auto bytes = ReadWholeFile(path);
    const TableFile f = ReadTableFile(bytes, path);
    EXPECT_EQ(f.Version, 2);
    EXPECT_EQ(f.Find("robots")->Rows.size(), 56u);
    EXPECT_EQ(f.Find("textures")->Rows.size(), 720u);
    EXPECT_EQ(f.Find("sound_files")->Rows.size(), 117u);
    EXPECT_EQ(GetText(schemas::SoundFiles().Fields()[0], f.Find("sound_files")->Rows[0]), "laser03");
    // Compared inside EXPECT_TRUE, so a difference does not print the whole file as numbers.
    EXPECT_TRUE(EncodeTableFile(f) == bytes);
}

} // namespace
} // namespace zev

namespace zev {
namespace {

TEST(RobotCopy, RobotWithItsJointsAndModelReplacesTheSameNumbers)
{
    TableFile ham = test::SmallHam(3);
    // Puts in a value that uses the bits above the low 16, so a copy cut to 16 bits would lose it.
    SetValue(*schemas::Robots().Find("strength"), ham.Find("robots")->Rows[0], 77 << 16);
    TableFile hxm = MakeTableFile(TableFileKind::Hxm, 1);
    CopyRobotIntoHxm(hxm, ham, 0);
    // Rows are matched by their index, so a second copy replaces the first one's rows instead of
    // adding to them.
    CopyRobotIntoHxm(hxm, ham, 0); // again: still one copy of each row
    const auto& robots = hxm.Find("robots")->Rows;
    ASSERT_EQ(robots.size(), 1u);
    // Rows of a robot file carry an index in addition to the values, so they are read with the
    // replacement schema and not the one the HAM's rows were written with.
    EXPECT_EQ(GetValue(schemas::RobotReplacements(), robots[0], "index"), 0);
    EXPECT_EQ(GetValue(schemas::RobotReplacements(), robots[0], "strength"), 77 << 16);
    // Its animation uses joints 0 and 1; its model is model 0, with its data and dying model.
    const auto& joints = hxm.Find("joints")->Rows;
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_EQ(GetValue(schemas::JointReplacements(), joints[1], "index"), 1);
    // Checks the last of a joint's angles, element 2, so a joint copied only in part is noticed.
    EXPECT_EQ(GetValue(schemas::JointReplacements(), joints[1], "angles", 2), 0x4000);
    const auto& models = hxm.Find("models")->Rows;
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].Blob, ham.Find("models")->Rows[0].Blob);
    // The number of the dying model is copied as it is. Model 1 itself is not, as the size of 1
    // above shows; the number goes on meaning the HAM's model.
    EXPECT_EQ(GetValue(schemas::ModelReplacements(), models[0], "dying_model"), 1);
    TableCheckContext c;
    c.Base = &ham;
    // With the HAM as its base, every index and reference in the new file must be in range.
    EXPECT_TRUE(CheckTableFile(hxm, c).empty());
    // Written and read back as the engine reads it.
    const TableFile back = ReadTableFile(EncodeTableFile(hxm), "level1.hxm");
    EXPECT_EQ(EncodeTableFile(back), EncodeTableFile(hxm));

    // The small HAM has one robot, number 0, so there is no robot 1 to copy.
    EXPECT_THROW(CopyRobotIntoHxm(hxm, ham, 1), FormatError);
}

} // namespace
} // namespace zev

namespace zev {
namespace {

TEST(TableFile, SoundDataLeftInTheFileIsCopiedOnSave)
{
    test::TempDir dir;
    const TableFile made = test::SmallHam(2);
    const auto bytes = EncodeTableFile(made);
    test::WriteBytes(dir.File("a.ham"), bytes);
    // The tables are read, but the sound data stays on disk: SoundData is empty, while its size
    // and bytes can still be asked for. The object therefore depends on a.ham until it is saved
    // elsewhere.
    TableFile f = LoadTableFile(dir.File("a.ham"), SoundDataLoad::LeftInFile);
    EXPECT_TRUE(f.SoundData.empty());
    EXPECT_EQ(f.SoundDataSize(), made.SoundData.size());
    EXPECT_EQ(f.SoundBytes(), made.SoundData);
    // Text and checks must come out as they do for a file that is wholly in memory.
    EXPECT_EQ(TableFileToText(f), TableFileToText(made));
    EXPECT_TRUE(CheckTableFile(f).empty());
    // A changed table moves the sound data; saved twice, from the file saved first.
    SetValue(*schemas::Robots().Find("strength"), f.Find("robots")->Rows[0], 1);
    // A second robot row makes the tables longer, so the sound data lands further back than in
    // a.ham and its offset has to be written anew.
    f.Find("robots")->Rows.push_back(f.Find("robots")->Rows[0]);
    SaveTableFile(dir.File("b.ham"), f);
    // Saving makes the new file the source of the sound data. The next save reads from b.ham,
    // which shows that the place noted in it is right too.
    EXPECT_EQ(f.SoundDataInFile->Path, dir.File("b.ham"));
    SaveTableFile(dir.File("c.ham"), f);
    const TableFile c = LoadTableFile(dir.File("c.ham"));
    EXPECT_EQ(c.SoundData, made.SoundData);
    EXPECT_EQ(c.Find("robots")->Rows.size(), 2u);
    // Equal bytes mean that the second copy lost nothing and moved nothing.
    EXPECT_TRUE(test::ReadBytes(dir.File("b.ham")) == test::ReadBytes(dir.File("c.ham")));
    // Saved over its own file.
    SaveTableFile(dir.File("c.ham"), f);
    // Here the sound data's only source is the very file being replaced, so it must be read before
    // the old contents are gone.
    EXPECT_TRUE(test::ReadBytes(dir.File("b.ham")) == test::ReadBytes(dir.File("c.ham")));

    // The same for the demo: saved unchanged, the same bytes.
    const std::string demo = test::RealDataFile("D2DEMO.HAM");
    // A plain return and not a skip: the checks above have already run, and the test should count
    // as passed without the demo.
    if (demo.empty())
        return;
    TableFile d = LoadTableFile(demo, SoundDataLoad::LeftInFile);
    SaveTableFile(dir.File("demo.ham"), d);
    // With no table changed, the saved file must equal the demo's in every byte, sound data
    // included.
    EXPECT_TRUE(test::ReadBytes(dir.File("demo.ham")) == test::ReadBytes(demo));
}

} // namespace
} // namespace zev

/*
 * Checks that the table checker finds nothing in sound files and gives exactly one line for one
 * broken value. Each case makes a small table file, spoils one field in it and compares the
 * finding's text, with the range that was allowed. Limits that the file itself cannot supply come
 * in through a context: the number of bitmaps in the PIG and, for a robot file, the HAM it is
 * based on. The last tests cover the file offset in a finding and a real demo file.
 */
#include "core/tables/TableChecks.h"

#include "common/TestSupport.h"
#include "core/base/FileIo.h"
#include "core/images/PigFile.h"
#include "core/tables/TableFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace zev {
namespace {

// One line per finding, and an empty string for none. Comparing text makes a failed test print the
// findings themselves.
std::string Lines(const std::vector<TableFinding>& findings)
{
    std::string s;
    for (const auto& f : findings)
        s += f.Line() + "\n";
    return s;
}

TEST(TableChecks, TheFixturesAreClean)
{
    const TableFile ham = test::SmallHam(3);
    TableCheckContext withPig;
    // A count, not the highest number: 4 allows the bitmaps 0 … 3.
    withPig.PigBitmaps = 4;
    EXPECT_EQ(Lines(CheckTableFile(test::SmallHam(2), withPig)), "");
    EXPECT_EQ(Lines(CheckTableFile(ham, withPig)), "");
    TableCheckContext withBase;
    // The context keeps a pointer, so the HAM has to outlive every check made with it.
    withBase.Base = &ham;
    EXPECT_EQ(Lines(CheckTableFile(test::SmallHxm(), withBase)), "");
    EXPECT_EQ(Lines(CheckTableFile(test::SmallExtraHam())), "");
}

struct Finding {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores, and no name twice.
    const char* Name;
    // A function and not a ready table, so each case breaks a fresh file of its own.
    std::function<TableFile()> Make;
    std::function<void(TableFile&)> Break;
    std::string Line; // the one finding expected
};

class TableCheckFinding : public ::testing::TestWithParam<Finding> {};

// Writes element i of a field, 0 for a plain one. The table and field names must exist, since both
// lookups are dereferenced unchecked; a wrong row throws from at().
void Set(TableFile& f, std::string_view table, std::size_t row, std::string_view field, std::int64_t v, std::size_t i = 0)
{
    GameTable& t = *f.Find(table);
    SetValue(*t.Schema->Find(field), t.Rows.at(row), v, i);
}

TEST_P(TableCheckFinding, GivesOneLineWithTheAllowedRange)
{
    TableFile f = GetParam().Make();
    GetParam().Break(f);
    const TableFile base = test::SmallHam(3);
    TableCheckContext c;
    c.PigBitmaps = 4;
    // Only a robot file gets a base: its index fields name rows of the HAM, so their range comes
    // from there.
    if (f.Kind == TableFileKind::Hxm)
        c.Base = &base;
    const auto findings = CheckTableFile(f, c);
    // The text must match as a whole, so a second finding caused by the same change fails the case
    // too. No offset is expected, as these tables were never read from a file.
    EXPECT_EQ(Lines(findings), GetParam().Line + "\n");
    EXPECT_TRUE(HasErrors(findings));
}

// Where a field starts a run, the whole run must fit: with 2 pointers and 1 texture the last start
// is 1, and 2 joints starting at joint 1 would need joint 2, which is not there. The robot file's
// object bitmap index is held against a fixed 610 places instead of the base HAM's rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCheckFinding,
    ::testing::Values(
        Finding{"WeaponOutsideItsTable", [] { return test::SmallHam(3); }, [](TableFile& f) { Set(f, "robots", 0, "weapon_type", 5); },
                "error: robots row 0 field weapon_type: 5, allowed 0 … 0 (weapons)"},
        Finding{"BitmapOutsideThePig", [] { return test::SmallHam(3); }, [](TableFile& f) { Set(f, "textures", 1, "bitmap", 9); },
                "error: textures row 1 field bitmap: 9, allowed 0 … 3 (bitmaps)"},
        Finding{"SoundOutsideTheSoundTable", [] { return test::SmallHam(3); }, [](TableFile& f) { Set(f, "vclips", 0, "sound", 7); },
                "error: vclips row 0 field sound: 7, allowed 0 … 0 (sounds) or -1 (none)"},
        Finding{"FrameInUseOutsideThePig", [] { return test::SmallHam(3); },
                [](TableFile& f) {
                    // The same bad number goes in twice, so the single expected line shows that
                    // checking ends with the frames in use.
                    Set(f, "vclips", 0, "frames", 999, 1);
                    Set(f, "vclips", 0, "frames", 999, 5); // beyond num_frames: not looked at
                },
                "error: vclips row 0 field frames[1]: 999, allowed 0 … 3 (bitmaps)"},
        Finding{"SoundFileOutsideTheSoundFiles", [] { return test::SmallHam(2); }, [](TableFile& f) { Set(f, "sounds", 0, "sound_file", 3); },
                "error: sounds row 0 field sound_file: 3, allowed 0 … 0 (sound files) or 255 (none)"},
        Finding{"GunsOverTheEnginesCount", [] { return test::SmallHam(3); }, [](TableFile& f) { Set(f, "robots", 0, "n_guns", 9); },
                "error: robots row 0 field n_guns: 9, allowed 0 … 8"},
        Finding{"ModelTexturesPastThePointers", [] { return test::SmallHam(3); },
                [](TableFile& f) { Set(f, "models", 1, "first_texture", 2); },
                "error: models row 1 field first_texture: 2, allowed 0 … 1 with 1 textures (object bitmap pointers)"},
        Finding{"AnimationPastTheJoints", [] { return test::SmallHam(3); },
                [](TableFile& f) { Set(f, "robots", 0, "animation_joints", 1, 1); },
                "error: robots row 0 field animation_joints[0]: 1, allowed first joint and 2 joints inside 0 … 1 (joints)"},
        Finding{"ObjectBitmapPointerOutside", [] { return test::SmallHam(3); },
                [](TableFile& f) { Set(f, "object_bitmaps", 1, "pointer", 2); },
                "error: object_bitmaps row 1 field pointer: 2, allowed 0 … 1 (object bitmaps)"},
        Finding{"SoundDataTooShort", [] { return test::SmallHam(2); }, [](TableFile& f) { Set(f, "sound_files", 0, "offset", 1); },
                "error: sound_files row 0 field offset: 1, allowed 0 … 0 with 6 bytes (sound data)"},
        Finding{"HxmRobotTheHamHasNot", [] { return test::SmallHxm(); }, [](TableFile& f) { Set(f, "robots", 0, "index", 3); },
                "error: robots row 0 field index: 3, allowed 0 … 0 (robots)"},
        Finding{"HxmJointTheHamHasNot", [] { return test::SmallHxm(); }, [](TableFile& f) { Set(f, "joints", 0, "index", 2); },
                "error: joints row 0 field index: 2, allowed 0 … 1 (joints)"},
        Finding{"HxmObjectBitmapOutsideTheEnginesArray", [] { return test::SmallHxm(); },
                [](TableFile& f) { Set(f, "object_bitmaps", 0, "index", 610); },
                "error: object_bitmaps row 0 field index: 610, allowed 0 … 609"},
        Finding{"ExtraRobotWeaponBeyondTheExtraWeapons", [] { return test::SmallExtraHam(); },
                [](TableFile& f) { Set(f, "robots", 0, "weapon_type", 63); },
                "error: robots row 0 field weapon_type: 63, allowed 0 … 62 (weapons)"}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(TableChecks, AFindingInAFileNamesTheValuesOffset)
{
    TableFile f = test::SmallHam(3);
    Set(f, "robots", 0, "weapon_type", 5);
    const auto bytes = EncodeTableFile(f);
    const auto findings = CheckTableFile(ReadTableFile(bytes, "t.ham"));
    ASSERT_EQ(findings.size(), 1u);
    ASSERT_TRUE(findings[0].Offset.has_value());
    // Numbers are stored low byte first, so the byte at the offset is the 5 itself.
    EXPECT_EQ(bytes.at(*findings[0].Offset), 5);
    EXPECT_NE(findings[0].Line().find(" (offset "), std::string::npos);

    // Rows whose parts lie together (a robot file), and parts after model data.
    TableFile hxm = test::SmallHxm();
    // 250 fits one byte, so the single byte at the reported offset is enough to recognise it.
    Set(hxm, "models", 0, "dying_model", 250);
    const TableFile base = test::SmallHam(3);
    TableCheckContext c;
    c.Base = &base;
    const auto hxmBytes = EncodeTableFile(hxm);
    const auto hxmFindings = CheckTableFile(ReadTableFile(hxmBytes, "t.hxm"), c);
    ASSERT_EQ(hxmFindings.size(), 1u) << Lines(hxmFindings);
    EXPECT_EQ(hxmBytes.at(*hxmFindings[0].Offset), 250);
}

TEST(TableChecks, DemoHamIsClean)
{
    ZEV_REQUIRE_REALDATA();
    const std::string ham = test::RealDataFile("D2DEMO.HAM");
    const std::string pig = test::RealDataFile("D2DEMO.PIG");
    if (ham.empty() || pig.empty())
        GTEST_SKIP() << "D2DEMO.HAM or D2DEMO.PIG not among the real data; test skipped";
    TableCheckContext c;
    // One more than the bitmaps listed, so with N in the list the numbers 0 … N are allowed.
    c.PigBitmaps = static_cast<std::int64_t>(ReadPigFile(pig).Bitmaps.size()) + 1;
    EXPECT_EQ(Lines(CheckTableFile(LoadTableFile(ham), c)), "");
}

} // namespace
} // namespace zev

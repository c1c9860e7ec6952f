/*
 * Runs CheckMission on small missions written to a temporary folder and compares the findings it
 * returns. MissionFixture supplies a mission without faults; a test spoils one thing in its text
 * or its HOG entries, and Check writes it out and examines it together with the game folder beside
 * it. Since the untouched fixture must give no findings, whatever appears afterwards comes from
 * the change made. Further tests cover missing main files, a HOG changed in memory, progress calls
 * and the text form of a finding.
 */
#include "core/mission/MissionCheck.h"

#include "core/base/Paths.h"
#include "core/hog/HogEditing.h"
#include "core/mission/MissionFixtures.h"

#include "common/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace zev {
namespace {

using test::MissionFixture;

// Puts one finding on each line, for the messages of failed checks.
std::string Listing(const MissionFindings& findings)
{
    std::string out;
    for (const auto& f : findings)
        out += FormatFinding(f) + "\n";
    return out;
}

// Writes the mission and checks it with the game folder below the same temporary folder. That
// folder is gone when this returns, so the paths in the findings serve for comparing names but can
// no longer be opened.
MissionFindings Check(const MissionFixture& mission)
{
    test::TempDir dir;
    MissionCheckInput input;
    input.MissionPath = mission.Write(dir.Path());
    input.GameDir = dir.Path() + "/game";
    return CheckMission(input);
}

// Changes the first occurrence only. A missing text fails the test here instead of leaving the
// mission unspoiled, which would show up later as a puzzling lack of findings. The assertion
// leaves just this helper, so the caller carries on after it.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The base for the cases below: a finding here would turn up in each of them and upset their count
// of one.
TEST(MissionCheck, ACleanMissionGivesNoFindings)
{
    const MissionFindings findings = Check(MissionFixture());
    EXPECT_TRUE(findings.empty()) << Listing(findings);
}

// Each case takes a fresh fixture, applies one fault and expects a single finding with the given
// severity, place and wording. A fault that would bring a second finding along needs extra entries
// to prevent it, which is why some cases add files that have nothing to do with their own message.
TEST(MissionCheck, EachSeededFaultGivesExactlyItsFinding)
{
    struct Case {
        const char* Fault;
        // Changes the fixture before it is written, either its text or the entries of its HOG.
        std::function<void(MissionFixture&)> Spoil;
        FindingSeverity Severity;
        // Compared as a substring, so the wording around it may change without touching the case.
        const char* Says;  // part of the rule
        const char* Entry; // "" for the mission file itself
        int Line;          // in the mission file or text, 0 for none
    };
    using S = FindingSeverity;
    const Case cases[] = {
        {"a level name of 13 characters",
         [](MissionFixture& m) { Replace(m.Text, "level02.rl2", "levelnext.rl2"); },
         S::Error, "is longer than 12 characters: the game stops reading levels here", "", 5},
        {"num_levels one short", [](MissionFixture& m) { Replace(m.Text, "num_levels = 2", "num_levels = 1"); },
         S::Warning, "num_levels does not count this level", "", 5},
        {"num_levels one over", [](MissionFixture& m) { Replace(m.Text, "num_levels = 2", "num_levels = 3"); },
         S::Error, "num_levels says 3 but only 2 lines follow", "", 3},
        {"num_levels one over, before the secret levels",
         [](MissionFixture& m) {
             Replace(m.Text, "num_levels = 2", "num_levels = 3");
             m.Text += "num_secrets = 0\r\n";
         },
         S::Error, "counts more levels than are listed: the game takes \"num_secrets\" as a level file", "", 6},
        {"a secret level out of range",
         [](MissionFixture& m) {
             // The second added line is number 7. Its exit level 3 is one past the mission's two
             // levels.
             m.Text += "num_secrets = 1\r\nlevels1.rl2,3\r\n";
             // The secret level must exist in the HOG, or its absence would be a second finding.
             m.Set("levels1.rl2", test::FixtureLevel());
         },
         S::Error, "exit level 3 is outside 1..2", "", 7},
        {"an unknown directive", [](MissionFixture& m) { m.Text += "music = loud\r\n"; }, S::Warning,
         "the game does not know this line and ignores it", "", 6},
        {"an extensible mission (this game refuses its own !name line)",
         [](MissionFixture& m) { Replace(m.Text, "name = ", "!name = "); }, S::Error,
         "takes the \"!name\" line itself for a directive it does not support", "", 1},
        {"no name on the first line", [](MissionFixture& m) { Replace(m.Text, "name = Test mission", "title = x"); },
         S::Error, "the game does not list the mission", "", 1},
        {"a level missing from the HOG", [](MissionFixture& m) { m.Remove("level02.rl2"); }, S::Error,
         "is in neither the mission's HOG nor the main HOG", "", 5},
        {"a level without its signature", [](MissionFixture& m) { m.Set("level02.rl2", Bytes(64, 0)); }, S::Error,
         "no \"LVLP\" signature", "level02.rl2", 0},
        {"a palette that is missing",
         [](MissionFixture& m) {
             m.Set("level02.rl2", test::FixtureLevel("alien.256"));
             // The PIG is supplied, so the missing palette is the one thing to report. The next
             // case does the reverse, with the palette present and its PIG left out.
             m.Set("alien.pig", test::FixturePig());
         },
         S::Warning, "the palette \"alien.256\" is not found", "level02.rl2", 0},
        {"a palette whose PIG is missing",
         [](MissionFixture& m) {
             m.Set("level02.rl2", test::FixtureLevel("alien.256"));
             m.Set("alien.256", Bytes(9472, 0));
         },
         S::Error, "the palette's PIG \"alien.pig\" is not found", "level02.rl2", 0},
        {"a level of version 9", [](MissionFixture& m) { m.Set("level02.rl2", test::FixtureLevel("groupa.256", 9)); },
         S::Error, "level version 9 is not one the game reads (1 to 8)", "level02.rl2", 0},
        {"a level of version 0", [](MissionFixture& m) { m.Set("level02.rl2", test::FixtureLevel("groupa.256", 0)); },
         S::Error, "level version 0 is not one the game reads (1 to 8)", "level02.rl2", 0},
        // The offsets' last place inside the file is its size less one; the size itself is outside.
        {"a level whose mine data starts at its end",
         [](MissionFixture& m) {
             Bytes level = test::FixtureLevel();
             // Sets the low byte of the little-endian mine data offset, which makes it 64. Valid
             // offsets in a file of 64 bytes are 0 to 63, so this is the first one outside.
             level[8] = 64; // the level is 64 bytes
             m.Set("level02.rl2", level);
         },
         S::Error, "the mine data offset 64 lies outside the file", "level02.rl2", 0},
        {"a level whose game data starts at its end",
         [](MissionFixture& m) {
             Bytes level = test::FixtureLevel();
             // The game data offset follows the mine data offset, four bytes further on.
             level[12] = 64;
             m.Set("level02.rl2", level);
         },
         S::Error, "the game data offset 64 lies outside the file", "level02.rl2", 0},
        {"an HXM of version 0 and nothing more",
         [](MissionFixture& m) {
             Bytes h = test::FixtureHxm();
             // Leaves the signature and the version. The signature stays as it was and the version
             // becomes 0, so the version is what the check has to object to.
             h.resize(8);
             std::fill(h.begin() + 4, h.end(), 0);
             m.Set("level01.hxm", h);
         },
         S::Error,
         "HXM version 0: the game stops", "level01.hxm", 0},
        {"a POG index past the PIG", [](MissionFixture& m) { m.Set("level01.pog", test::FixturePog({9})); }, S::Error,
         "bitmap number 9 is past the 3 bitmaps of groupa.pig", "level01.pog", 0},
        {"a POG wall texture of another size", [](MissionFixture& m) { m.Set("level01.pog", test::FixturePog({2}, 32)); },
         S::Error, "wall texture rock2 (2) becomes 32x32 where the game's is 64x64", "level01.pog", 0},
        {"a POG whose colours the level's own palette shows otherwise",
         [](MissionFixture& m) {
             // A black palette apart from one colour. The palette and its PIG are both added to
             // the HOG, so neither is reported as missing.
             Bytes alien(9472, 0);
             alien[3 * 4] = 63; // colour 4, which the POG's picture is painted in: red here, black in groupa.256
             m.Set("alien.256", alien);
             m.Set("alien.pig", test::FixturePig());
             m.Set("level02.rl2", test::FixtureLevel("alien.256"));
             // The POG belongs to level02, the level that has just been moved to the other
             // palette.
             m.Set("level02.pog", test::FixturePog({3}));
         },
         S::Warning, "1 of the 1 colours its pictures use look different under the level's palette alien.256",
         "level02.pog", 0},
        {"a POG on another palette that keeps the colours it uses",
         [](MissionFixture& m) {
             Bytes alien(9472, 0);
             // Red of colour 5, three bytes a colour. Colour 4 stays black in both palettes, so
             // the picture looks the same under either.
             alien[3 * 5] = 63; // a colour the picture does not use
             m.Set("alien.256", alien);
             m.Set("alien.pig", test::FixturePig());
             m.Set("level02.rl2", test::FixtureLevel("alien.256"));
             m.Set("level02.pog", test::FixturePog({3}));
             m.Text += "surprise\r\n"; // the one finding this case expects
         },
         S::Warning, "the game does not know this line", "", 6},
        {"a POG without its signature", [](MissionFixture& m) { m.Set("level01.pog", Bytes(40, 0)); }, S::Warning,
         "skips it without a word", "level01.pog", 0},
        {"an HXM robot number out of range",
         [](MissionFixture& m) { m.Set("level01.hxm", test::FixtureHxm({{7}, {}, {}, {}})); }, S::Error,
         "robots row 0 field index: 7, allowed 0 … 1 (robots)", "level01.hxm", 0},
        {"an HXM joint number out of range",
         [](MissionFixture& m) { m.Set("level01.hxm", test::FixtureHxm({{}, {3}, {}, {}})); }, S::Error,
         "joints row 0 field index: 3, allowed 0 … 2 (joints)", "level01.hxm", 0},
        {"an HXM model number out of range",
         [](MissionFixture& m) { m.Set("level01.hxm", test::FixtureHxm({{}, {}, {1}, {}})); }, S::Error,
         "models row 0 field index: 1, allowed 0 … 0 (models)", "level01.hxm", 0},
        {"an HXM object bitmap out of range",
         [](MissionFixture& m) { m.Set("level01.hxm", test::FixtureHxm({{}, {}, {}, {610}})); }, S::Error,
         "object_bitmaps row 0 field index: 610, allowed 0 … 609", "level01.hxm", 0},
        {"an HXM cut short",
         [](MissionFixture& m) {
             Bytes h = test::FixtureHxm();
             // The signature and the start of the tables remain, so reading begins and then runs
             // out of data.
             h.resize(100);
             m.Set("level01.hxm", h);
         },
         S::Error, "the game cannot read this HXM", "level01.hxm", 0},
        {"only one of the two sound files", [](MissionFixture& m) { m.Remove("descent2.s22"); }, S::Warning,
         "only one of descent2.s11 and descent2.s22", "descent2.s11", 0},
        {"sounds in another order", [](MissionFixture& m) { m.Set("descent2.s22", test::FixtureSounds({"b", "a"})); },
         S::Warning, "sound 0 is \"b\" where the stock file has \"a\"", "descent2.s22", 0},
        {"a sound file of another version", [](MissionFixture& m) { m.Set("descent2.s22", test::FixtureSounds({"a", "b"}, 2)); },
         S::Warning, "skips it without a word", "descent2.s22", 0},
        // The mission's own table file is the one in force while it runs, so its version decides.
        {"the mission's own sounds beside its own version 2 table file",
         [](MissionFixture& m) { m.Set("descent2.ham", Bytes{'H', 'A', 'M', '!', 2, 0, 0, 0, 12, 0, 0, 0}); },
         S::Note, "carries its own sounds (version 2): it does not read a mission's sound files", "descent2.s11", 0},
        {"a song list naming an OGG in descent.sng",
         [](MissionFixture& m) {
             m.Set("descent.sng", test::ToBytes("game01.hmp\r\nsong.ogg\r\n"));
             m.Set("song.ogg", Bytes(4, 0));
         },
         S::Warning, "descent.sng names a OGG song", "descent.sng", 2},
        {"a song that is missing", [](MissionFixture& m) { m.Set("descent.sng", test::ToBytes("game09.hmp\r\n")); },
         S::Warning, "the song \"game09.hmp\" is in neither HOG", "descent.sng", 1},
        {"a .tex beside a .txb",
         [](MissionFixture& m) { m.Set("test.tex", test::ToBytes("$Zpic.pcx\n$B guy\nWelcome.\n")); }, S::Warning,
         "\"test.tex\" is beside it: the game reads the .tex and never this .txb", "test.txb", 0},
        {"a briefing picture that is missing", [](MissionFixture& m) { m.Remove("pic.pcx"); }, S::Warning,
         "the picture \"pic.pcx\" is in neither HOG", "test.txb", 1},
        {"a briefing robot that is missing", [](MissionFixture& m) { m.Remove("guy.bbm"); }, S::Warning,
         "the robot picture \"guy.bbm\" is in neither HOG", "test.txb", 2},
        {"a briefing the mission names that is missing", [](MissionFixture& m) { m.Text += "briefing = story\r\n"; },
         S::Warning, "neither story.tex nor story.txb is found", "", 6},
    };
    // The trace names the fault, since the checks below are the same for all cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        MissionFixture mission;
        c.Spoil(mission);
        const MissionFindings findings = Check(mission);
        // Comes before findings[0] is read, as an empty list has no first element. A wrong count
        // ends the whole test, so the cases after it are not run.
        ASSERT_EQ(findings.size(), 1u) << Listing(findings);
        const MissionFinding& f = findings[0];
        EXPECT_EQ(f.Severity, c.Severity) << Listing(findings);
        EXPECT_NE(f.Rule.find(c.Says), std::string::npos) << Listing(findings);
        EXPECT_EQ(f.Entry, c.Entry);
        EXPECT_EQ(f.Line, c.Line);
        // An empty Entry means the fault is in the mission text, so the file must be the .mn2;
        // otherwise it is an entry of the HOG.
        EXPECT_EQ(FileNamePart(f.File), *c.Entry ? "test.hog" : "test.mn2") << f.File;
    }
}

TEST(MissionCheck, AnExtensibleMissionsOtherDirectivesAreRefusedToo)
{
    MissionFixture m;
    Replace(m.Text, "name = ", "!name = ");
    m.Text += "!ham = extra.ham\r\n!fancy = yes\r\n";
    const MissionFindings findings = Check(m);
    ASSERT_EQ(findings.size(), 2u) << Listing(findings);
    EXPECT_EQ(findings[0].Line, 1); // the engine stops here already
    EXPECT_EQ(findings[1].Line, 7); // !ham on line 6 is one it knows
    EXPECT_NE(findings[1].Rule.find("does not support this directive"), std::string::npos);
}

// GameDir is left unset. Checks that cannot be made without the main files must appear as notes;
// counting them as errors or warnings would blame the mission for something it has not done.
TEST(MissionCheck, WithoutTheMainFilesTheChecksThatNeedThemSaySo)
{
    test::TempDir dir;
    MissionCheckInput input;
    input.MissionPath = MissionFixture().Write(dir.Path());
    const MissionFindings findings = CheckMission(input);
    const FindingCounts counts = CountFindings(findings);
    EXPECT_EQ(counts.Errors, 0u) << Listing(findings);
    EXPECT_EQ(counts.Warnings, 0u) << Listing(findings);
    // The folder, the POG's wall sizes and the HXM's ranges.
    EXPECT_EQ(counts.Notes, 3u) << Listing(findings);
}

// The HOG passed in takes the place of the one on disk. The level is removed in memory alone, so
// the file still contains it, and the finding proves that the passed archive was examined.
TEST(MissionCheck, ADocumentIsCheckedWithItsUnsavedEntries)
{
    test::TempDir dir;
    MissionCheckInput input;
    input.MissionPath = MissionFixture().Write(dir.Path());
    input.GameDir = dir.Path() + "/game";
    HogArchive hog = ReadHogArchive(ChangeExtension(input.MissionPath, ".hog"));
    hog.Entries.Remove(hog.Entries.Find("level02.rl2"));
    std::size_t calls = 0;
    // Called once for each listed level with the number done so far, 1 and then 2. The total stays
    // 2 although one level is missing. Returning true lets the check go on; returning false stops
    // it.
    const MissionFindings findings = CheckMission(input, hog, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 2u);
        // Counts the calls and checks their order in one step: done must rise by one each time,
        // starting at 1.
        EXPECT_EQ(done, ++calls);
        return true;
    });
    ASSERT_EQ(findings.size(), 1u) << Listing(findings);
    EXPECT_NE(findings[0].Rule.find("\"level02.rl2\" is in neither"), std::string::npos);
    EXPECT_EQ(calls, 2u);
    // Stopping after the first level leaves the rest unchecked.
    EXPECT_TRUE(CheckMission(input, hog, [](std::size_t, std::size_t) { return false; }).empty());
}

// Packs three levels of the demo HOG into a mission of their own and checks it against the folder
// the demo lies in. Real level data must pass without a finding, not just the small made-up
// fixtures.
TEST(MissionCheck, AMissionMadeFromTheDemoPassesAgainstTheDemo)
{
    ZEV_REQUIRE_REALDATA();
    test::TempDir dir;
    const HogArchive demo = ReadHogArchive(test::RealDataFile("D2DEMO.HOG"));
    std::vector<std::pair<std::string, Bytes>> entries;
    // The count must match the number of names in the loop below; a difference would itself be a
    // finding.
    std::string text = "name = Demo levels\r\ntype = normal\r\nnum_levels = 3\r\n";
    for (const char* level : {"d2leva-1.sl2", "d2leva-2.sl2", "d2leva-3.sl2"}) {
        const HogEntry* e = demo.Entries.Find(level);
        // Stops before the entry is used, as Find gives a null pointer for a name it does not
        // know.
        ASSERT_NE(e, nullptr) << level;
        entries.emplace_back(level, HogEntryData(*e, demo.Songs, test::RealDataFile("D2DEMO.HOG")));
        // The same name goes into the HOG and into the mission text, so that the check finds each
        // listed level.
        text += std::string(level) + "\r\n";
    }
    test::WriteBytes(dir.File("demo.hog"), test::MakeHog(entries));
    test::WriteBytes(dir.File("demo.mn2"), test::ToBytes(text));
    MissionCheckInput input;
    input.MissionPath = dir.File("demo.mn2");
    input.GameDir = test::RealDataDir();
    const MissionFindings findings = CheckMission(input);
    EXPECT_TRUE(findings.empty()) << Listing(findings);
}

// Covers the form of a finding: severity, file name without its folder, then the entry if there is
// one, the place and the rule. Control characters in names and texts are written out as \x and two
// hex digits, so they do not reach a terminal or log as they are.
TEST(FindingText, NamesAreEscapedAndPlacesShown)
{
    // With an entry and an offset of 12, the place reads m.hog:lev\x07.rl2@12. The line is 0,
    // meaning none, and is left out.
    const MissionFinding a{FindingSeverity::Error, "bad\x1b", "/x/m.hog", "lev\x07.rl2", 12, 0};
    EXPECT_EQ(FormatFinding(a), "error m.hog:lev\\x07.rl2@12: bad\\x1b");
    // Without an entry or offset the line number follows the file name after a colon.
    const MissionFinding b{FindingSeverity::Note, "n", "m.mn2", "", std::nullopt, 4};
    EXPECT_EQ(FormatFinding(b), "note m.mn2:4: n");
    // One takes the singular and zero the plural, and a count of zero is still listed.
    EXPECT_EQ(FindingSummary(CountFindings({a, b})), "1 error, 0 warnings, 1 note");
}

} // namespace
} // namespace zev

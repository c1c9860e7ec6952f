/*
 * Runs the tool's hog, msn and music commands and checks their exit status, their messages and the
 * files they leave. The fixture fills a temporary folder with the tool's own sample files for each
 * test, so a test may change them freely. Results are read back with the core readers for
 * archives, missions, HMP and MIDI songs, which checks the written files and not just what the
 * tool says of them. Where the samples lack a case, such as a damaged archive or an odd entry
 * name, the test builds the bytes by hand.
 */
#include "core/base/FileIo.h"
#include "core/hog/HogArchive.h"
#include "core/hog/MissionFile.h"
#include "core/music/HmpFile.h"
#include "core/music/MidFile.h"
#include "core/images/GamePaletteData.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace zev {
namespace {

using test::RunProgram;

// No working folder can be given here, unlike in the tests that check default output names, so
// file arguments are built as full paths.
test::RunResult Tool(const std::vector<std::string>& args) { return test::RunTool(args); }

class HogToolTest : public testing::Test {
protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so the tests can count on
    // the sample files being there.
    void SetUp() override
    {
        auto r = Tool({"sample", Dir.Path()});
        ASSERT_EQ(r.Status, 0) << r.Err;
    }
    test::TempDir Dir;
};

TEST_F(HogToolTest, SampleHogHoldsPaletteSongsTextAndMission)
{
    const HogArchive a = ReadHogArchive(Dir.File("descent2.hog"));
    // The palette is looked up by the name of the PIG it belongs to; the entry found is
    // groupa.256.
    const HogEntry* pal = FindPaletteEntry(a.Entries, "groupa.pig");
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->Size, 9472u);
    // An entry holds only its place in the archive, so its bytes are read from the HOG file by
    // offset and size.
    const Bytes palette = ReadFileRange(Dir.File("descent2.hog"), pal->Offset, pal->Size);
    // The comparison takes its length from the fallback palette, so it covers the start of the
    // entry; the next check wants zeros from byte 768 to the end.
    EXPECT_TRUE(std::equal(FallbackPalette().begin(), FallbackPalette().end(), palette.begin()));
    EXPECT_TRUE(std::all_of(palette.begin() + 768, palette.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_NE(FindEntry(a.Entries, "readme.txt"), nullptr);
    EXPECT_GE(a.Songs.size(), 6u);
    for (const auto& s : a.Songs) {
        SCOPED_TRACE(s->Name);
        const HmpFile song = s->LoadHmp(Dir.File("descent2.hog"));
        EXPECT_GE(song.Tracks.size(), 3u);
        EXPECT_GE(s->LengthSeconds, 2u);
        EXPECT_LE(s->LengthSeconds, 10u);
        // TotalLength does not count the trailer, so the entry is larger than it by
        // HmpTrailerSize.
        EXPECT_EQ(s->Size, song.TotalLength + HmpTrailerSize);
    }
    const HogArchive m = ReadHogArchive(Dir.File("sample.hog"));
    ASSERT_EQ(m.Entries.size(), 2u);
    const MissionFile mission = ReadMissionFile(Dir.File("sample.hog"), m.Entries);
    EXPECT_EQ(mission.Levels, (std::vector<std::string>{"level01.rdl", "level02.rdl"}));
    // The sample's level list already agrees with its archive, so nothing had to be changed on
    // reading. MsnShowReconciles has the opposite case.
    EXPECT_FALSE(mission.MissionModified);
}

TEST_F(HogToolTest, ListExtractAddRemoveRebuild)
{
    const std::string hog = Dir.File("descent2.hog");
    auto r = Tool({"hog", "list", hog});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::istringstream lines(r.Out);
    std::string first;
    std::getline(lines, first);
    // Name, size and offset, parted by tabs. The first entry's data starts at 20: 3 bytes of
    // "DHF", then a header of 13 bytes for the name and 4 for the size.
    EXPECT_EQ(first, "groupa.256\t9472\t20");

    r = Tool({"hog", "extract", hog, Dir.File("out"), "readme.txt"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(test::ListDir(Dir.File("out")), std::vector<std::string>{"readme.txt"});

    // The upper case names show two things at once: a new entry gets a lower case name, and
    // README.TXT matches the entry readme.txt instead of becoming a second one.
    test::WriteBytes(Dir.File("NEW.TXT"), test::ToBytes("new entry"));
    test::WriteBytes(Dir.File("README.TXT"), test::ToBytes("replaced"));
    // The result goes to another file through -o because the untouched descent2.hog is needed
    // again for the rebuild at the end.
    r = Tool({"hog", "add", hog, Dir.File("NEW.TXT"), Dir.File("README.TXT"), "-o", Dir.File("two.hog")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "added new.txt\nreplaced readme.txt\n");
    const HogArchive two = ReadHogArchive(Dir.File("two.hog"));
    // The sample has 8 entries and one is new, which makes 9. This has to be an ASSERT, since
    // index 7 is read below.
    ASSERT_EQ(two.Entries.size(), 9u);
    EXPECT_EQ(two.Entries.back()->Name, "new.txt");
    // The replaced entry keeps its place at index 7, and the new one is appended behind it.
    EXPECT_EQ(ReadFileRange(Dir.File("two.hog"), two.Entries[7]->Offset, two.Entries[7]->Size), test::ToBytes("replaced"));

    // Without -o the archive is changed in place, so the result is read from two.hog again: 9
    // entries less 2 are 7.
    r = Tool({"hog", "remove", Dir.File("two.hog"), "new.txt", "game02.hmp"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const HogArchive three = ReadHogArchive(Dir.File("two.hog"));
    EXPECT_EQ(three.Entries.size(), 7u);
    EXPECT_EQ(FindEntry(three.Entries, "game02.hmp"), nullptr);

    r = Tool({"hog", "rebuild", hog, Dir.File("copy.hog")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(test::ReadBytes(Dir.File("copy.hog")), test::ReadBytes(hog));
}

TEST_F(HogToolTest, ErrorsAndUsage)
{
    // Three bytes follow the signature where an entry header needs 17, hence "3 of 17 bytes" and
    // offset 3 in the expected message.
    test::WriteBytes(Dir.File("bad.hog"), test::ToBytes("DHFabc"));
    test::WriteBytes(Dir.File("averylongname.txt"), test::ToBytes("text"));
    // One complete entry of 3 + 13 + 4 = 20 bytes, named ".." and with a size of 0. The header
    // itself is well formed, so it is the name that extracting must refuse.
    test::WriteBytes(Dir.File("evil.hog"), Bytes{'D', 'H', 'F', '.', '.', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        std::vector<std::string> Args;
        int Status;
        // Only the start of the message is compared, so text that follows it, such as usage help,
        // does not matter.
        std::string ErrStart;
    };
    // Status 1 stands for a command that failed on its files, status 2 for a command line that is
    // wrong in itself, such as a missing file, a percentage of 301 or an unknown command.
    const Case cases[] = {
        {{"hog", "list", Dir.File("bad.hog")}, 1, "zevtool: bad.hog: entry header cut short at the end of the file (3 of 17 bytes) (offset 3)"},
        {{"hog", "list", Dir.File("sample.msn")}, 1, "zevtool: " + Dir.File("sample.msn") + ": not a HOG archive"},
        {{"hog", "extract", Dir.File("evil.hog"), Dir.File("x")}, 1, "zevtool: evil.hog:"},
        {{"hog", "remove", Dir.File("sample.hog"), "nothere.rdl"}, 1, "zevtool: sample.hog: no entry named \"nothere.rdl\""},
        {{"hog", "add", Dir.File("sample.hog"), Dir.File("averylongname.txt")}, 1,
         "zevtool: averylongname.txt: the name has 17 characters, but a HOG entry name holds at most 12"},
        {{"hog", "list"}, 2, "zevtool hog list: expected one HOG file"},
        {{"music", "volume", Dir.File("descent2.hog") + ":game01.hmp", Dir.File("v.hmp"), "301"}, 2, "zevtool music volume: the percentage"},
        {{"music", "info", Dir.File("descent2.hog") + ":nothere.hmp"}, 1, "zevtool: descent2.hog: no entry named \"nothere.hmp\""},
        {{"music", "frob"}, 2, "zevtool music: unknown command 'frob'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[1]);
        const auto r = Tool(c.Args);
        EXPECT_EQ(r.Status, c.Status) << r.Err;
        EXPECT_EQ(r.Err.substr(0, c.ErrStart.size()), c.ErrStart);
    }
    // A failed command leaves the archive as it was.
    EXPECT_EQ(ReadHogArchive(Dir.File("sample.hog")).Entries.size(), 2u);
}

// Entry names come from the file: control characters in them never reach the terminal raw and
// never become file names, and a second entry of the same name (in any letter case) does not
// overwrite the first when extracting.
TEST_F(HogToolTest, HostileEntryNamesAreEscapedAndNeverOverwriteEachOther)
{
    // Builds a HOG byte by byte, so that it can hold names that would be awkward as files on disk.
    // A name must fit the 13 byte field, as it is copied without a check; shorter ones stay padded
    // with zeros.
    auto hogOf = [](const std::vector<std::pair<std::string, std::string>>& entries) {
        Bytes b = test::ToBytes("DHF");
        for (const auto& [name, data] : entries) {
            Bytes field(13, 0);
            std::copy(name.begin(), name.end(), field.begin());
            b.insert(b.end(), field.begin(), field.end());
            // The size is stored lowest byte first: the 5 bytes of "first" give 05 00 00 00.
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
            b.insert(b.end(), data.begin(), data.end());
        }
        return b;
    };
    // ESC [2J clears a terminal's screen, CR moves back to the start of the line and 0x7F is DEL,
    // so printing this name raw would have a visible effect.
    test::WriteBytes(Dir.File("esc.hog"), hogOf({{"a\x1b[2J\r\x7f.txt", "x"}}));
    test::WriteBytes(Dir.File("dup.hog"), hogOf({{"dup.txt", "first"}, {"other.txt", "o"}, {"DUP.TXT", "second"}}));
    auto r = Tool({"hog", "list", Dir.File("esc.hog")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "a\\x1b[2J\\x0d\\x7f.txt\t1\t20\n");
    // Listing such a name succeeds with the bytes escaped, but extracting would need it as a file
    // name and therefore fails.
    r = Tool({"hog", "extract", Dir.File("esc.hog"), Dir.File("out1")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("the name \"a\\x1b[2J\\x0d\\x7f.txt\" is not a plain file name"), std::string::npos) << r.Err;
    for (const std::string& text : {r.Out, r.Err})
        EXPECT_EQ(text.find_first_of("\x1b\r\x7f"), std::string::npos) << text;
    // The refused entry was the only one, so no file may appear, not even under a changed name.
    EXPECT_TRUE(test::ListDir(Dir.File("out1")).empty());
    // Such an entry is left out, not the end of the run: the others are written and counted.
    test::WriteBytes(Dir.File("mixed.hog"), hogOf({{"ok.txt", "o"}, {"bad\x1b.txt", "b"}, {"later.txt", "l"}}));
    r = Tool({"hog", "extract", Dir.File("mixed.hog"), Dir.File("out3")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "2 entries extracted to " + Dir.File("out3") + "\n");
    EXPECT_EQ(r.Err, "zevtool: mixed.hog: the name \"bad\\x1b.txt\" is not a plain file name (it is empty or holds a "
                     "path separator, a control character or \"..\"); it is not used as a file name\n");
    EXPECT_EQ(test::ListDir(Dir.File("out3")), (std::vector<std::string>{"later.txt", "ok.txt"}));

    // Entries are counted from 0, so DUP.TXT is entry 2. The two extracted are dup.txt and
    // other.txt.
    r = Tool({"hog", "extract", Dir.File("dup.hog"), Dir.File("out2")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "2 entries extracted to " + Dir.File("out2") + "\n");
    EXPECT_EQ(r.Err, "zevtool: dup.hog: entry 2 is named \"DUP.TXT\" like an earlier one; not extracted, so the "
                     "earlier one is kept\n");
    // Where the file system tells letter cases apart, DUP.TXT could have been written beside
    // dup.txt without overwriting it; the listing shows that it was not.
    EXPECT_EQ(test::ListDir(Dir.File("out2")), (std::vector<std::string>{"dup.txt", "other.txt"}));
    EXPECT_EQ(test::ReadBytes(Dir.File("out2/dup.txt")), test::ToBytes("first"));
}

// A FIFO used to block the run forever; it and a folder are named for what they are.
TEST_F(HogToolTest, WhatIsNotARegularFileIsRefusedForWhatItIs)
{
    // Opening a FIFO for reading normally waits until something opens it for writing, and nothing
    // does so here. The tool has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(Dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(Dir.File("folder"));
    const struct {
        std::string Path, Says;
    } cases[] = {
        {Dir.File("fifo"), "is not a regular file"},
        {Dir.File("folder"), "is not a regular file"},
        {Dir.File("missing.hog"), "no such file"},
    };
    for (const auto& c : cases) {
        const auto r = Tool({"hog", "list", c.Path});
        EXPECT_EQ(r.Status, 1) << c.Path;
        EXPECT_EQ(r.Err, "zevtool: " + c.Path + ": " + c.Says + "\n");
    }
}

// "added" and "removed" are said once the archive is in place: a write that fails (here into a
// folder that is not there) has added and removed nothing, and says only why.
TEST_F(HogToolTest, AddAndRemoveSayWhatTheyDidOnlyAfterTheWrite)
{
    test::WriteBytes(Dir.File("new.txt"), test::ToBytes("hello"));
    // Both commands are valid up to the write: the input files and the entry exist, and only the
    // output folder is missing.
    const std::vector<std::vector<std::string>> commands = {
        {"hog", "add", Dir.File("sample.hog"), Dir.File("new.txt"), "-o", Dir.File("nosuch/out.hog")},
        {"hog", "remove", Dir.File("sample.hog"), "level01.rdl", "-o", Dir.File("nosuch/out.hog")},
    };
    for (const auto& c : commands) {
        const auto r = Tool(c);
        EXPECT_EQ(r.Status, 1) << c[1];
        EXPECT_EQ(r.Out, "") << c[1];
        EXPECT_NE(r.Err.find("out.hog"), std::string::npos) << r.Err;
    }
    // The same add with a folder that exists, which shows that the failure above came from the
    // output path alone.
    const auto r = Tool({"hog", "add", Dir.File("sample.hog"), Dir.File("new.txt"), "-o", Dir.File("out.hog")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // Searching backwards from position 0 can match only at the start, so this tests what the
    // output begins with.
    EXPECT_EQ(r.Out.rfind("added new.txt\n", 0), 0u) << r.Out;
}

TEST_F(HogToolTest, MsnShowReconciles)
{
    // The mission names one level, in upper case, while the archive holds two. The result must
    // list both in lower case and be marked as modified, and the text after the semicolon must not
    // end up in the name.
    test::WriteBytes(Dir.File("sample.msn"), test::ToBytes("name = Mine ; c\r\nLEVEL01.RDL\r\n"));
    const auto r = Tool({"msn", "show", Dir.File("sample.msn"), "--hog", Dir.File("sample.hog")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("name: Mine\n"), std::string::npos);
    EXPECT_NE(r.Out.find("levels: 2\n  level01.rdl\n  level02.rdl\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("modified: yes\n"), std::string::npos);
}

TEST_F(HogToolTest, MsnShowReadsAnMn2File)
{
    // No archive is given here, so the levels come from the file alone. The name is found under
    // zname, and the briefing line is kept among the key lines.
    test::WriteBytes(Dir.File("d2.mn2"), test::ToBytes("zname = Two\r\nbriefing = b\r\nnum_levels = 1\r\nlevel01.rl2\r\n"));
    const auto r = Tool({"msn", "show", Dir.File("d2.mn2")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("kind: Descent II\nname: Two\nname key: zname\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("levels: 1\n  level01.rl2\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("key lines: 1\n  briefing = b\n"), std::string::npos) << r.Out;
}

// One computation of a song's length, the one render uses: a MIDI file's events under its tempo
// (no longer cut at 4 294 967 295 s), and an HMP file as the MIDI file it converts to, whatever its
// header says (the header's figure is shown beside when it differs).
TEST_F(HogToolTest, MusicInfoTellsTheLengthRenderFinds)
{
    // one track: tempo 16 777 215 microseconds a quarter, then an end 0x0fffffff ticks later at 1 tick a quarter
    const test::Bytes track = {0x00, 0xff, 0x51, 0x03, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0x2f, 0x00};
    // A MIDI header of 6 bytes (format 0, one track, division 1), then the track's header with its
    // length, highest byte first. Only the last length byte is filled from the track, which is
    // enough for its 14 bytes.
    test::Bytes mid = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 1, 'M', 'T', 'r', 'k', 0, 0, 0,
                       static_cast<std::uint8_t>(track.size())};
    mid.insert(mid.end(), track.begin(), track.end());
    test::WriteBytes(Dir.File("long.mid"), mid);
    auto r = Tool({"music", "info", Dir.File("long.mid")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // 268 435 455 ticks of 16.777215 s each make 4 503 599 342.16 s, which is more than an
    // unsigned 32-bit number can hold.
    EXPECT_NE(r.Out.find("length: 4503599342 s\n"), std::string::npos) << r.Out;
    // an HMP whose header claims 18 s
    ASSERT_EQ(Tool({"hog", "extract", Dir.File("descent2.hog"), Dir.File("x"), "descent.hmp"}).Status, 0);
    test::Bytes hmp = test::ReadBytes(Dir.File("x/descent.hmp"));
    // The header's length in seconds takes bytes 60 to 63, lowest byte first, so 18, 0, 0, 0 reads
    // as 18.
    hmp[60] = 18;
    hmp[61] = hmp[62] = hmp[63] = 0;
    test::WriteBytes(Dir.File("x/descent.hmp"), hmp);
    r = Tool({"music", "info", Dir.File("x/descent.hmp")});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("length: 6 s (its header says 18 s)\n"), std::string::npos) << r.Out;
}

TEST_F(HogToolTest, MusicInfoAndConversions)
{
    const std::string song = Dir.File("descent2.hog") + ":game01.hmp";
    auto r = Tool({"music", "info", song});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "name: game01.hmp\nkind: HMP\ntracks: 4\ndivision: 120 (HMP ticks of 1/120 second)\n"
                     "tempo records: 0\nlength: 4 s\n");
    r = Tool({"music", "tomidi", song, Dir.File("a.mid"), "--text", "hello"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const MidiFile midi = MidiFile::CreateFromFile(Dir.File("a.mid"));
    EXPECT_EQ(midi.Division, 120);
    // The track begins with a one byte delta time, 0xFF and the event type, so the length of
    // "hello" is the fourth byte.
    EXPECT_EQ(midi.Tracks[0].Data[3], 5); // the text's length
    r = Tool({"music", "info", Dir.File("a.mid")});
    // The tempo record is what keeps the length at 4 s: with 120 ticks a quarter, MIDI's default
    // of half a second a quarter would make it 2 s.
    EXPECT_EQ(r.Out, "name: a.mid\nkind: MIDI (format 1)\ntracks: 4\ndivision: 120\ntempo records: 1\nlength: 4 s\n");
    r = Tool({"music", "tohmp", Dir.File("a.mid"), Dir.File("b.hmp")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const HmpFile hmp = HmpFile::CreateFromFile(Dir.File("b.hmp"));
    EXPECT_EQ(hmp.Tracks.size(), 4u);
    EXPECT_EQ(test::ReadBytes(Dir.File("b.hmp")).size(), hmp.TotalLength + HmpTrailerSize);
    // Input and output are the same path, so the song has to be read completely before it is
    // written.
    r = Tool({"music", "volume", Dir.File("b.hmp"), Dir.File("b.hmp"), "50"}); // in place
    ASSERT_EQ(r.Status, 0) << r.Err;
    const HmpFile quiet = HmpFile::CreateFromFile(Dir.File("b.hmp"));
    // A volume change alters values within the tracks and neither adds nor removes bytes. The song
    // in hmp was loaded before the file was overwritten, so it still has the old data to compare
    // with.
    EXPECT_EQ(quiet.TotalLength, hmp.TotalLength);
    EXPECT_NE(quiet.Tracks[1].Data, hmp.Tracks[1].Data);
}

TEST(HogToolRealData, ListsTheDemoHogAndConvertsItsTitleSong)
{
    ZEV_REQUIRE_REALDATA();
    const std::string hog = test::RealDataFile("D2DEMO.HOG");
    auto r = Tool({"hog", "list", hog});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The list has one line for each entry, so counting line ends counts the entries.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 104);
    test::TempDir dir;
    r = Tool({"music", "tomidi", hog + ":descent.hmp", dir.File("out.mid")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const MidiFile midi = MidiFile::CreateFromFile(dir.File("out.mid"));
    EXPECT_EQ(midi.Format, 1);
    EXPECT_EQ(midi.Tracks.size(), 22u);
    EXPECT_EQ(midi.SongLength, 183u); // its events, rounded (its header says 182)
}

} // namespace
} // namespace zev

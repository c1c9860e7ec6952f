// The mission packaging commands end to end: mission sounds, music pack and the zip add-ons.
#include "core/base/FileIo.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/hog/SongListFile.h"
#include "core/sounds/SoundFile.h"

#include "audio/SongSynth.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// Runs the command-line tool on a freshly generated sample mission and checks what its packaging
// commands leave behind. Results are judged by exit status, by the messages printed, and by
// reading the written archives back through the core library or the tool's own list and extract
// commands. The fixture gives each test its own temporary directory. Within a test, later steps
// work on files that earlier ones changed, so their order matters.
test::RunResult Tool(const std::vector<std::string>& args) { return test::RunTool(args); }

class AddonToolTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a half-made
    // sample.
    void SetUp() override { ASSERT_EQ(Tool({"sample", Dir.Path()}).Status, 0); }
    // Reads the archive from disk on each call, so it sees what the last command wrote. Names must
    // match exactly, and the first match wins. An absent entry gives "(none)", which then shows up
    // in the failed comparison.
    std::string EntryText(const std::string& hog, const std::string& name)
    {
        const HogArchive a = ReadHogArchive(hog);
        for (const auto& e : a.Entries)
            if (e->Name == name) {
                const Bytes b = HogEntryData(*e, a.Songs, hog);
                return std::string(b.begin(), b.end());
            }
        return "(none)";
    }
    test::TempDir Dir;
};

TEST_F(AddonToolTest, MissionSoundsPutTheWholeStockPairWithThePatchInPlace)
{
    const std::string hog = Dir.File("sample.hog");
    auto r = Tool({"mission", "sounds", hog, Dir.File("sample.zev"), "--from", Dir.File("descent2.s22")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find("warning: the two sound files add"), std::string::npos) << r.Err;
    const HogArchive a = ReadHogArchive(hog);
    // Fatal because Entries[3] is read below. The .s22 file is expected as the last of the four
    // entries.
    ASSERT_EQ(a.Entries.size(), 4u);
    const SoundDirectory stock = ReadSoundDirectory(Dir.File("descent2.s22"));
    const Bytes s22 = HogEntryData(*a.Entries[3], a.Songs, hog);
    const SoundDirectory mine = ParseSoundDirectory(s22, s22.size(), "descent2.s22");
    // The loop uses one index for both lists, so unequal lengths have to stop the test here. Names
    // are then compared position by position, which makes the order count too.
    ASSERT_EQ(mine.Sounds.size(), stock.Sounds.size());
    for (std::size_t i = 0; i < mine.Sounds.size(); ++i)
        EXPECT_EQ(mine.Sounds[i]->Name, stock.Sounds[i]->Name) << i;
    // Found beside the mission without --from, and a name the pair lacks is refused with it named.
    r = Tool({"mission", "sounds", hog, "nosuchsnd=" + Dir.File("x.wav")});
    EXPECT_EQ(r.Status, 1);
}

TEST_F(AddonToolTest, MusicPackPutsEncodedSongsAndTheirListIntoTheHog)
{
    // Encoding the songs needs a soundfont, so a machine without one skips this test and does not
    // fail it.
    if (audio::SongSoundFont("").empty())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    const std::string hog = Dir.File("descent2.hog");
    auto r = Tool({"music", "pack", hog, "--quiet"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err.find("at the end of the list"), std::string::npos) << "nothing is left out: " << r.Err;
    // one song missing: named alone, no "and 0 more"
    EXPECT_NE(r.Err.find("holds no endgame.hmp; its line stays as it is\n"), std::string::npos) << r.Err;
    // The sample archive has no song list, so the game's own order: endgame.hmp is missing and keeps its line.
    const auto lines = ParseSongList(EntryText(hog, "dxx-r.sng"));
    std::vector<std::string> names;
    for (const auto& l : lines)
        names.push_back(l.FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"descent.ogg", "briefing.ogg", "endlevel.ogg", "endgame.hmp", "credits.ogg",
                                               "game01.ogg", "game02.ogg"}));
    // An Ogg stream begins with these four bytes, so this shows the song was really encoded and
    // not just renamed.
    EXPECT_EQ(EntryText(hog, "game01.ogg").substr(0, 4), "OggS");

    // With a list of its own: a missing song inside keeps its line, missing ones at the end are left out.
    test::WriteBytes(Dir.File("descent.sng"), test::ToBytes("descent.hmp\r\nnosuch.hmp\r\ngame01.hmp\r\ngone1.hmp\r\ngone2.hmp\r\n"));
    // The hog already holds the dxx-r.sng of the first pack. The result below shows that the next
    // pack follows descent.sng and replaces that earlier list.
    ASSERT_EQ(Tool({"hog", "add", hog, Dir.File("descent.sng")}).Status, 0);
    r = Tool({"music", "pack", hog, "--quiet"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Five lines go in and three come out: nosuch.hmp has game01 after it and stays, while
    // gone1.hmp and gone2.hmp have no song after them and are the "2 songs" of the warning.
    EXPECT_EQ(EntryText(hog, "dxx-r.sng"), "descent.ogg\r\nnosuch.hmp\r\ngame01.ogg\r\n");
    EXPECT_NE(r.Err.find("2 songs at the end of the list"), std::string::npos) << r.Err;

    // Made again as FLAC, the Ogg songs of the earlier pack go; a song of the modder's own stays.
    test::WriteBytes(Dir.File("mine.ogg"), test::ToBytes("OggS mine"));
    // This song has the extension of the packed ones but stands in no list. Removing old songs by
    // extension alone would delete it and fail the mine.ogg check below.
    ASSERT_EQ(Tool({"hog", "add", hog, Dir.File("mine.ogg")}).Status, 0);
    r = Tool({"music", "pack", hog, "--quiet", "--format", "flac"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(EntryText(hog, "dxx-r.sng"), "descent.flac\r\nnosuch.hmp\r\ngame01.flac\r\n");
    r = Tool({"hog", "list", hog});
    EXPECT_EQ(r.Out.find("descent.ogg"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("game01.ogg"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("game01.flac"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("mine.ogg"), std::string::npos) << r.Out;

    // Here the hog is only the source of the songs, and the pack goes into a separate archive
    // together with its list.
    r = Tool({"music", "pack", Dir.File("pack.dxa"), "--from", hog, "--format", "flac"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Tool({"dxa", "list", Dir.File("pack.dxa")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("game01.flac"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("dxx-r.sng"), std::string::npos) << r.Out;
}

TEST_F(AddonToolTest, DxaCreateListAndExtractRoundTripAFolder)
{
    const std::string in = Dir.File("in");
    ASSERT_EQ(Tool({"hog", "extract", Dir.File("descent2.hog"), in}).Status, 0);
    // A folder and a single file are given together. The files of the folder and sample.msn all
    // come out side by side at the top of "out", as the checks below expect.
    auto r = Tool({"dxa", "create", Dir.File("a.dxa"), in, Dir.File("sample.msn")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Tool({"dxa", "extract", Dir.File("a.dxa"), Dir.File("out")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Goes by the input folder, so sample.msn, which was never in it, needs its own check after
    // the loop.
    for (const auto& name : test::ListDir(in))
        EXPECT_EQ(test::ReadBytes(Dir.File("out/" + name)), test::ReadBytes(in + "/" + name)) << name;
    EXPECT_EQ(test::ReadBytes(Dir.File("out/sample.msn")), test::ReadBytes(Dir.File("sample.msn")));
    EXPECT_EQ(Tool({"dxa", "list", Dir.File("sample.msn")}).Status, 1);
    r = Tool({"dxa", "list", Dir.File("a.dxa"), "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("\"name\": \"sample.msn\""), std::string::npos) << r.Out;
}

} // namespace
} // namespace zev

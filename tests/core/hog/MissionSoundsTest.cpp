// The mission's own sound pair, put into its HOG, and the song lists beside it.
#include "core/hog/MissionSounds.h"

#include "core/base/Error.h"
#include "core/hog/HogEditing.h"
#include "core/hog/SongListFile.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"
#include "core/music/TestSongs.h"
#include "core/sounds/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zev {
namespace {

using test::SoundSpec;

// A stock pair of three sounds, 22 kHz samples twice as long as the 11 kHz ones.
struct StockPair {
    // Declared before Sounds, so the folder exists before anything is loaded from it and is
    // removed only after Sounds is gone.
    test::TempDir Dir;
    MainSounds Sounds;
    StockPair()
    {
        // No two sounds share a length, in either file, so a length alone tells which sound and
        // which rate an entry came from.
        test::WriteBytes(Dir.File("descent2.s11"), test::MakeSoundFileBytes({{"laser", test::Ramp(10)}, {"door", test::Ramp(11)}, {"boom", test::Ramp(12)}}));
        test::WriteBytes(Dir.File("descent2.s22"), test::MakeSoundFileBytes({{"laser", test::Ramp(20)}, {"door", test::Ramp(22)}, {"boom", test::Ramp(24)}}));
        // Only the 22 kHz file is named; the 11 kHz one beside it is loaded too, as the lengths
        // checked in Sounds11 show. EXPECT is used because the fatal ASSERT macros cannot be used
        // in a constructor.
        EXPECT_EQ(LoadMainSoundFiles(Dir.File("descent2.s22"), Sounds).Result, SoundLoadResult::Loaded);
    }
};

// Keeps the order of the directory, so that tests can check a sound's position as well as its
// length.
std::vector<std::pair<std::string, std::size_t>> NamesAndLengths(const Bytes& soundFile)
{
    const SoundDirectory d = ParseSoundDirectory(soundFile, soundFile.size(), "pair");
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& s : d.Sounds)
        out.emplace_back(s->Name, static_cast<std::size_t>(s->Length));
    return out;
}

TEST(MissionSounds, AWavReplacesItsSoundAtBothRatesAndKeepsTheStockOrder)
{
    StockPair stock;
    // 0.1 s at 44.1 kHz: 1 103 samples at 11 kHz, 2 205 at 22 kHz.
    test::WriteBytes(stock.Dir.File("new.wav"), test::MakeWav(1, 44100, 8, Bytes(4410, 200)));
    MissionSoundChanges changes;
    changes.Wavs = {{"door", stock.Dir.File("new.wav")}};
    const MissionSoundPair pair = BuildMissionSoundPair(stock.Sounds, changes, stock.Dir.Path());
    const auto n11 = NamesAndLengths(pair.Sounds11), n22 = NamesAndLengths(pair.Sounds22);
    ASSERT_EQ(n11.size(), 3u);
    // The neighbours still have their stock lengths of 10 and 12, so only the middle sound was
    // exchanged and it kept its place.
    EXPECT_EQ(n11[0], (std::pair<std::string, std::size_t>{"laser", 10}));
    EXPECT_EQ(n11[1].first, "door");
    EXPECT_EQ(n11[2], (std::pair<std::string, std::size_t>{"boom", 12}));
    EXPECT_EQ(n22[1].first, "door");
    // Each rate is rounded by itself, so the lengths need not be exactly double: 2 * 1103 is 2206
    // against 2205, which the tolerance of 2 allows.
    EXPECT_NEAR(static_cast<double>(n22[1].second), 2.0 * static_cast<double>(n11[1].second), 2.0);
    EXPECT_EQ(pair.Replaced, std::vector<std::string>{"door"});
    // Nothing was left in the folder it worked in.
    EXPECT_EQ(test::ListDir(stock.Dir.Path()).size(), 3u);
}

TEST(MissionSounds, APatchReplacesItsSoundsAndANewNameIsRefused)
{
    StockPair stock;
    // 5 and 9 are not in the ratio of the rates, so finding both lengths again shows that patch
    // data is taken as it is for each rate, without resampling.
    test::WriteBytes(stock.Dir.File("p.zev"), test::MakePatchFileBytes({{"boom", Bytes(5, 7)}}, {{"boom", Bytes(9, 7)}}));
    PatchDocument patch;
    // LoadPatchFile gets nothing but the document, so the file name has to be set first.
    patch.SetFileName(stock.Dir.File("p.zev"));
    LoadPatchFile(patch);
    MissionSoundChanges changes;
    changes.Patch = &patch;
    const MissionSoundPair pair = BuildMissionSoundPair(stock.Sounds, changes, stock.Dir.Path());
    EXPECT_EQ(NamesAndLengths(pair.Sounds11)[2], (std::pair<std::string, std::size_t>{"boom", 5}));
    EXPECT_EQ(NamesAndLengths(pair.Sounds22)[2], (std::pair<std::string, std::size_t>{"boom", 9}));

    test::WriteBytes(stock.Dir.File("q.zev"), test::MakePatchFileBytes({{"newone", Bytes(5, 7)}}, {{"newone", Bytes(9, 7)}}));
    PatchDocument added;
    added.SetFileName(stock.Dir.File("q.zev"));
    LoadPatchFile(added);
    changes.Patch = &added;
    // Caught by hand rather than with EXPECT_THROW, because the message must name the sound that
    // was refused. FAIL is reached only if nothing was thrown.
    try {
        BuildMissionSoundPair(stock.Sounds, changes, stock.Dir.Path());
        FAIL() << "a sound the stock pair lacks was added";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("newone: the stock sounds hold no sound of this name"), std::string::npos) << e.what();
    }
}

TEST(MissionSounds, ThePairReplacesEntriesOfTheSameNamesInTheArchive)
{
    test::TempDir dir;
    // The entry is in capitals to show that letter case is ignored when the old sound file is
    // looked for.
    test::WriteBytes(dir.File("m.hog"), test::MakeHog({{"level1.rl2", Bytes(4, 1)}, {"DESCENT2.S11", Bytes(100, 2)}}));
    HogArchive archive = ReadHogArchive(dir.File("m.hog"));
    MissionSoundPair pair;
    pair.Sounds11 = Bytes(30, 3);
    pair.Sounds22 = Bytes(50, 4);
    // The old 11 kHz entry (100 bytes) is replaced, the 22 kHz one added with its 17-byte header.
    EXPECT_EQ(PutMissionSounds(archive, std::move(pair)), 30 + 50 + 17 - 100);
    WriteHogArchive(dir.File("m.hog"), dir.File("m.hog"), archive);
    const HogArchive back = ReadHogArchive(dir.File("m.hog"));
    ASSERT_EQ(back.Entries.size(), 3u);
    // A replaced entry keeps its place and its spelling; the one that was not there goes to the
    // end.
    EXPECT_EQ(back.Entries[1]->Name, "DESCENT2.S11");
    EXPECT_EQ(back.Entries[1]->Size, 30u);
    EXPECT_EQ(back.Entries[2]->Name, "descent2.s22");
    EXPECT_EQ(back.Entries[2]->Size, 50u);
}

TEST(SongListFile, NamesEndAtTheFirstBlankAndEmptyLinesAreSkipped)
{
    const auto lines = ParseSongList("descent.hmp\tmelodic.bnk drum.bnk\r\n\r\nbriefing.hmp\n\x1a\ngame01.ogg");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].FileName, "descent.hmp");
    EXPECT_EQ(lines[1].FileName, "briefing.hmp");
    EXPECT_EQ(lines[1].LineNumber, 3u);
    EXPECT_EQ(lines[2].FileName, "game01.ogg");
    EXPECT_EQ(FormatSongList({"a.ogg", "b.ogg"}), "a.ogg\r\nb.ogg\r\n");
    // Without a list the game counts its level songs as far as they go.
    const std::vector<std::string> held = {"game01.hmp", "game02.hmp", "game4.hmp"};
    // The five fixed names are listed although the archive holds none of them. Only the level
    // songs are asked for, and they stop after game02.hmp because game03.hmp is missing, so
    // game4.hmp does not appear.
    const auto defaults = DefaultSongList([&](const std::string& n) { return std::find(held.begin(), held.end(), n) != held.end(); });
    EXPECT_EQ(defaults, (std::vector<std::string>{"descent.hmp", "briefing.hmp", "endlevel.hmp", "endgame.hmp", "credits.hmp",
                                                  "game01.hmp", "game02.hmp"}));
}

} // namespace
} // namespace zev

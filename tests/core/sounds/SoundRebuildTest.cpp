/*
 * Checks that saving the main sounds replaces the 11 kHz and 22 kHz files together or not at all.
 * Typically a test loads a pair, puts new samples into some records, and rebuilds to the same or
 * another path. The rebuild takes changed sounds from memory and the others from the files loaded
 * before; on success the records drop their samples and take the offsets and paths of the new
 * pair. On failure the lists, paths and changed flag must stay usable for another try.
 */
#include "SoundFixtures.h"

#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/SafeFileWriter.h"
#include "core/sounds/SoundManagerLogic.h"
#include "core/sounds/SoundRebuild.h"
#include "core/sounds/Wav.h"

#include <filesystem>

using namespace zev;
using namespace zev::test;

class SoundRebuildTest : public ::testing::Test {
protected:
    TempDir Dir;
    MainSounds Main;

    // Sound i is filled with i at 11 kHz and i + 100 at 22 kHz, with 2 and 4 samples, so a read
    // from the wrong file, offset or rate shows up.
    void Load(std::size_t n)
    {
        std::vector<SoundSpec> s11, s22;
        for (std::size_t i = 0; i < n; ++i) {
            s11.push_back({"s" + std::to_string(i), Bytes(2, static_cast<std::uint8_t>(i))});
            s22.push_back({"s" + std::to_string(i), Bytes(4, static_cast<std::uint8_t>(i + 100))});
        }
        WriteBytes(Dir.File("descent2.s11"), MakeSoundFileBytes(s11));
        WriteBytes(Dir.File("descent2.s22"), MakeSoundFileBytes(s22));
        ASSERT_EQ(LoadMainSoundFiles(Dir.File("descent2.s22"), Main).Result, SoundLoadResult::Loaded);
    }
    // The set points into Main's lists, so edits through it change Main itself; the sources are
    // those valid at the time of the call.
    SoundSet Set()
    {
        SoundSet set;
        set.List = {nullptr, &Main.SoundList[1], &Main.SoundList[2]};
        set.Source = {SoundSource{}, Main.Source(1), Main.Source(2)};
        return set;
    }
};

TEST_F(SoundRebuildTest, ReplacedSoundHasItsNewLengthAtBothRatesAfterReopening)
{
    Load(3);
    // A 22050 Hz mono 8-bit WAV fits list 2 as it is, with 30 samples; list 1 gets 15.
    WriteBytes(Dir.File("new.wav"), MakeWav(1, 22050, 8, Ramp(30)));
    auto set = Set();
    ReplaceSoundFromWav(set, 1, Dir.File("new.wav"));
    Main.SoundsChanged = true;
    std::filesystem::create_directory(Dir.File("out"));
    RebuildMainSounds(Main, Dir.File("out/game.s22"));
    EXPECT_FALSE(Main.SoundsChanged);
    EXPECT_EQ(Main.SoundPath[1], Dir.File("out/game.s11"));
    EXPECT_EQ(Main.SoundPath[2], Dir.File("out/game.s22"));
    // After the save the samples are read from the new file, not kept in memory.
    EXPECT_FALSE(Main.SoundList[1][1]->HasData());
    // Sound 0 has 2 samples and the replaced one 15, so sound 2 starts at 17.
    EXPECT_EQ(Main.SoundList[1][2]->Offset, 2 + 15);
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[2][1], Main.Source(2)), Ramp(30));
    // the old pair stays where it was
    EXPECT_EQ(ReadSoundDirectory(Dir.File("descent2.s22")).Sounds[1]->Length, 4);

    MainSounds again;
    LoadMainSoundFiles(Dir.File("out/game.s22"), again);
    EXPECT_EQ(again.SoundList[1][1]->Length, 15);
    EXPECT_EQ(again.SoundList[2][1]->Length, 30);
    // Half the samples at half the rate last equally long, so both rows must read the same.
    EXPECT_EQ(SoundRowText(*again.SoundList[1][1], 1, ""), SoundRowText(*again.SoundList[2][1], 2, ""));
}

TEST_F(SoundRebuildTest, SavesOverTheCurrentFilesWithProgressEveryTenthSound)
{
    Load(25);
    // The clipboard copy keeps the name s0, so pasting it back replaces that sound in both lists.
    auto clip = CopySoundPairs(Set(), {0});
    clip.List11[0]->SetData(Bytes(5, 1));
    clip.List22[0]->SetData(Bytes(9, 2));
    auto set = Set();
    PasteSoundPairs(set, clip.List11, clip.List22);
    std::vector<std::string> log;
    SoundProgress progress;
    progress.Start = [&](const std::string& text, int n) { log.push_back(text + " " + std::to_string(n)); };
    progress.Set = [&](int i) { log.push_back(std::to_string(i)); };
    progress.End = [&] { log.push_back("end"); };
    // The target is also the source of the 24 unchanged sounds, so the old files must remain
    // readable until those have been copied. The two files are reported as two separate runs.
    RebuildMainSounds(Main, Main.SoundPath[2], progress);
    const std::vector<std::string> once = {"Saving main sound file 25", "0", "10", "20", "end"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log, twice);
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[2][0], Main.Source(2)), Bytes(9, 2));
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[1][24], Main.Source(1)), Bytes(2, 24));
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"descent2.s11", "descent2.s22"}));
}

// A failure at any step of either file (each write, each finish, each rename) leaves the pair as it
// was on disk and in memory, both old; past the last step both are new. Never one of each.
TEST_F(SoundRebuildTest, ThePairIsPutInPlaceAsOneUnitWhateverStepFails)
{
    for (const bool overItself : {true, false}) {
        // Each round fails one step later, until a rebuild gets through without reaching the
        // chosen step. That round checks the new state and ends the loop.
        for (std::uint64_t failAt = 1;; ++failAt) {
            // Start from a fresh pair, as the previous round's retry has changed the files.
            for (const auto& f : std::filesystem::directory_iterator(Dir.Path()))
                std::filesystem::remove(f.path());
            Main = MainSounds();
            Load(2);
            const Bytes old11 = ReadBytes(Dir.File("descent2.s11"));
            const Bytes old22 = ReadBytes(Dir.File("descent2.s22"));
            Main.SoundList[1][0]->SetData(Bytes(7, 1));
            Main.SoundList[2][0]->SetData(Bytes(14, 2));
            Main.SoundsChanged = true;
            const std::string target = overItself ? Dir.File("descent2.s22") : Dir.File("b.s22");
            SafeFileWriter::FailAtWrite(failAt);
            bool failed = false;
            try {
                RebuildMainSounds(Main, target);
            } catch (const IoError&) {
                failed = true;
            }
            // Disarmed before the checks, because the retry below writes again.
            SafeFileWriter::FailAtWrite(0);
            const std::string at = "failure at step " + std::to_string(failAt) + (overItself ? " over itself" : "");
            if (!failed) {
                // Passing first at step 9 or later proves that at least eight failing steps were
                // tried.
                EXPECT_GT(failAt, 8U) << at;
                EXPECT_EQ(ReadSoundSamples(*Main.SoundList[1][0], Main.Source(1)), Bytes(7, 1)) << at;
                EXPECT_EQ(ReadSoundSamples(*Main.SoundList[2][0], Main.Source(2)), Bytes(14, 2)) << at;
                EXPECT_FALSE(Main.SoundsChanged);
                break;
            }
            EXPECT_EQ(ReadBytes(Dir.File("descent2.s11")), old11) << at;
            EXPECT_EQ(ReadBytes(Dir.File("descent2.s22")), old22) << at;
            const std::vector<std::string> files = {"descent2.s11", "descent2.s22"};
            // The same two names are expected for the other target too, so a failed save leaves
            // neither half of b behind.
            EXPECT_EQ(ListDir(Dir.Path()), files) << at;
            EXPECT_EQ(Main.SoundPath[1], Dir.File("descent2.s11")) << at;
            EXPECT_EQ(Main.SoundPath[2], Dir.File("descent2.s22")) << at;
            EXPECT_TRUE(Main.SoundList[1][0]->HasData()) << at;
            EXPECT_TRUE(Main.SoundList[2][0]->HasData()) << at;
            // Still the old layout: sound 0 had 4 samples on disk. With its 14 new samples this
            // offset would be 14.
            EXPECT_EQ(Main.SoundList[2][1]->Offset, 4) << at;
            EXPECT_TRUE(Main.SoundsChanged) << at;
            // a retry finishes the job
            RebuildMainSounds(Main, target);
            EXPECT_EQ(ReadSoundSamples(*Main.SoundList[2][0], Main.Source(2)), Bytes(14, 2)) << at;
            EXPECT_EQ(ReadSoundSamples(*Main.SoundList[1][0], Main.Source(1)), Bytes(7, 1)) << at;
        }
    }
}

// Sounds matched by position: a pair whose names or counts differ is never written, and says which
// files and where.
TEST_F(SoundRebuildTest, APairThatDoesNotAgreeIsRefused)
{
    struct Case {
        std::vector<std::string> Names11, Names22;
        // The first position where the lists disagree. In the second case it is 1, which lies past
        // the end of the shorter list.
        std::size_t Differs;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {{"a", "b"}, {"a", "c", "d"}, 1, "descent2.s11 and descent2.s22 do not hold the same sounds: at position 1, b in descent2.s11 but c in descent2.s22"},
        {{"a"}, {"a", "b"}, 1, "descent2.s11 and descent2.s22 do not hold the same sounds: descent2.s11 has 1, descent2.s22 has 2 (they differ from position 1)"},
        {{"b", "a"}, {"a", "b"}, 0, "descent2.s11 and descent2.s22 do not hold the same sounds: at position 0, b in descent2.s11 but a in descent2.s22"},
    };
    for (const auto& c : cases) {
        std::vector<SoundSpec> s11, s22;
        for (const auto& n : c.Names11)
            s11.push_back({n, Bytes(2, 1)});
        for (const auto& n : c.Names22)
            s22.push_back({n, Bytes(4, 2)});
        WriteBytes(Dir.File("descent2.s11"), MakeSoundFileBytes(s11));
        WriteBytes(Dir.File("descent2.s22"), MakeSoundFileBytes(s22));
        MainSounds m;
        // A mismatch does not stop loading; it is returned as a warning and kept in PairMismatch,
        // and the rebuild refuses with the same text.
        const SoundLoad load = LoadMainSoundFiles(Dir.File("descent2.s22"), m);
        ASSERT_EQ(load.Result, SoundLoadResult::Loaded);
        EXPECT_EQ(load.Warning, c.Message);
        EXPECT_EQ(m.PairMismatch, c.Message);
        try {
            RebuildMainSounds(m, Dir.File("out.s22"));
            ADD_FAILURE() << c.Message;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        EXPECT_FALSE(std::filesystem::exists(Dir.File("out.s22")));
        EXPECT_FALSE(std::filesystem::exists(Dir.File("out.s11")));
        // no sound is taken from the wrong position of the other list
        SoundSet set;
        set.List = {nullptr, &m.SoundList[1], &m.SoundList[2]};
        set.Source = {SoundSource{}, m.Source(1), m.Source(2)};
        WriteBytes(Dir.File("new.wav"), MakeWav(1, 22050, 8, Ramp(30)));
        EXPECT_THROW(ReplaceSoundFromWav(set, c.Differs, Dir.File("new.wav")), Error);
        for (const auto& s : m.SoundList[1])
            EXPECT_FALSE(s->HasData());
    }
}

TEST_F(SoundRebuildTest, ANameEndingInElevenIsRefused)
{
    Load(1);
    // The partner of x.s11 is x.s11 itself, so both lists would go to one file.
    EXPECT_THROW(RebuildMainSounds(Main, Dir.File("x.s11")), Error);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("x.s11")));
    // any other ending works: "abc" pairs with "a11"
    RebuildMainSounds(Main, Dir.File("abc"));
    EXPECT_EQ(Main.SoundPath[1], Dir.File("a11"));
    EXPECT_EQ(MainSoundStatusText(Main.SoundPath[2]), "Main sound file: " + Dir.File("abc") + " (version 1.x)");
}

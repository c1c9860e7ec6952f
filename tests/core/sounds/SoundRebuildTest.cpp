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
    TMainSounds Main;

    void Load(std::size_t n)
    {
        std::vector<SoundSpec> s11, s22;
        for (std::size_t i = 0; i < n; ++i) {
            s11.push_back({"s" + std::to_string(i), Bytes(2, static_cast<std::uint8_t>(i))});
            s22.push_back({"s" + std::to_string(i), Bytes(4, static_cast<std::uint8_t>(i + 100))});
        }
        WriteBytes(Dir.File("descent2.s11"), MakeSoundFileBytes(s11));
        WriteBytes(Dir.File("descent2.s22"), MakeSoundFileBytes(s22));
        ASSERT_EQ(LoadMainSoundFiles(Dir.File("descent2.s22"), Main).Result, TSoundLoadResult::Loaded);
    }
    TSoundSet Set()
    {
        TSoundSet set;
        set.List = {nullptr, &Main.SoundList[1], &Main.SoundList[2]};
        set.Source = {TSoundSource{}, Main.Source(1), Main.Source(2)};
        return set;
    }
};

TEST_F(SoundRebuildTest, ReplacedSoundHasItsNewLengthAtBothRatesAfterReopening)
{
    Load(3);
    WriteBytes(Dir.File("new.wav"), MakeWav(1, 22050, 8, Ramp(30)));
    auto set = Set();
    ReplaceSoundFromWav(set, 1, Dir.File("new.wav"));
    Main.SoundsChanged = true;
    std::filesystem::create_directory(Dir.File("out"));
    RebuildMainSounds(Main, Dir.File("out/game.s22"));
    EXPECT_FALSE(Main.SoundsChanged);
    EXPECT_EQ(Main.SoundPath[1], Dir.File("out/game.s11"));
    EXPECT_EQ(Main.SoundPath[2], Dir.File("out/game.s22"));
    EXPECT_FALSE(Main.SoundList[1][1]->HasData());
    EXPECT_EQ(Main.SoundList[1][2]->Offset, 2 + 15);
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[2][1], Main.Source(2)), Ramp(30));
    // the old pair stays where it was
    EXPECT_EQ(ReadSoundDirectory(Dir.File("descent2.s22")).Sounds[1]->Length, 4);

    TMainSounds again;
    LoadMainSoundFiles(Dir.File("out/game.s22"), again);
    EXPECT_EQ(again.SoundList[1][1]->Length, 15);
    EXPECT_EQ(again.SoundList[2][1]->Length, 30);
    EXPECT_EQ(SoundRowText(*again.SoundList[1][1], 1, ""), SoundRowText(*again.SoundList[2][1], 2, ""));
}

TEST_F(SoundRebuildTest, SavesOverTheCurrentFilesWithProgressEveryTenthSound)
{
    Load(25);
    auto clip = CopySoundPairs(Set(), {0});
    clip.List11[0]->SetData(Bytes(5, 1));
    clip.List22[0]->SetData(Bytes(9, 2));
    auto set = Set();
    PasteSoundPairs(set, clip.List11, clip.List22);
    std::vector<std::string> log;
    TSoundProgress progress;
    progress.Start = [&](const std::string& text, int n) { log.push_back(text + " " + std::to_string(n)); };
    progress.Set = [&](int i) { log.push_back(std::to_string(i)); };
    progress.End = [&] { log.push_back("end"); };
    RebuildMainSounds(Main, Main.SoundPath[2], progress);
    const std::vector<std::string> once = {"Saving main sound file 25", "0", "10", "20", "end"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log, twice);
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[2][0], Main.Source(2)), Bytes(9, 2));
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[1][24], Main.Source(1)), Bytes(2, 24));
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"descent2.s11", "descent2.s22"}));
}

TEST_F(SoundRebuildTest, AFailureInTheSecondFileKeepsTheFirstAndLosesNothing)
{
    Load(2);
    auto set = Set();
    Main.SoundList[1][0]->SetData(Bytes(7, 1));
    Main.SoundList[2][0]->SetData(Bytes(14, 2));
    Main.SoundsChanged = true;
    const Bytes old22 = ReadBytes(Dir.File("descent2.s22"));
    // 1 header + 2 sounds + commit for the 11 kHz file; the 22 kHz file fails on its first sound
    SafeFileWriter::FailAtWrite(6);
    EXPECT_THROW(RebuildMainSounds(Main, Dir.File("b.s22")), IoError);
    SafeFileWriter::FailAtWrite(0);
    EXPECT_EQ(Main.SoundPath[1], Dir.File("b.s11"));
    EXPECT_FALSE(Main.SoundList[1][0]->HasData());
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[1][0], Main.Source(1)), Bytes(7, 1));
    EXPECT_EQ(Main.SoundPath[2], Dir.File("descent2.s22"));
    ASSERT_TRUE(Main.SoundList[2][0]->HasData());
    EXPECT_EQ(Main.SoundList[2][1]->Offset, 4);
    EXPECT_TRUE(Main.SoundsChanged);
    EXPECT_EQ(ReadBytes(Dir.File("descent2.s22")), old22);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("b.s22")));
    // a retry finishes the job
    RebuildMainSounds(Main, Dir.File("b.s22"));
    EXPECT_EQ(ReadSoundSamples(*Main.SoundList[2][0], Main.Source(2)), Bytes(14, 2));
}

TEST_F(SoundRebuildTest, ANameEndingInElevenIsRefused)
{
    Load(1);
    EXPECT_THROW(RebuildMainSounds(Main, Dir.File("x.s11")), Error);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("x.s11")));
    // any other ending works: "abc" pairs with "a11"
    RebuildMainSounds(Main, Dir.File("abc"));
    EXPECT_EQ(Main.SoundPath[1], Dir.File("a11"));
    EXPECT_EQ(MainSoundStatusText(Main.SoundPath[2]), "Main sound file: " + Dir.File("abc") + " (version 1.x)");
}

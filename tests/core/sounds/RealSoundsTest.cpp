/*
 * Loads a real game sound pair from the test data, turns its 22 kHz sounds into WAVs and back,
 * then saves both lists and expects the bytes of the files they came from.
 */
#include "SoundFixtures.h"

#include "core/sounds/SoundFile.h"
#include "core/sounds/Wav.h"

using namespace zev;
using namespace zev::test;

TEST(RealSounds, DemoPairLoadsAndRewritesByteForByte)
{
    ZEV_REQUIRE_REALDATA();
    MainSounds m;
    ASSERT_EQ(LoadMainSoundFiles(RealDataFile("DESCENT2.S22"), m).Result, SoundLoadResult::Loaded);
    ASSERT_EQ(m.SoundList[1].size(), 117u);
    ASSERT_EQ(m.SoundList[2].size(), 117u);
    for (std::size_t i = 0; i < 117; ++i) {
        EXPECT_EQ(m.SoundList[1][i]->Name, m.SoundList[2][i]->Name);
        // Converting a WAV yields two sample sets; element 1 is the 22 kHz one and must come back
        // unchanged.
        const auto wav = BuildWavImage(m.Source(2), 2, *m.SoundList[2][i]);
        EXPECT_EQ(ConvertWavForBothRates(wav, "x.wav")[1], ReadSoundSamples(*m.SoundList[2][i], m.Source(2)));
    }
    EXPECT_EQ(m.SoundList[2][0]->Name, "laser03");
    TempDir dir;
    for (std::size_t k = 1; k <= 2; ++k) {
        const std::string out = dir.File("copy" + std::to_string(k));
        SoundRecords& list = m.SoundList[k];
        SaveSoundFile(list, m.Source(k), out);
        EXPECT_EQ(ReadBytes(out), ReadBytes(m.SoundPath[k])) << k;
    }
}

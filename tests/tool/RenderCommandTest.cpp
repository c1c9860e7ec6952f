#include "audio/AudioFixtures.h"
#include "audio/SoundFont.h"
#include "common/TestSupport.h"
#include "core/base/ByteReader.h"

#include <gtest/gtest.h>

using zev::test::RunProgram;

namespace {

// `music` is dispatched by the music commands; until they offer "render" there is nothing to test.
bool RenderReachable()
{
    const auto r = RunProgram({ZEV_TOOL_PATH, "music", "render", "--help"});
    return r.Status == 0;
}

#define REQUIRE_RENDER()                                                                                            \
    do {                                                                                                            \
        if (zev::audio::FindSoundFont().empty())                                                                    \
            GTEST_SKIP() << "no General MIDI soundfont installed; render test skipped";                             \
        if (!RenderReachable())                                                                                     \
            GTEST_SKIP() << "this build's music commands do not offer render yet";                                  \
    } while (0)

} // namespace

TEST(RenderCommand, WritesASongAsA44kStereoWavOfTheSongsLength)
{
    REQUIRE_RENDER();
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.mid"), zev::test::NoteSong({{0, 800}, {1200, 2400}}, 2500));
    const auto r = RunProgram({ZEV_TOOL_PATH, "music", "render", dir.File("s.mid"), dir.File("out.wav")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, dir.File("out.wav") + ": 0:02.50, 44100 Hz 16-bit stereo\n");
    const auto wav = zev::test::ReadBytes(dir.File("out.wav"));
    zev::ByteReader h(wav);
    h.Seek(22);
    EXPECT_EQ(h.U16(), 2u);
    EXPECT_EQ(h.U32(), 44100u);
    h.Seek(34);
    EXPECT_EQ(h.U16(), 16u);
    h.Seek(40);
    const std::uint32_t dataSize = h.U32();
    EXPECT_EQ(dataSize, wav.size() - 44);
    EXPECT_NEAR(dataSize / 4.0 / 44100.0, 2.5, 0.5);
}

TEST(RenderCommand, RefusesWhatItCannotRender)
{
    REQUIRE_RENDER();
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.wav"), zev::test::MakeWav(11025, zev::test::SquareWave(11025, 10)));
    zev::test::WriteBytes(dir.File("s.mid"), zev::test::NoteSong({{0, 100}}, 200));
    EXPECT_EQ(RunProgram({ZEV_TOOL_PATH, "music", "render", dir.File("s.mid")}).Status, 2);
    const auto wave = RunProgram({ZEV_TOOL_PATH, "music", "render", dir.File("s.wav"), dir.File("o.wav")});
    EXPECT_EQ(wave.Status, 1);
    EXPECT_NE(wave.Err.find("not a song"), std::string::npos) << wave.Err;
    const auto font = RunProgram(
        {ZEV_TOOL_PATH, "music", "render", dir.File("s.mid"), dir.File("o.wav"), "--soundfont", dir.File("no.sf2")});
    EXPECT_EQ(font.Status, 1);
    EXPECT_NE(font.Err.find("no.sf2"), std::string::npos) << font.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.wav")));
}

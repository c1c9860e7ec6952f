/*
 * Runs `music render` as a separate program and judges it by exit status, messages and the WAV
 * file it leaves. The tests build short songs in a temporary directory, as MIDI, as HMP and inside
 * a hog archive, and WavSeconds turns the rendered file back into a length to compare with the
 * song's. One more test renders a song from the real demo data. Each test first needs a soundfont
 * and is skipped without one.
 */
#include "audio/AudioFixtures.h"
#include "audio/SoundFont.h"
#include "common/TestSupport.h"
#include "core/base/ByteReader.h"
#include "core/music/MidFile.h"
#include "core/music/MidiToHmp.h"

#include <gtest/gtest.h>

using zev::test::RunProgram;

namespace {

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body; inside a helper it would leave only the helper. The do/while makes it one statement.
#define REQUIRE_SOUNDFONT()                                                                                         \
    do {                                                                                                            \
        if (zev::audio::FindSoundFont().empty())                                                                    \
            GTEST_SKIP() << "no General MIDI soundfont installed; render test skipped";                             \
    } while (0)

// Seconds of sound in a 44.1 kHz 16-bit stereo WAV, after checking that it is one.
double WavSeconds(const zev::test::Bytes& wav)
{
    // The fields are read at fixed offsets, so this holds only for a plain 44-byte header. The
    // rate at 24 needs no Seek because reading the channel count at 22 moves on two bytes.
    zev::ByteReader h(wav);
    h.Seek(22);
    EXPECT_EQ(h.U16(), 2u);
    EXPECT_EQ(h.U32(), 44100u);
    h.Seek(34);
    EXPECT_EQ(h.U16(), 16u);
    h.Seek(40);
    const std::uint32_t dataSize = h.U32();
    EXPECT_EQ(dataSize, wav.size() - 44);
    // A stereo 16-bit frame takes 4 bytes: 441000 bytes are 110250 frames, or 2.5 seconds.
    return dataSize / 4.0 / 44100.0;
}

} // namespace

TEST(RenderCommand, WritesASongAsA44kStereoWavOfTheSongsLength)
{
    REQUIRE_SOUNDFONT();
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.mid"), zev::test::NoteSong({{0, 800}, {1200, 2400}}, 2500));
    const auto r = RunProgram({ZEV_TOOL_PATH, "music", "render", dir.File("s.mid"), dir.File("out.wav")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, dir.File("out.wav") + ": 0:02.50, 44100 Hz 16-bit stereo\n");
    EXPECT_NEAR(WavSeconds(zev::test::ReadBytes(dir.File("out.wav"))), 2.5, 0.5);
}

TEST(RenderCommand, RefusesWhatItCannotRender)
{
    REQUIRE_SOUNDFONT();
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.wav"), zev::test::MakeWav(11025, zev::test::SquareWave(11025, 10)));
    zev::test::WriteBytes(dir.File("s.mid"), zev::test::NoteSong({{0, 100}}, 200));
    // No output name is a usage error, status 2; the unusable inputs below give status 1.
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

TEST(RenderCommand, RendersHmpSongsAndHogEntries)
{
    REQUIRE_SOUNDFONT();
    zev::test::TempDir dir;
    const auto midi = zev::test::NoteSong({{0, 900}}, 1000);
    const auto hmp = zev::MidiToHmpBytes(zev::MidiFile::FromBytes(midi, "s.mid"), "s.mid");
    zev::test::WriteBytes(dir.File("s.hmp"), hmp);
    zev::test::Bytes hog = {'D', 'H', 'F'};
    std::string name = "song.hmp";
    // The entry name fills 13 bytes, so the 8 letters of "song.hmp" get five zero bytes after
    // them. The size follows in four bytes, lowest first, and then the song itself.
    name.resize(13, '\0');
    hog.insert(hog.end(), name.begin(), name.end());
    for (int i = 0; i < 4; ++i)
        hog.push_back(static_cast<std::uint8_t>(hmp.size() >> (8 * i)));
    hog.insert(hog.end(), hmp.begin(), hmp.end());
    zev::test::WriteBytes(dir.File("m.hog"), hog);
    for (const std::string& in : {dir.File("s.hmp"), dir.File("m.hog") + ":song.hmp"}) {
        SCOPED_TRACE(in);
        const auto r = RunProgram({ZEV_TOOL_PATH, "music", "render", in, dir.File("out.wav")});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_NEAR(WavSeconds(zev::test::ReadBytes(dir.File("out.wav"))), 1.0, 0.1);
    }
}

TEST(RenderCommand, RendersADemoSongForItsLength)
{
    ZEV_REQUIRE_REALDATA();
    REQUIRE_SOUNDFONT();
    zev::test::TempDir dir;
    // One of the two short songs: about 20 seconds of music, a second of work.
    const auto r = RunProgram(
        {ZEV_TOOL_PATH, "music", "render", zev::test::RealDataFile("D2DEMO.HOG") + ":endlevel.hmq", dir.File("e.wav")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto info = RunProgram({ZEV_TOOL_PATH, "music", "info", zev::test::RealDataFile("D2DEMO.HOG") + ":endlevel.hmq"});
    const auto at = info.Out.find("length: ");
    // The number starts 8 characters on, just after "length: ", and stod stops at whatever follows
    // it.
    ASSERT_NE(at, std::string::npos) << info.Out;
    // The header keeps whole seconds.
    const double headerSeconds = std::stod(info.Out.substr(at + 8));
    EXPECT_NEAR(WavSeconds(zev::test::ReadBytes(dir.File("e.wav"))), headerSeconds, 1.0);
}

/*
 * Checks rendering of songs to samples and to WAV files without playing them. RenderSong returns
 * the frames in memory, SaveRenderedWav writes such a result, and RenderSongToWav goes straight to
 * a file; the tests require both ways to give the same bytes. Loudness is compared in windows
 * placed on and between the notes. Refusals are tested with a soundfont path that does not exist,
 * which shows that the song is judged before the soundfont is needed.
 */
#include "audio/AudioFixtures.h"
#include "audio/SongRenderer.h"
#include "audio/SoundFont.h"
#include "audio/WaveImage.h"
#include "common/TestSupport.h"
#include "core/base/ByteReader.h"
#include "core/base/Error.h"

#include <gtest/gtest.h>

using namespace zev::audio;

// For the tests that really synthesize sound. Those on file layout and refusals leave it out and
// run on machines without a soundfont too.
#define REQUIRE_SOUNDFONT()                                                                                         \
    do {                                                                                                            \
        if (FindSoundFont().empty())                                                                                \
            GTEST_SKIP() << "no General MIDI soundfont installed (timgm6mb-soundfont); render test skipped";        \
    } while (0)

TEST(SongRenderer, RendersTheSongToItsEndWithEnergyWhereTheNotesAre)
{
    REQUIRE_SOUNDFONT();
    const RenderedSong song =
        RenderSong(zev::test::NoteSong({{0, 400}, {1500, 1900}}, 2000), "song.mid", FindSoundFont());
    EXPECT_NEAR(static_cast<double>(song.LengthMs()), 2000.0, 50.0);
    const double first = zev::test::Rms16(song.Frames, 44100, 50, 350);
    const double gap = zev::test::Rms16(song.Frames, 44100, 1000, 1400);
    const double second = zev::test::Rms16(song.Frames, 44100, 1550, 1850);
    EXPECT_GT(first, 200.0);
    EXPECT_GT(second, 200.0);
    EXPECT_LT(gap, first / 10);
}

// 960 ticks at 500 ms a quarter and 960 at 250 ms make 1500 ms. Ignoring the second tempo would
// give 2000, far outside the tolerance.
TEST(SongRenderer, FollowsTempoChanges)
{
    REQUIRE_SOUNDFONT();
    using zev::test::Tempo;
    const auto midi = zev::test::MakeMidi(
        480, {{Tempo(0, 500000), {0, {0x90, 60, 90}}, Tempo(960, 250000), {960, {0x80, 60, 0}}}});
    EXPECT_NEAR(static_cast<double>(RenderSong(midi, "t.mid", FindSoundFont()).LengthMs()), 1500.0, 50.0);
}

// The callback gets the frames done and the total, and returns whether to go on. The last call of
// a full run must report done equal to total.
TEST(SongRenderer, ReportsProgressToTheEndAndStopsWhenTheCallbackSaysSo)
{
    REQUIRE_SOUNDFONT();
    const auto midi = zev::test::NoteSong({{0, 1000}}, 1000);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    const RenderedSong whole = RenderSong(midi, "song.mid", FindSoundFont(), [&](std::uint64_t done, std::uint64_t total) {
        calls.emplace_back(done, total);
        return true;
    });
    EXPECT_FALSE(whole.Cancelled);
    // More than two calls are needed, as calls[1] is read further down.
    ASSERT_GT(calls.size(), 2u);
    EXPECT_EQ(calls.back().first, calls.back().second);
    EXPECT_EQ(calls.back().first, whole.Frames.size() / 2);
    // Pairs compare by their first member first, so sorted calls mean that progress does not go
    // back.
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));

    // The callback returns true on the first call, when `left` drops to 1, and false on the
    // second. The block reported in that second call is kept, so the stopped song must be as long
    // as the full run was at its second call.
    int left = 2;
    const RenderedSong stopped =
        RenderSong(midi, "song.mid", FindSoundFont(), [&](std::uint64_t, std::uint64_t) { return --left > 0; });
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_EQ(stopped.Frames.size() / 2, calls[1].first) << "nothing after the block that was refused";
}

// Six samples are three stereo frames of 4 bytes, so 12 data bytes follow a 44 byte header and the
// RIFF size is 48. A second is 44100 * 4 bytes. The sample values include both 16-bit limits and
// small negatives, to catch a lost sign or swapped bytes. The reader moves on with each call, so
// the checks have to stay in header order.
TEST(SongRenderer, WritesA16BitStereoWav)
{
    RenderedSong song;
    song.Frames = {1, -1, 300, -300, 32767, -32768};
    zev::test::TempDir dir;
    SaveRenderedWav(song, dir.File("out.wav"));
    const auto bytes = zev::test::ReadBytes(dir.File("out.wav"));
    ASSERT_EQ(bytes.size(), 44u + 12u);
    zev::ByteReader r(bytes);
    EXPECT_EQ(r.FixedString(4), "RIFF");
    EXPECT_EQ(r.U32(), 36u + 12u);
    EXPECT_EQ(r.FixedString(8), "WAVEfmt ");
    EXPECT_EQ(r.U32(), 16u);
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(r.U16(), 2u);
    EXPECT_EQ(r.U32(), 44100u);
    EXPECT_EQ(r.U32(), 44100u * 4);
    EXPECT_EQ(r.U16(), 4u);
    EXPECT_EQ(r.U16(), 16u);
    EXPECT_EQ(r.FixedString(4), "data");
    EXPECT_EQ(r.U32(), 12u);
    const WaveData back = ParseWaveImage(bytes, "out.wav");
    EXPECT_EQ(back.Rate, 44100);
    EXPECT_EQ(zev::test::AsInt16(back.Samples), song.Frames);
}

// Both songs must be refused before the soundfont path matters. In the second, 0x0FFFFFFF ticks at
// one tick a quarter and about 16.8 s a quarter are billions of seconds, which also tries the
// length arithmetic with very large numbers.
TEST(SongRenderer, ABrokenOrEndlessSongIsAnError)
{
    EXPECT_THROW(RenderSong(zev::test::AudioBytes{'M', 'T', 'h', 'd'}, "bad.mid", "/nonexistent.sf2"),
                 zev::FormatError);
    // One tick a quarter, the slowest tempo, the longest delta: about seven years.
    const auto endless = zev::test::MakeMidi(1, {{zev::test::Tempo(0, 0xFFFFFF), {0x0FFFFFFF, {0xB0, 7, 100}}}});
    try {
        RenderSong(endless, "endless.mid", "/nonexistent.sf2");
        // FAIL records the failure and returns; it does not throw by default, so the catch below
        // cannot hide it.
        FAIL() << "rendered an endless song";
    } catch (const zev::Error& e) {
        EXPECT_NE(std::string(e.what()).find("too long to render"), std::string::npos) << e.what();
    }
}

// Written block by block as it is made, the file holds what rendering whole and saving gives.
TEST(SongRenderer, RenderingStraightToTheFileGivesTheSameWav)
{
    REQUIRE_SOUNDFONT();
    zev::test::TempDir dir;
    const auto midi = zev::test::NoteSong({{0, 400}, {1500, 1900}}, 2000);
    const std::int64_t ms = RenderSongToWav(midi, "song.mid", FindSoundFont(), dir.File("out.wav"));
    const RenderedSong whole = RenderSong(midi, "song.mid", FindSoundFont());
    EXPECT_EQ(ms, whole.LengthMs());
    EXPECT_EQ(zev::test::ReadBytes(dir.File("out.wav")), BuildRenderedWav(whole));
    // Nothing but the finished WAV may be left in the directory, so a helper file made on the way
    // would fail the test.
    EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"out.wav"});
}

// A few bytes of MIDI that last hours (here one long delta at the slowest tempo: 5.9 hours) are
// refused before a synthesizer is made or a byte is written.
TEST(SongRenderer, ASongPastTheLengthLimitIsRefusedBeforeRendering)
{
    zev::test::TempDir dir;
    using zev::test::Tempo;
    // The limit is 3600 seconds. 121500 ticks at 96 a quarter are about 1266 quarters of 16.8 s,
    // some 21200 s, and are refused. 16384 ticks come to about 2860 s, pass the length check and
    // fail on the soundfont instead. Both must throw; the message tells which check did it.
    for (const auto& [delta, refused] : {std::pair{121500U, true}, std::pair{16384U, false}}) {
        const auto midi = zev::test::MakeMidi(96, {{Tempo(0, 0xFFFFFF), {delta, {0xB0, 7, 100}}}});
        try {
            RenderSongToWav(midi, "long.mid", "/nonexistent.sf2", dir.File("out.wav"));
            FAIL() << "rendered with no soundfont";
        } catch (const zev::Error& e) {
            // the short one gets as far as the soundfont
            EXPECT_EQ(std::string(e.what()).find("too long to render (at most 3600)") != std::string::npos, refused)
                << e.what();
        }
        // Holds for both cases: a failure at the soundfont must not leave an output file behind
        // either.
        EXPECT_TRUE(zev::test::ListDir(dir.Path()).empty());
    }
}

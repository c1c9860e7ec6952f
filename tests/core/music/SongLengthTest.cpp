// One length for a song wherever it is shown or limited: an HMP whose header says 18 s and whose
// events last 100 s is 100 s long as an archive entry, as a loaded song, as the MIDI it converts to
// and in the header of the HMP converted back.
#include "core/music/SongLength.h"

#include "core/hog/SongSource.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"
#include "core/music/Music.h"
#include "core/music/TestSongs.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zev {
namespace {

TEST(SongLength, WholeSecondsRoundedAndHeldWithinTheirRange)
{
    const struct {
        double Seconds;
        std::uint64_t Whole;
    } cases[] = {
        {0.0, 0},
        {2.49, 2},
        {2.5, 3},
        {-1.0, 0},
        {std::nan(""), 0},
        {4503599342.0, 4503599342}, // beyond 32 bits: not held at 4 294 967 295
        {1e30, std::numeric_limits<std::uint64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Seconds);
        MidiTiming t;
        t.LengthSeconds = c.Seconds;
        EXPECT_EQ(SongSeconds(t), c.Whole);
    }
}

TEST(SongLength, AnHmpIsAsLongAsItsEventsWhateverItsHeaderSays)
{
    const Bytes hmp = test::MakeHmp({{0, test::HmpNoteLasting(100)}}, 18);
    const HmpFile song = HmpFile::FromBytes(hmp, "long.hmp");
    ASSERT_EQ(song.PlayingTime(), 18);
    EXPECT_EQ(SongSeconds(song), 100u);

    // The archive's list (the Music Manager's and the HOG Manager's figure) and a song loaded for
    // music info or render.
    const auto entry = Music::FromEntryData("long.hmp", static_cast<std::uint32_t>(hmp.size()), 0, hmp, "long.hmp");
    EXPECT_EQ(entry->LengthSeconds, 100u);
    EXPECT_EQ(SongFromBytes(hmp, "long.hmp", "long.hmp").LengthSeconds, 100u);

    // Converted to MIDI and back: the same length, and the header written says it.
    const MidiFile midi = MidiFile::FromBytes(HmpToMidiBytes("", song), "long.mid");
    EXPECT_EQ(midi.SongLength, 100u);
    const HmpFile back = HmpFile::FromBytes(MidiToHmpBytes(midi, "long.mid"), "back.hmp");
    EXPECT_EQ(back.PlayingTime(), 100);
    EXPECT_EQ(SongSeconds(back), 100u);
}

// A MIDI song is timed by the tempo changes of every track, as it plays: a tempo set in the second
// track of a format 1 song counts too.
TEST(SongLength, AMidiSongCountsTheTempoChangesOfEveryTrack)
{
    // Division 96: 960 ticks are 10 quarter notes, 5 s at the default tempo, 10 s at 1 000 000.
    const Bytes track0 = {0x00, 0xFF, 0x2F, 0x00};
    const Bytes track1 = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90, 0x3C, 0x40,
                          0x87, 0x40, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    const MidiFile song = MidiFile::FromBytes(test::MakeMidi(1, 96, {track0, track1}), "tempo.mid");
    EXPECT_EQ(song.SongLength, 10u);
    EXPECT_EQ(SongSeconds(song), 10u);
}

// Events that cannot be walked: the song cannot be played, and its length is 0.
TEST(SongLength, ASongWhoseEventsCannotBeWalkedIsOfLengthZero)
{
    const Bytes track = {0x00, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}; // a data byte without a status
    EXPECT_EQ(MidiFile::FromBytes(test::MakeMidi(1, 96, {track}), "bad.mid").SongLength, 0u);
}

} // namespace
} // namespace zev

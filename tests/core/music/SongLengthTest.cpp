// One length for a song wherever it is shown or limited: an HMP whose header says 18 s and whose
// events last 100 s is 100 s long as an archive entry, as a loaded song, as the MIDI it converts to
// and in the header of the HMP converted back.
#include "core/music/SongLength.h"

#include "core/base/Error.h"
#include "core/hog/HogArchive.h"
#include "core/hog/SongSource.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"
#include "core/music/Music.h"
#include "core/music/TestSongs.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace zev {
namespace {

std::optional<MidiTiming> TimingOfConversion(const HmpFile& song)
{
    try {
        return ReadMidiTiming(HmpToMidiBytes({}, song), "converted.mid");
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::optional<MidiTiming> TimingWithoutConversion(const HmpFile& song)
{
    try {
        return HmpToMidiTiming(song);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

void ExpectSameTiming(const HmpFile& song)
{
    const auto converted = TimingOfConversion(song);
    const auto walked = TimingWithoutConversion(song);
    ASSERT_EQ(walked.has_value(), converted.has_value());
    if (!converted)
        return;
    EXPECT_EQ(walked->EndTick, converted->EndTick);
    EXPECT_EQ(walked->LengthSeconds, converted->LengthSeconds);
    EXPECT_EQ(walked->LengthMs, converted->LengthMs);
    EXPECT_EQ(walked->Tracks, converted->Tracks);
    EXPECT_EQ(walked->Division, converted->Division);
}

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

// An HMP song is timed without being converted: the figures (or the failure) must be those of the
// MIDI file it converts to, for each rule the conversion and the MIDI walk apply.
TEST(SongLength, AnHmpIsTimedAsTheMidiFileItConvertsTo)
{
    using test::Cat;
    using test::HmpDelta;
    const Bytes end = {0xFF, 0x2F, 0x00};
    const Bytes note = {0x90, 0x3C, 0x40};
    const Bytes longText = Cat({{0xFF, 0x01, 0x81, 0x00}, Bytes(128, 'a')});
    const struct {
        const char* Name;
        std::vector<test::HmpChunk> Chunks;
        bool Walks;
    } cases[] = {
        {"one note of 100 s", {{0, test::HmpNoteLasting(100)}}, true},
        {"no chunks", {}, true},
        {"a tempo in the second chunk",
         {{0, test::HmpNoteLasting(10)},
          {1, Cat({HmpDelta(240), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, HmpDelta(600), note, HmpDelta(120), end})}},
         true},
        {"a tempo of zero is not taken", {{0, Cat({HmpDelta(0), {0xFF, 0x51, 0x03, 0, 0, 0}, HmpDelta(360), end})}}, true},
        {"what follows the end of the track is not timed",
         {{0, Cat({HmpDelta(120), note, HmpDelta(0), end, HmpDelta(5000), {0xFF, 0x51, 0x03, 0, 0, 1}, HmpDelta(9000),
                   {0x80, 0x3C, 0x00}})}},
         true},
        {"but is still converted: an event cut short after the end",
         {{0, Cat({HmpDelta(10), end, HmpDelta(5), {0x90, 0x3C}})}},
         false},
        {"an unrecognised byte hands its delta on", {{0, Cat({HmpDelta(100), {0xF8}, HmpDelta(20), note})}}, true},
        {"an unrecognised byte last loses its delta", {{0, Cat({HmpDelta(50), note, HmpDelta(700), {0xF9}})}}, true},
        {"running status carries over from chunk to chunk",
         {{0, Cat({HmpDelta(0), note})}, {1, Cat({HmpDelta(360), {0x3E, 0x40}})}},
         true},
        {"a data byte before any status", {{0, Cat({HmpDelta(30), {0x3C, 0x40}, HmpDelta(30), note})}}, true},
        {"the longest delta a MIDI number holds", {{0, Cat({HmpDelta((1u << 28) - 1), note})}}, true},
        {"a delta too long for a MIDI number", {{0, Cat({HmpDelta(1u << 28), note})}}, false},
        {"a delta handed on grows too long", {{0, Cat({HmpDelta((1u << 28) - 8), {0xF8}, HmpDelta(8), note})}}, false},
        {"a delta too long, after the end", {{0, Cat({HmpDelta(10), end, HmpDelta(1u << 29), note})}}, true},
        {"system exclusive and a long text",
         {{0, Cat({HmpDelta(7), {0xF0, 0x03, 1, 2, 0xF7}, HmpDelta(9), longText, HmpDelta(11), end})}},
         true},
        {"a delta cut short", {{0, Cat({HmpDelta(5), note, {0x05}})}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const HmpFile song = HmpFile::FromBytes(test::MakeHmp(c.Chunks), "case.hmp");
        EXPECT_EQ(TimingWithoutConversion(song).has_value(), c.Walks);
        ExpectSameTiming(song);
    }
    EXPECT_EQ(SongSeconds(HmpFile::FromBytes(test::MakeHmp({{0, Cat({HmpDelta(1u << 28), note})}}), "x.hmp")), 0u);
}

TEST(SongLength, TheDemoSongsAreTimedAsTheirConversions)
{
    ZEV_REQUIRE_REALDATA();
    const std::string hog = test::RealDataFile("D2DEMO.HOG");
    const HogArchive archive = ReadHogArchive(hog);
    ASSERT_FALSE(archive.Songs.empty());
    for (const auto& song : archive.Songs) {
        SCOPED_TRACE(song->Name);
        if (!song->IsMidiEntry())
            ExpectSameTiming(song->LoadHmp(hog));
    }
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

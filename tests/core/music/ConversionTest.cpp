/*
 * Checks the conversion of songs between HMP and MIDI, the scaling of note velocities in HMP
 * songs, and the replacement of a music entry from a file of either kind. The tests build small
 * songs as raw bytes, convert them, parse the result again and compare event data, header fields
 * and lengths. Much of it turns on delta times: HMP stores a number with its low seven bits first
 * and the high bit set on the last byte, MIDI the other way round, and both conversions must keep
 * each remaining event at its time when others are dropped.
 */
#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using test::Bytes;
using test::Cat;
using test::MakeHmp;
using test::MakeMidi;

// A delta of zero and the end-of-track event. Zero is 0x80 in HMP, where the high bit closes a
// number, and 0x00 in MIDI, where a clear high bit does.
const Bytes HmpEnd = {0x80, 0xFF, 0x2F, 0x00};
const Bytes MidiEnd = {0x00, 0xFF, 0x2F, 0x00};

// A delta as MIDI bytes, high seven bits first: 1440 = 11 * 128 + 32 gives 0x8B 0x20.
Bytes MidiDelta(std::uint32_t d)
{
    Bytes b;
    WriteMidiNumber(d, b);
    return b;
}

// The data of MIDI track `index` of a file we wrote.
Bytes MidiTrack(const Bytes& file, std::size_t index)
{
    // Going through the parser leaves the bare event bytes, without the chunk header; at() throws
    // if the track does not exist.
    const MidiFile song = MidiFile::FromBytes(file);
    return song.Tracks.at(index).Data;
}

std::uint32_t U32At(const Bytes& b, std::size_t at) { return GetU32LE(b.data() + at); }

TEST(HmpToMidi, FirstTrackStartsWithTextAndTempo)
{
    const HmpFile song = HmpFile::FromBytes(MakeHmp({{0, HmpEnd}}));
    const Bytes plain = HmpToMidiBytes("", song);
    // An empty text event (4 bytes), a tempo of 1 000 000 microseconds per quarter note (7 bytes)
    // and the end of track. With the division of 0x78 = 120 checked below, one MIDI tick is 1/120
    // s, the same as an HMP tick, so deltas need no scaling in this direction.
    const Bytes expected = {0x00, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(MidiTrack(plain, 0), expected);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 14),
              (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x00, 0x78}));
    const Bytes zev = HmpToMidiBytes("ZEV 1.02", song);
    // The 11 bytes of empty text and tempo grow by the 8 characters of the name to 19; the end of
    // track adds 4.
    EXPECT_EQ(MidiTrack(zev, 0).size(), 19u + 4u);
}

TEST(HmpToMidi, DeltasAndEventsCarryOver)
{
    // 300 as an HMP number, a Note On, a system-exclusive event and a running-status data pair.
    const Bytes chunk0 = Cat({{0x2C, 0x82, 0x90, 0x3C, 0x40}, {0x80, 0xF0, 0x03, 0x41, 0x42, 0x43}, {0x81, 0x3C, 0x00}, HmpEnd});
    const Bytes chunk1 = Cat({{0x80, 0xC2, 0x05}, HmpEnd});
    const Bytes chunk2 = HmpEnd;
    const HmpFile song = HmpFile::FromBytes(MakeHmp({{0, chunk0}, {2, chunk1}, {0, chunk2}}));
    const Bytes midi = HmpToMidiBytes("", song);
    const MidiFile back = MidiFile::FromBytes(midi);
    ASSERT_EQ(back.Tracks.size(), 3u);
    // Only the first track opens with the 11 bytes of text and tempo; the other two start directly
    // with their own events.
    const Bytes t0(back.Tracks[0].Data.begin() + 11, back.Tracks[0].Data.end());
    // 300 = 2 * 128 + 44 turns from 0x2C 0x82 into 0x82 0x2C. The bare pair 3C 00 still belongs to
    // the Note On before the system-exclusive event, and its status 0x90 is written out.
    EXPECT_EQ(t0, Cat({{0x82, 0x2C, 0x90, 0x3C, 0x40}, {0x00, 0xF0, 0x03, 0x41, 0x42, 0x43}, {0x01, 0x90, 0x3C, 0x00}, MidiEnd}));
    EXPECT_EQ(back.Tracks[1].Data, Cat({{0x00, 0xC2, 0x05}, MidiEnd}));
    EXPECT_EQ(back.Tracks[2].Data, MidiEnd);
}

TEST(HmpToMidi, UnrecognisedBytesAreReportedAndSkippedWithTheirDelta)
{
    // 0xF8 comes after a delta of 5 and the note after a further 3. The note must come out with 5
    // + 3 = 8, or it would sound too early.
    const Bytes chunk = Cat({{0x85, 0xF8, 0x83, 0x90, 0x3C, 0x40}, HmpEnd});
    RecordingMessages rec;
    // Declared after rec, so it is destroyed first, while the recorder still exists.
    ScopedMessages guard(rec);
    const Bytes midi = HmpToMidiBytes("", HmpFile::FromBytes(MakeHmp({{0, chunk}})));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Unrecognized MIDI event!"});
    const Bytes t0 = MidiTrack(midi, 0);
    EXPECT_EQ(Bytes(t0.begin() + 11, t0.end()), Cat({{0x08, 0x90, 0x3C, 0x40}, MidiEnd}));
}

TEST(HmpToMidi, LongEventsAndLongTracksCarryOverWhole)
{
    // A text of 200 bytes has its length as a two-byte number; 20 000 notes pass any fixed buffer.
    Bytes text = {0x80, 0xFF, 0x01, 0x81, 0x48};
    // The length 0x81 0x48 is 1 * 128 + 72 = 200, high bits first even inside HMP: only deltas use
    // the reversed order. That is why these bytes reach the MIDI track unchanged below.
    text.insert(text.end(), 200, 't');
    Bytes notes;
    for (int i = 0; i < 20000; ++i)
        notes.insert(notes.end(), {0x81, 0x90, 0x3C, 0x40});
    const HmpFile song = HmpFile::FromBytes(MakeHmp({{0, Cat({text, notes, HmpEnd})}}));
    EXPECT_EQ(AdjustHmpVolume(song, 100).ToBytes(), song.ToBytes());
    const MidiFile midi = MidiFile::FromBytes(HmpToMidiBytes("", song));
    const Bytes& t0 = midi.Tracks[0].Data;
    // Text and tempo in front, then 1 + 2 + 2 + 200 = 205 bytes of text event, four bytes for each
    // note and the end of track.
    ASSERT_EQ(t0.size(), 11u + 205u + 20000u * 4u + 4u);
    EXPECT_EQ(Bytes(t0.begin() + 11, t0.begin() + 16), (Bytes{0x00, 0xFF, 0x01, 0x81, 0x48}));
    EXPECT_EQ(midi.SongLength, 167u); // 20 000 ticks of 1/120 s, rounded
    const HmpFile back = HmpFile::FromBytes(MidiToHmpBytes(midi));
    EXPECT_EQ(back.Tracks[0].Data.size(), 20000u * 4u + 4u); // the text is dropped, the notes stay
}

TEST(HmpVolume, VelocitiesOfNotesAreScaled)
{
    struct Case {
        int Percent;
        std::uint8_t Status, Velocity, Expected;
    };
    // 150% of 100 is held at 127, and 1% of 50 is cut down to 0, not rounded up. Note Off (0x83)
    // is scaled like Note On, while controllers (0xB0) and pitch bends (0xE0) keep their values.
    const Case cases[] = {{150, 0x90, 100, 127}, {50, 0x90, 100, 50}, {1, 0x90, 50, 0}, {200, 0x83, 40, 80},
                          {300, 0xB0, 100, 100}, {10, 0xE0, 100, 100}, {100, 0x9F, 127, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Percent << "% of " << int(c.Velocity));
        const HmpFile song = HmpFile::FromBytes(MakeHmp({{0, Cat({{0x80, c.Status, 0x3C, c.Velocity}, HmpEnd})}}));
        const HmpFile loud = AdjustHmpVolume(song, c.Percent);
        // Byte 3 is the velocity: a one-byte delta, the status and the note number come before it.
        EXPECT_EQ(loud.Tracks[0].Data[3], c.Expected);
        EXPECT_EQ(loud.TotalLength, song.TotalLength);
        EXPECT_EQ(loud.Header, song.Header);
    }
}

TEST(HmpVolume, MetaSysexAndShortDeltasComeOutUnchanged)
{
    // No note is present, so 50% must change nothing. The program change has a single data byte;
    // taking two would swallow the delta that follows.
    const Bytes chunk = Cat({{0x2C, 0x82, 0xFF, 0x01, 0x02, 'h', 'i'}, {0x80, 0xF0, 0x02, 0x01, 0x02}, {0x80, 0xC0, 0x07}, HmpEnd});
    const HmpFile song = HmpFile::FromBytes(MakeHmp({{0, chunk}}));
    const HmpFile out = AdjustHmpVolume(song, 50);
    EXPECT_EQ(out.ToBytes(), song.ToBytes());
}

TEST(HmpVolume, RunningStatusGrowsTheChunkAndTheLengths)
{
    const Bytes chunk = Cat({{0x80, 0x90, 0x3C, 0x40}, {0x80, 0x3E, 0x40}, HmpEnd});
    const HmpFile song = HmpFile::FromBytes(MakeHmp({{0, chunk}}));
    RecordingMessages rec;
    ScopedMessages guard(rec);
    // Even at 100% the song is rewritten with each status in full, so the second note gains one
    // byte.
    const HmpFile out = AdjustHmpVolume(song, 100);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Running status in HMP file! (strange...?)"});
    EXPECT_EQ(out.Tracks[0].Length, song.Tracks[0].Length + 1);
    EXPECT_EQ(out.TotalLength, song.TotalLength + 1);
    // The length in the header, the length in the object and the bytes written have to grow
    // together, or the file could not be read back correctly.
    EXPECT_EQ(static_cast<std::uint32_t>(out.HeaderFileLength()), out.TotalLength);
    const Bytes bytes = out.ToBytes();
    EXPECT_EQ(bytes.size(), out.TotalLength);
    EXPECT_EQ(HmpFile::FromBytes(bytes).Tracks[0].Data, Cat({{0x80, 0x90, 0x3C, 0x40}, {0x80, 0x90, 0x3E, 0x40}, HmpEnd}));
}

// The three-second song: division 480, 500 000 microseconds per quarter note, a note at 1440, end at 2880.
Bytes ThreeSeconds()
{
    // Tempo and track name only, so nothing of this track but its end reaches the HMP file.
    const Bytes track0 = Cat({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, {0x00, 0xFF, 0x03, 0x01, 'x'}, MidiEnd});
    const Bytes track1 = Cat({MidiDelta(1440), {0x99, 0x24, 0x64}, MidiDelta(1440), {0x89, 0x24, 0x00}, MidiEnd});
    return MakeMidi(1, 480, {track0, track1});
}

TEST(MidiToHmp, ThreeSecondSong)
{
    const MidiFile song = MidiFile::FromBytes(ThreeSeconds());
    const MidiToHmpTiming timing = ComputeMidiToHmpTiming(song);
    EXPECT_EQ(timing.MapTime, 6000);
    // 2880 ticks are 6 quarter notes of half a second, so 3 s, and 3 * 120 = 360 HMP ticks.
    EXPECT_EQ(timing.HmpLength, 360);
    const Bytes hmp = MidiToHmpBytes(song);
    EXPECT_EQ(U32At(hmp, 60), 3u);
    EXPECT_EQ(U32At(hmp, 48), 2u);
    EXPECT_EQ(U32At(hmp, 52), 120u);
    EXPECT_EQ(U32At(hmp, 56), 120u);
    // Sixteen numbers start at offset 64; only the slot of channel 9, which the song's one note
    // uses, is filled.
    for (std::size_t c = 0; c < 16; ++c)
        EXPECT_EQ(U32At(hmp, 64 + 4 * c), c == 9 ? 9u : 0u) << c;
    // The length stored at offset 32 leaves out the 400 zero bytes at the end of the file.
    EXPECT_EQ(hmp.size(), U32At(hmp, 32) + 400u);
    EXPECT_TRUE(std::all_of(hmp.end() - 400, hmp.end(), [](std::uint8_t b) { return b == 0; }));
    const HmpFile back = HmpFile::FromBytes(hmp);
    ASSERT_EQ(back.Tracks.size(), 2u);
    // A first track of meta events only: just the end of track, channel 0.
    EXPECT_EQ(back.Tracks[0].Data, HmpEnd);
    EXPECT_EQ(back.Tracks[0].Channel, 0);
    EXPECT_EQ(back.Tracks[1].Channel, 9);
    Bytes note180;
    // Tick 1440 is half of 2880, hence 180 of 360. As an HMP number, 180 = 1 * 128 + 52 is 0x34
    // 0x81.
    WriteHmpNumber(180, note180);
    EXPECT_EQ(back.Tracks[1].Data, Cat({note180, {0x99, 0x24, 0x64}, note180, {0x89, 0x24, 0x00}, HmpEnd}));
    EXPECT_EQ(back.TotalLength, U32At(hmp, 32));
}

TEST(MidiToHmp, DroppedEventsKeepTheTimeOfWhatFollows)
{
    // A lyric 100 ticks before a note; a running-status note does not set the channel.
    const Bytes track0 = Cat({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, MidiDelta(380), {0xFF, 0x05, 0x01, 'a'},
                              MidiDelta(100), {0xB3, 0x07, 0x64}, {0x00, 0x3C, 0x40}, MidiDelta(480), {0x93, 0x3C, 0x40},
                              MidiEnd});
    const Bytes hmp = MidiToHmpBytes(MidiFile::FromBytes(MakeMidi(1, 480, {track0})));
    const HmpFile back = HmpFile::FromBytes(hmp);
    // One second in all (960 ticks at 120 per minute): the note at tick 480 lands at 60/120 s.
    Bytes d60;
    WriteHmpNumber(60, d60);
    // The lyric's 380 ticks are added to the 100 after it, so the controller lands at 480, which
    // is 60 HMP ticks. The bare pair 3C 40 takes over status 0xB3 and comes out with it written.
    const Bytes expected = Cat({d60, {0xB3, 0x07, 0x64}, {0x80, 0xB3, 0x3C, 0x40}, d60, {0x93, 0x3C, 0x40}, HmpEnd});
    EXPECT_EQ(back.Tracks[0].Data, expected);
    EXPECT_EQ(back.Tracks[0].Channel, 3);
}

TEST(MidiToHmp, AnEventAtTheTickOfADroppedEventKeepsItsTime)
{
    // A lyric or system-exclusive event at tick 480 with a note right after it (delta 0): the note
    // still sounds at 480 of 960 ticks, 60/120 s into the one-second song.
    const Bytes dropped[] = {{0xFF, 0x05, 0x01, 'a'}, {0xF0, 0x02, 0x7E, 0xF7}};
    Bytes d60;
    WriteHmpNumber(60, d60);
    for (const Bytes& event : dropped) {
        const Bytes track0 = Cat({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, MidiDelta(480), event,
                                  {0x00, 0x90, 0x3C, 0x40}, MidiDelta(480), {0x80, 0x3C, 0x00}, MidiEnd});
        const HmpFile back = HmpFile::FromBytes(MidiToHmpBytes(MidiFile::FromBytes(MakeMidi(1, 480, {track0}))));
        // The dropped event's delta passes to the note, whose own is zero; if it were lost, the
        // note would start at 0.
        EXPECT_EQ(back.Tracks[0].Data, Cat({d60, {0x90, 0x3C, 0x40}, d60, {0x80, 0x3C, 0x00}, HmpEnd}))
            << "dropped event " << int(event[0]);
    }
}

TEST(MidiToHmp, SongOfMapTimeZeroGetsZeroDeltas)
{
    // Both events sit at tick 0, so the song has no length to scale deltas by; they must come out
    // as zero (0x80).
    const Bytes track0 = Cat({{0x00, 0x90, 0x3C, 0x40}, {0x00, 0x80, 0x3C, 0x00}, MidiEnd});
    const HmpFile back = HmpFile::FromBytes(MidiToHmpBytes(MidiFile::FromBytes(MakeMidi(1, 96, {track0}))));
    EXPECT_EQ(back.Tracks[0].Data, Cat({{0x80, 0x90, 0x3C, 0x40}, {0x80, 0x80, 0x3C, 0x00}, HmpEnd}));
    EXPECT_EQ(back.PlayingTime(), 0);
}

TEST(MidiToHmp, UnusableDivisionsAreRefused)
{
    // A set high bit in the division marks the SMPTE form, which counts ticks per frame instead of
    // per quarter note.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "x.mid: a MIDI division of 0 ticks per quarter note cannot be converted to HMP"},
        {0xE728, "x.mid: a MIDI division in SMPTE form cannot be converted to HMP"},
    };
    for (const auto& [division, message] : cases) {
        const MidiFile song = MidiFile::FromBytes(MakeMidi(1, division, {MidiEnd}));
        // Such a file still loads, with a length of 0; it is the conversion that refuses it.
        EXPECT_EQ(song.SongLength, 0u);
        try {
            MidiToHmpBytes(song, "x.mid");
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(MidiToHmp, SixtyFiveTracksWriteSixtyFourChunksAndThatCount)
{
    std::vector<Bytes> tracks(65, MidiEnd);
    const Bytes hmp = MidiToHmpBytes(MidiFile::FromBytes(MakeMidi(1, 96, tracks)));
    EXPECT_EQ(U32At(hmp, 48), 64u);
    EXPECT_EQ(HmpFile::FromBytes(hmp).Tracks.size(), 64u);
    // 776 bytes before the chunks, 64 chunks of 16 bytes, 4 of them the end of track, and the 400
    // zeros. The 65th track is left out without an error.
    EXPECT_EQ(hmp.size(), 776u + 64u * 16u + 400u);
}

TEST(ReplaceMusic, FourCasesOfEntryAndFile)
{
    test::TempDir dir;
    const std::string mid = dir.File("new.mid");
    const std::string hmp = dir.File("new.hmp");
    test::WriteBytes(mid, ThreeSeconds());
    // The second delta, 0x2C 0x82, is 300 ticks or 2.5 s, which rounds to 3; the header is given 7
    // to tell the two apart.
    const Bytes hmpFile = MakeHmp({{0, Cat({{0x80, 0x90, 0x3C, 0x40}, {0x2C, 0x82, 0x80, 0x3C, 0x00}, HmpEnd})}}, 7);
    test::WriteBytes(hmp, hmpFile);

    Music a("game01.hmp");
    a.DataOffset = 1234;
    ReplaceMusicFromFile(a, hmp, false);
    ASSERT_TRUE(a.ReplacementHmp);
    EXPECT_EQ(a.ReplacementHmp->ToBytes(), hmpFile); // the file's own header, playing time included
    // The song's events last 300/120 s, whatever its header says (7): the same figure whichever kind
    // of entry the file goes into.
    EXPECT_EQ(a.LengthSeconds, 3u);
    EXPECT_EQ(a.Size, hmpFile.size());
    // The old offset of 1234 must be cleared once a replacement is set.
    EXPECT_EQ(a.DataOffset, 0u);

    // The entry's extension decides which form is stored: .hmq takes HMP like .hmp, so the MIDI
    // file is converted.
    Music b("game02.hmq");
    ReplaceMusicFromFile(b, mid, true);
    ASSERT_TRUE(b.ReplacementHmp);
    EXPECT_EQ(b.LengthSeconds, 3u);
    EXPECT_EQ(b.Size, b.ReplacementHmp->TotalLength);
    EXPECT_FALSE(b.ReplacementMidi);

    Music c("title.mid");
    ReplaceMusicFromFile(c, mid, true);
    ASSERT_TRUE(c.ReplacementMidi);
    EXPECT_EQ(c.ReplacementMidi->ToBytes(), ThreeSeconds());
    EXPECT_EQ(c.LengthSeconds, 3u);
    EXPECT_EQ(c.Size, ThreeSeconds().size());

    // The extension is matched without regard to case, so the HMP file is converted to MIDI here.
    Music d("title.MID");
    ReplaceMusicFromFile(d, hmp, false);
    ASSERT_TRUE(d.ReplacementMidi);
    EXPECT_EQ(d.ReplacementMidi->Division, 120);
    EXPECT_EQ(d.LengthSeconds, 3u); // 300/120 s, rounded
    EXPECT_EQ(d.Size, d.ReplacementMidi->TotalLength);

    // A file that fails to load leaves the entry's replacement where it was.
    test::WriteBytes(dir.File("bad.hmp"), Bytes(800, 0));
    // Loading has to succeed before the entry is changed; a still holds the song from the first
    // case.
    EXPECT_THROW(ReplaceMusicFromFile(a, dir.File("bad.hmp"), false), FormatError);
    ASSERT_TRUE(a.ReplacementHmp);
    EXPECT_EQ(a.LengthSeconds, 3u);
}

} // namespace
} // namespace zev

/*
 * Checks that MIDI and HMP songs are read, timed, written back, recognised and refused as they
 * should be. Small helpers build single events with MIDI-coded deltas, Cat joins them into a
 * track, and MakeMidi or MakeHmp wraps the tracks into a whole file for FromBytes. Damage that
 * stops the reading arrives as a FormatError whose full text is compared, while milder complaints
 * go to a RecordingMessages installed by a ScopedMessages guard, declared after the recorder so
 * that it is gone first. The last test runs stored inputs through reading and conversion.
 */
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/music/HmpFile.h"
#include "core/music/MidFile.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"
#include "core/music/Music.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using test::Bytes;
using test::Cat;
using test::MakeHmp;
using test::MakeMidi;

const Bytes EndOfTrack = {0x00, 0xFF, 0x2F, 0x00};
// A Set Tempo event holds the microseconds per quarter note in three bytes, high byte first, so
// 500000 becomes 07 A1 20. Bits above the 24th are dropped, which keeps usable values below 1 <<
// 24.
Bytes Tempo(std::uint32_t delta, std::uint32_t tempo)
{
    Bytes b;
    WriteMidiNumber(delta, b);
    b.insert(b.end(), {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(tempo >> 16), static_cast<std::uint8_t>(tempo >> 8),
                       static_cast<std::uint8_t>(tempo)});
    return b;
}
// The status is written every time, so an event made here does not depend on running status. A
// delta above 127 takes more than one byte: 1440 is 11 * 128 + 32, so 8B 20.
Bytes Note(std::uint32_t delta, std::uint8_t status, std::uint8_t key, std::uint8_t velocity)
{
    Bytes b;
    WriteMidiNumber(delta, b);
    b.insert(b.end(), {status, key, velocity});
    return b;
}
Bytes End(std::uint32_t delta)
{
    Bytes b;
    WriteMidiNumber(delta, b);
    b.insert(b.end(), {0xFF, 0x2F, 0x00});
    return b;
}

TEST(MidFile, ThreeSecondSongHasMapTime6000)
{
    // Division 480, 500 000 microseconds per quarter note at tick 0, last event at tick 2880.
    const Bytes track0 = Cat({Tempo(0, 500000), Note(1440, 0x90, 60, 100), Note(1440, 0x80, 60, 0), End(0)});
    const MidiFile song = MidiFile::FromBytes(MakeMidi(1, 480, {track0}));
    ASSERT_EQ(song.TempoCount(), 1u);
    EXPECT_EQ(song.TempoMap[0].BPM, 120u);
    // Six quarter notes of half a second are 3 s, and the map time is 2880 * 250 / 120 = 6000.
    EXPECT_EQ(song.ComputeMapTime(), 6000);
    EXPECT_EQ(song.MapTimeOfTick(1440), 3000);
    EXPECT_EQ(song.SongLength, 3u);
    EXPECT_EQ(song.TotalLength, 14u + 8u + track0.size());
}

TEST(MidFile, TempoMapRules)
{
    struct Case {
        const char* What;
        std::vector<Bytes> Tracks;
        std::vector<std::uint32_t> Bpms;
        std::uint32_t Tick;      // a tick to look up
        // The expected figures come to ticks * 250 / BPM, summed over the stretches between tempo
        // changes; the division of 120 given to the files does not enter. With two tempos, tick
        // 960 is 480 * 250 / 120 + 480 * 250 / 60 = 1000 + 2000 = 3000.
        std::int64_t MapTime;    // its map time
    };
    Bytes many;
    for (int i = 0; i < 1005; ++i)
        many = Cat({many, Tempo(1, 600000)});
    const Case cases[] = {
        {"no Set Tempo: the MIDI default of 500 000", {Cat({Note(480, 0x90, 1, 1), EndOfTrack})}, {120}, 480, 1000},
        {"faster than 255 per minute keeps its value", {Cat({Tempo(0, 100000), EndOfTrack})}, {600}, 600, 250},
        {"tempo in track 1 is not in the map",
         {Cat({Tempo(0, 1000000), EndOfTrack}), Cat({Tempo(0, 250000), EndOfTrack})},
         {60},
         60,
         250},
        {"a late tempo times the notes before it", {Cat({Note(480, 0x90, 1, 1), Tempo(480, 1000000), EndOfTrack})},
         {60},
         480,
         2000},
        {"two tempos", {Cat({Tempo(0, 500000), Tempo(480, 1000000), EndOfTrack})}, {120, 60}, 960, 3000},
        {"a tempo of 0 is ignored", {Cat({Tempo(0, 0), EndOfTrack})}, {120}, 120, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const MidiFile song = MidiFile::FromBytes(MakeMidi(1, 120, c.Tracks));
        ASSERT_EQ(song.TempoCount(), c.Bpms.size());
        for (std::size_t i = 0; i < c.Bpms.size(); ++i)
            EXPECT_EQ(song.TempoMap[i].BPM, c.Bpms[i]);
        EXPECT_EQ(song.MapTimeOfTick(c.Tick), c.MapTime);
    }
    // The tempos sit one tick apart at ticks 1 to 1005, so a last record at tick 1000 shows that
    // the earliest ones are kept and those past the limit are dropped.
    const MidiFile capped = MidiFile::FromBytes(MakeMidi(1, 120, {Cat({many, Note(0, 0x90, 1, 1), EndOfTrack})}));
    EXPECT_EQ(capped.TempoCount(), MaxTempoRecords);
    EXPECT_EQ(capped.TempoMap.back().Tick, 1000u);
}

TEST(MidFile, SixtyFiveTracksKeepTheFirst64AndWriteThatCount)
{
    std::vector<Bytes> tracks(65, EndOfTrack);
    const MidiFile song = MidiFile::FromBytes(MakeMidi(1, 96, tracks));
    // The count read from the header stays 65 although 64 tracks are kept; writing uses the number
    // kept.
    EXPECT_EQ(song.TrackCount, 65);
    EXPECT_EQ(song.Tracks.size(), 64u);
    const Bytes out = song.ToBytes();
    EXPECT_EQ((out[10] << 8) | out[11], 64);
    // Each track is an 8-byte chunk header and 4 bytes of events, so 12 bytes.
    EXPECT_EQ(out.size(), 14u + 64u * 12u);
}

TEST(MidFile, WritesWhatItReadWithHeaderLength6)
{
    Bytes file = MakeMidi(1, 96, {Cat({Tempo(0, 400000), Note(10, 0x90, 60, 64), Note(10, 0x80, 60, 0), End(5)})});
    EXPECT_EQ(MidiFile::FromBytes(file).ToBytes(), file);
    file[7] = 8; // a header length other than 6 is ignored on reading and normalised on writing
    Bytes normal = file;
    normal[7] = 6;
    EXPECT_EQ(MidiFile::FromBytes(file).ToBytes(), normal);
}

TEST(MidFile, ABadChunkIdIsReportedAndReadAnyway)
{
    Bytes file = MakeMidi(1, 96, {EndOfTrack, EndOfTrack});
    // The first track takes 12 bytes after the 14-byte header, so byte 26 is the first letter of
    // the second track's id.
    file[14 + 12] = 'X';
    RecordingMessages rec;
    ScopedMessages guard(rec);
    const MidiFile song = MidiFile::FromBytes(file);
    EXPECT_EQ(song.Tracks.size(), 2u);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error in chunk signature!, i = 1"});
}

TEST(HmpFile, ReadsChunksAndWritesThemBack)
{
    const Bytes file = MakeHmp({{9, {0x80, 0x99, 0x24, 0x7F, 0x8A, 0xFF, 0x2F, 0x00}}, {0, {0x80, 0xFF, 0x2F, 0x00}}});
    const HmpFile song = HmpFile::FromBytes(file);
    ASSERT_EQ(song.Tracks.size(), 2u);
    EXPECT_EQ(song.Tracks[0].Channel, 9);
    EXPECT_EQ(song.Tracks[0].Length, 20u);
    EXPECT_EQ(song.TotalLength, file.size());
    // The figure is the one in the header; the events themselves end after 10 ticks.
    EXPECT_EQ(song.PlayingTime(), 3);
    EXPECT_EQ(song.ToBytes(), file);
}

struct Malformed {
    const char* What;
    Bytes Data;
    bool Midi;
    std::string Message;
};

TEST(SongFiles, MalformedSongsGiveClearMessages)
{
    Bytes hmpPastEnd = MakeHmp({{0, {0x80, 0xFF, 0x2F, 0x00}}});
    // The chunk states 12 + 4 = 16 bytes, and after the two removals 14 are left.
    hmpPastEnd.pop_back();
    hmpPastEnd.pop_back();
    Bytes hmpShortChunk = MakeHmp({{0, {}}});
    // The chunk begins right after the 776-byte header and has its length at byte 4; a length of 4
    // is less than the 12 bytes of the chunk's own header.
    hmpShortChunk[776 + 4] = 4;
    Bytes midiPastEnd = MakeMidi(1, 96, {EndOfTrack});
    midiPastEnd.pop_back();
    Bytes badId = MakeMidi(1, 96, {});
    badId[0] = 'X';
    // Offsets in the chunk messages count from the start of the file, those in the event messages
    // from the start of the track data. A cut event is reported where it begins, at 1 after a
    // one-byte delta, but a cut number where the data ends, at 5 in a track of five bytes.
    const Malformed cases[] = {
        {"HMP shorter than its header", Bytes(100, 0), false,
         "s: HMP song is shorter than its 776-byte header (100 bytes) (offset 0)"},
        {"HMP chunk past the end", hmpPastEnd, false,
         "s: track chunk 0 length 16 runs past the end of the file (offset 776)"},
        {"HMP chunk shorter than its header", hmpShortChunk, false,
         "s: track chunk 0 length 4 is shorter than its 12-byte header (offset 776)"},
        {"MIDI with a bad header id", badId, true, "s: MIDI file does not begin with \"MThd\" (offset 0)"},
        {"MIDI track length past the end", midiPastEnd, true,
         "s: track 0 length 4 runs past the end of the file (offset 14)"},
        {"MIDI event cut in the middle", MakeMidi(1, 96, {{0x00, 0x90, 0x3C}}), true,
         "s: track 0: event cut short at the end of the track data (offset 1)"},
        {"MIDI delta without event", MakeMidi(1, 96, {{0x00, 0xFF, 0x2F, 0x00, 0x81}}), true,
         "s: track 0: variable-length number cut short at the end of the track data (offset 5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            if (c.Midi)
                MidiFile::FromBytes(c.Data, "s");
            else
                HmpFile::FromBytes(c.Data, "s");
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

TEST(SongFiles, FileTestsAnswerAndReport)
{
    test::TempDir dir;
    struct Case {
        const char* Name;
        Bytes Data;
        bool IsMidi, IsHmp;
        std::vector<std::string> Messages; // with the flags on; "@" stands for the path
    };
    Bytes format0 = MakeMidi(0, 96, {});
    Bytes hmp = MakeHmp({{0, {0x80, 0xFF, 0x2F, 0x00}}});
    Bytes hmpLong = hmp;
    hmpLong[32] = 0xFF; // claims more than the file holds
    const Case cases[] = {
        {"f1.mid", MakeMidi(1, 96, {}), true, false, {"@ is not a HMP sound file"}},
        {"f0.mid", format0, true, false, {"@ is not a HMP sound file"}},
        {"f2.mid", MakeMidi(2, 96, {}), false, false,
         {"Only format 0 and 1 MIDI files supported", "@ is not a HMP sound file"}},
        {"short.mid", Bytes{'M', 'T', 'h', 'd'}, false, false,
         {"@ is not a MIDI sound file", "@ is not a HMP sound file"}},
        {"song.hmp", hmp, false, true, {"@ is not a MIDI sound file"}},
        {"long.hmp", hmpLong, false, false, {"@ is not a MIDI sound file", "@ is not a HMP sound file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.File(c.Name);
        test::WriteBytes(path, c.Data);
        RecordingMessages rec;
        ScopedMessages guard(rec);
        // The MIDI test runs first, so its messages come before those of the HMP test in each
        // expected list.
        EXPECT_EQ(IsMidiFile(path, RefusalMessage::Shown), c.IsMidi);
        EXPECT_EQ(IsHmpFile(path, RefusalMessage::Shown), c.IsHmp);
        std::vector<std::string> expected;
        // Taken by value, since the path, known only now, replaces the leading "@".
        for (auto m : c.Messages) {
            if (m[0] == '@')
                m = path + m.substr(1);
            expected.push_back(m);
        }
        auto texts = rec.Texts();
        ASSERT_EQ(texts.size(), expected.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], expected[i]);
        rec.Clear();
        IsMidiFile(path, RefusalMessage::Quiet);
        IsHmpFile(path, RefusalMessage::Quiet);
        // Quiet holds back the plain refusals but not the message about an unsupported format, so
        // the format 2 file still leaves one.
        const bool wrongFormat = std::string(c.Name) == "f2.mid";
        EXPECT_EQ(rec.Texts().size(), wrongFormat ? 1u : 0u);
    }
    EXPECT_FALSE(IsMidiFile(dir.File("missing.mid"), RefusalMessage::Quiet));
}

TEST(SongFiles, EntryKindsByExtensionInAnyCase)
{
    // 2 is a MIDI name, 1 another song name and 0 no song. The last case has no dot and still
    // counts as MIDI.
    const std::pair<const char*, int> cases[] = {{"a.mid", 2}, {"A.MID", 2}, {"a.Mid", 2}, {"b.hmp", 1},
                                                 {"b.HMQ", 1}, {"b.hmq", 1}, {"c.txt", 0}, {"mid", 2}};
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsSongEntryName(name), kind != 0);
        EXPECT_EQ(IsMidiName(name), kind == 2);
    }
}

} // namespace
} // namespace zev

namespace zev {
namespace {

// Inputs the fuzzers found, kept in tests/fixtures/music: each reads and converts, or is refused.
TEST(SongFiles, FuzzFindingsStayFixed)
{
    const std::string dir = std::string(ZEV_FIXTURES_DIR) + "/music";
    for (const auto& name : test::ListDir(dir)) {
        SCOPED_TRACE(name);
        const Bytes data = test::ReadBytes(dir + "/" + name);
        RecordingMessages rec;
        ScopedMessages guard(rec);
        // Either outcome passes: a finished conversion or an Error. A crash or an exception of
        // another type does not.
        try {
            // Data that begins with M goes to the MIDI reader, and the rest, anything under four
            // bytes included, to the HMP reader.
            if (data.size() >= 4 && data[0] == 'M') {
                const MidiFile song = MidiFile::FromBytes(data, name);
                if (name == "huge-song-length.mid") {
                    EXPECT_EQ(song.SongLength, 0u); // its events cannot be walked: it cannot be played either
                }
                (void)MidiToHmpBytes(song, name);
            } else {
                const HmpFile song = HmpFile::FromBytes(data, name);
                (void)HmpToMidiBytes("", AdjustHmpVolume(song, 150));
            }
        } catch (const Error&) {
        }
    }
}

} // namespace
} // namespace zev

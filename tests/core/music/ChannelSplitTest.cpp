#include "core/base/ByteReader.h"
#include "core/music/HmpFile.h"
#include "core/music/MidiChannelSplit.h"
#include "core/music/MidiEvents.h"
#include "core/music/MidiToHmp.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace zev {
namespace {

using test::Bytes;
using test::MakeMidi;

// Every event of the tracks at its absolute tick, with its status written out: (tick, bytes) per
// channel (16 for meta and system-exclusive events), in the order met.
std::map<int, std::vector<std::pair<std::uint64_t, Bytes>>> EventsOf(const MidiFile& song)
{
    std::map<int, std::vector<std::pair<std::uint64_t, Bytes>>> out;
    for (const auto& t : song.Tracks) {
        ByteReader r(t.Data, "track");
        std::uint8_t running = 0;
        std::uint64_t tick = 0;
        while (r.Remaining() > 0) {
            tick += ReadMidiNumber(r);
            const TrackEvent e = ReadTrackEvent(r, running);
            if (e.IsEndOfTrack()) {
                out[17].push_back({tick, {}}); // where each track ends
                break;
            }
            Bytes bytes(t.Data.begin() + static_cast<std::ptrdiff_t>(e.Start),
                        t.Data.begin() + static_cast<std::ptrdiff_t>(e.Start + e.Size));
            if (e.Kind == EventKind::Channel && !e.OwnStatus)
                bytes.insert(bytes.begin(), e.Status);
            out[e.Kind == EventKind::Channel ? e.Status & 0x0F : 16].push_back({tick, bytes});
        }
    }
    return out;
}

// A format-0 song: a name, a tempo change, a program change, notes on channels 0 and 9 with
// running status, a pitch bend, a SysEx message and a long delta.
Bytes FormatZeroSong()
{
    const Bytes track = {
        0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g',     // track name
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // tempo 500 000
        0x00, 0xC0, 0x05,                               // program 5 on channel 0
        0x00, 0x90, 0x3C, 0x64,                         // note on C4
        0x10, 0x99, 0x24, 0x70,                         // drum on channel 9
        0x08, 0x26, 0x50,                               // running status: another drum
        0x20, 0xF0, 0x03, 0x7E, 0x09, 0xF7,             // SysEx
        0x81, 0x00, 0x80, 0x3C, 0x00,                   // note off after 128 ticks
        0x00, 0xE0, 0x00, 0x40,                         // pitch bend
        0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,       // tempo 1 000 000
        0x60, 0x89, 0x24, 0x00,                         // drum off
        0x30, 0xFF, 0x2F, 0x00,                         // end, 48 ticks after the last note
    };
    return MakeMidi(0, 96, {track});
}

TEST(ChannelSplit, AFormatZeroSongBecomesOneTrackPerChannelNoteForNote)
{
    const MidiFile zero = MidiFile::FromBytes(FormatZeroSong(), "zero.mid");
    const MidiFile one = SplitIntoChannelTracks(zero, "zero.mid");
    EXPECT_EQ(one.Format, 1);
    EXPECT_EQ(one.Division, 96);
    ASSERT_EQ(one.Tracks.size(), 3u); // meta, channel 0, channel 9
    EXPECT_EQ(one.TrackCount, 3);
    const auto before = EventsOf(zero);
    const auto after = EventsOf(one);
    for (int channel : {0, 9, 16}) {
        SCOPED_TRACE(channel);
        ASSERT_TRUE(after.count(channel));
        EXPECT_EQ(after.at(channel), before.at(channel));
    }
    EXPECT_EQ(after.size(), 4u); // channels 0 and 9, meta, track ends
    // Every track ends where the song did.
    EXPECT_EQ(after.at(17), (std::vector<std::pair<std::uint64_t, Bytes>>(3, {before.at(17).front().first, {}})));
    // The timing is the song's: the same tempo map, the same length.
    ASSERT_EQ(one.TempoMap.size(), zero.TempoMap.size());
    for (std::size_t i = 0; i < one.TempoMap.size(); ++i)
        EXPECT_EQ(one.MapTimeOfTick(static_cast<std::uint32_t>(i * 100)), zero.MapTimeOfTick(static_cast<std::uint32_t>(i * 100)));
    EXPECT_EQ(one.ComputeMapTime(), zero.ComputeMapTime());
    EXPECT_EQ(one.SongLength, zero.SongLength);
    // Written and read back, the bytes hold the same.
    const MidiFile back = MidiFile::FromBytes(one.ToBytes(), "one.mid");
    EXPECT_EQ(EventsOf(back), after);
    EXPECT_EQ(back.TotalLength, one.TotalLength);
}

TEST(ChannelSplit, AChosenFormatZeroFileIsReadSplitAndConvertsToHmp)
{
    test::TempDir dir;
    const std::string path = dir.File("zero.mid");
    test::WriteBytes(path, FormatZeroSong());
    const MidiFile song = MidiFile::CreateFromFile(path);
    EXPECT_EQ(song.Format, 1);
    EXPECT_EQ(song.Tracks.size(), 3u);
    const HmpFile hmp = HmpFile::FromBytes(MidiToHmpBytes(song, "zero.mid"), "zero.hmp");
    EXPECT_GT(hmp.PlayingTime(), 0);
    // Format 1 stays as it is.
    const MidiFile formatOne = MidiFile::FromBytes(MakeMidi(1, 96, {{0x00, 0xFF, 0x2F, 0x00}}));
    EXPECT_EQ(SplitIntoChannelTracks(formatOne).ToBytes(), formatOne.ToBytes());
}

} // namespace
} // namespace zev

// The demo songs through both conversions, and our MIDI files read back by FluidSynth.
#include "core/hog/HogArchive.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"

#include "common/TestSupport.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace zev {
namespace {

struct NoteEvent {
    std::uint64_t Time;
    std::uint8_t Status, Key, Velocity;
};

// Note On/Off events of each chunk with their absolute HMP times.
std::vector<std::vector<NoteEvent>> Notes(const HmpFile& song)
{
    std::vector<std::vector<NoteEvent>> out;
    for (const auto& t : song.Tracks) {
        out.emplace_back();
        ByteReader r(t.Data);
        std::uint8_t running = 0;
        std::uint64_t time = 0;
        while (!r.AtEnd()) {
            time += ReadHmpNumber(r);
            // The reader stands on the event's first byte once the delta is read. Key and velocity
            // are taken one and two bytes further on, which holds for events that carry their own
            // status byte.
            const std::size_t at = r.Position();
            const TrackEvent e = ReadTrackEvent(r, running);
            // Status 0x80 to 0x8F is Note Off and 0x90 to 0x9F Note On; the low four bits, the
            // channel, stay in Status and are compared too.
            if (e.Kind == EventKind::Channel && e.Status <= 0x9F)
                out.back().push_back({time, e.Status, t.Data[at + 1], t.Data[at + 2]});
        }
    }
    return out;
}

TEST(MusicRealData, DemoSongsSurviveBothConversions)
{
    ZEV_REQUIRE_REALDATA();
    const std::string hog = test::RealDataFile("D2DEMO.HOG");
    const HogArchive a = ReadHogArchive(hog);
    ASSERT_EQ(a.Songs.size(), 16u);
    for (const auto& song : a.Songs) {
        SCOPED_TRACE(song->Name);
        const HmpFile original = song->LoadHmp(hog);
        // The game's songs have no running status and short deltas: at 100 % nothing changes.
        EXPECT_EQ(AdjustHmpVolume(original, 100).ToBytes(), original.ToBytes());
        const MidiFile midi = MidiFile::FromBytes(MusicAsMidiBytes(*song, hog), song->Name);
        EXPECT_EQ(midi.Tracks.size(), original.Tracks.size());
        EXPECT_NEAR(static_cast<double>(midi.SongLength), static_cast<double>(song->LengthSeconds), 1.0);
        const HmpFile back = HmpFile::FromBytes(MidiToHmpBytes(midi, song->Name));
        const auto before = Notes(original);
        const auto after = Notes(back);
        // The loops below index the second list by the sizes of the first, so a difference in size
        // has to end the test here.
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t t = 0; t < before.size(); ++t) {
            ASSERT_EQ(before[t].size(), after[t].size()) << "track " << t;
            for (std::size_t i = 0; i < before[t].size(); ++i) {
                const NoteEvent& x = before[t][i];
                const NoteEvent& y = after[t][i];
                ASSERT_EQ(x.Status, y.Status) << "track " << t << " note " << i;
                ASSERT_EQ(x.Key, y.Key);
                ASSERT_EQ(x.Velocity, y.Velocity);
                // The times are unsigned, so the smaller is taken from the larger: 100 against 101
                // gives 1 either way round, where a plain x - y would wrap. One tick of rounding
                // is allowed.
                ASSERT_LE(x.Time > y.Time ? x.Time - y.Time : y.Time - x.Time, 1u) << "track " << t << " note " << i;
            }
        }
    }
}

// Ticks of the longest track of a MIDI file we wrote.
int LongestTrackTicks(const MidiFile& song)
{
    std::uint64_t best = 0;
    for (const auto& t : song.Tracks) {
        ByteReader r(t.Data);
        std::uint8_t running = 0;
        std::uint64_t ticks = 0;
        while (!r.AtEnd()) {
            ticks += ReadMidiNumber(r);
            // Called only to move the reader past the event to the next delta.
            ReadTrackEvent(r, running);
        }
        best = std::max(best, ticks);
    }
    return static_cast<int>(best);
}

// Loads the file into a fluid_player and renders it offline to the end.
void PlaysToTheEndInFluidSynth(const Bytes& midi, int expectedTicks, double seconds)
{
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    // The player's clock follows the samples rendered and not the system timer, so the song runs
    // as fast as the loop below asks for blocks.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = new_fluid_player(synth);
    ASSERT_EQ(fluid_player_add_mem(player, midi.data(), midi.size()), FLUID_OK);
    ASSERT_EQ(fluid_player_play(player), FLUID_OK);
    std::vector<float> left(4096), right(4096);
    double rate = 44100;
    fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    // A limit that keeps a player which does not finish from hanging the test: 2 s at 44100 Hz
    // gives 7 * 44100 / 4096 = 75 blocks, plus 10 makes 85.
    const auto maxBlocks = static_cast<long>((seconds + 5) * rate / 4096) + 10;
    long blocks = 0;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && blocks < maxBlocks) {
        fluid_synth_write_float(synth, 4096, left.data(), 0, 1, right.data(), 0, 1);
        ++blocks;
    }
    // Tells a finished song from a loop ended by the block limit.
    EXPECT_EQ(fluid_player_get_status(player), FLUID_PLAYER_DONE);
    EXPECT_EQ(fluid_player_get_total_ticks(player), expectedTicks);
    EXPECT_GE(static_cast<double>(blocks) * 4096.0 / rate, seconds - 1);
    // The player uses the synth and the synth the settings, so they are deleted in the reverse
    // order of their making.
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

TEST(MusicFluidSynth, OurMidiFilesPlayToTheEnd)
{
    // A short song of our own: two tracks, 240 ticks of 1/120 s.
    Bytes chunk0 = {0x80, 0x90, 0x3C, 0x40, 0x78, 0x81, 0x80, 0x3C, 0x00, 0x80, 0xFF, 0x2F, 0x00};
    // In the HMP number coding 0x70 0x81 is 112 + 1 * 128 = 240 ticks up to the Note Off, and 0x90
    // another 16 up to the end of the track.
    Bytes chunk1 = {0x80, 0xC1, 0x10, 0x80, 0x91, 0x40, 0x50, 0x70, 0x81, 0x81, 0x40, 0x00, 0x90, 0xFF, 0x2F, 0x00};
    HmpFile song;
    song.Header[0] = 'H';
    for (const Bytes& c : {chunk0, chunk1}) {
        HmpFile::Track t;
        t.Data = c;
        // The length of a chunk includes its 12-byte header: 13 bytes of events in the first give
        // 25.
        t.Length = static_cast<std::uint32_t>(c.size() + 12);
        song.Tracks.push_back(t);
    }
    const Bytes midi = HmpToMidiBytes("ZEV 1.02", song);
    // The expected ticks are counted from the same bytes by our own reader, so FluidSynth's count
    // is checked against ours.
    PlaysToTheEndInFluidSynth(midi, LongestTrackTicks(MidiFile::FromBytes(midi)), 2.0);
}

TEST(MusicFluidSynth, DemoSongsPlayToTheEnd)
{
    ZEV_REQUIRE_REALDATA();
    const std::string hog = test::RealDataFile("D2DEMO.HOG");
    const HogArchive a = ReadHogArchive(hog);
    // The two shortest songs keep the test quick; the conversion rules are the same for all.
    for (const char* name : {"endlevel.hmp", "endlevel.hmq"}) {
        SCOPED_TRACE(name);
        const HogEntry* e = FindEntry(a.Entries, name);
        ASSERT_NE(e, nullptr);
        const Bytes midi = MusicAsMidiBytes(*FindSongOfEntry(*e, a.Songs), hog);
        const MidiFile song = MidiFile::FromBytes(midi);
        PlaysToTheEndInFluidSynth(midi, LongestTrackTicks(song), static_cast<double>(song.SongLength));
    }
}

} // namespace
} // namespace zev

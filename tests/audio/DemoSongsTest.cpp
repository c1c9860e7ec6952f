/*
 * Checks songs from the demo's archive after their conversion to MIDI. DemoSongAsMidi finds a song
 * by its entry name and returns both the converted bytes and the playing time from the song's own
 * header. One test compares that time with the length worked out from the MIDI events, the other
 * renders two songs in full and compares the frame count with the same timing.
 */
#include "core/music/MidiTiming.h"
#include "audio/SongRenderer.h"
#include "audio/SoundFont.h"
#include "audio/AudioFixtures.h"
#include "common/TestSupport.h"
#include "core/base/Error.h"
#include "core/hog/HogArchive.h"
#include "core/music/HmpToMidi.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zev::audio;
using zev::MidiTiming;
using zev::ReadMidiTiming;

namespace {

class DemoSong : public ::testing::TestWithParam<const char*> {};

} // namespace


// Throws when the entry is absent or is no song, so a wrong name fails the test instead of passing
// on empty data. The header's time comes from the original song, which keeps it independent of the
// conversion under test.
static zev::Bytes DemoSongAsMidi(const std::string& entryName, std::uint32_t* headerSeconds)
{
    const std::string hog = zev::test::RealDataFile("D2DEMO.HOG");
    const zev::HogArchive archive = zev::ReadHogArchive(hog);
    const zev::HogEntry* entry = zev::FindEntry(archive.Entries, entryName);
    if (entry == nullptr)
        throw zev::Error("no " + entryName + " in the demo");
    const zev::Music* music = zev::FindSongOfEntry(*entry, archive.Songs);
    if (music == nullptr)
        throw zev::Error(entryName + " is no song");
    *headerSeconds = static_cast<std::uint32_t>(music->LoadHmp(hog).PlayingTime()); // offset 60
    return zev::MusicAsMidiBytes(*music, hog);
}

// Every song of the demo as the Music Manager hands it to the player: converted to MIDI.
TEST_P(DemoSong, LastsAsLongAsItsHeaderSays)
{
    ZEV_REQUIRE_REALDATA();
    std::uint32_t headerSeconds = 0;
    const zev::Bytes midi = DemoSongAsMidi(GetParam(), &headerSeconds);
    const MidiTiming timing = ReadMidiTiming(midi, GetParam());
    // The header keeps whole seconds.
    EXPECT_NEAR(timing.LengthSeconds, static_cast<double>(headerSeconds), 1.0);
}

INSTANTIATE_TEST_SUITE_P(D2Demo, DemoSong,
                         ::testing::Values("descent.hmp", "briefing.hmp", "credits.hmp", "endlevel.hmp", "endgame.hmp",
                                           "game01.hmp", "game02.hmp", "game03.hmp", "descent.hmq", "briefing.hmq",
                                           "credits.hmq", "endgame.hmq", "endlevel.hmq", "game01.hmq", "game02.hmq",
                                           "game03.hmq"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and each must be unique. Keeping the extension tells
                             // descent_hmp from descent_hmq. Every value needs a dot, since its
                             // position is used unchecked.
                             std::string name = param.param;
                             name[name.find('.')] = '_';
                             return name;
                         });

// Rendering them all takes minutes (bench/audio-render.sh does); the short ones show it works.
TEST(DemoSongs, TheShortSongsRenderToTheirEnd)
{
    ZEV_REQUIRE_REALDATA();
    if (FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont installed; render test skipped";
    for (const char* name : {"endlevel.hmp", "endlevel.hmq"}) {
        SCOPED_TRACE(name);
        std::uint32_t headerSeconds = 0;
        const zev::Bytes midi = DemoSongAsMidi(name, &headerSeconds);
        const MidiTiming timing = ReadMidiTiming(midi, name);
        const RenderedSong song = RenderSong(midi, name, FindSoundFont());
        // Frames holds left and right samples in turn, so half its size is the number of frames.
        EXPECT_EQ(song.Frames.size() / 2, timing.EndFrame(44100));
        // The right length alone could also be silence; the level over the whole song rules that
        // out.
        EXPECT_GT(zev::test::Rms16(song.Frames, 44100, 0, static_cast<int>(timing.LengthMs)), 100.0);
    }
}

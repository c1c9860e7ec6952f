/*
 * Runs the tool's play command as a separate process and judges it by its exit status, its error
 * text and the position lines it prints. The fixture packs short songs and sounds into the kinds
 * of file that can hold them. Their lengths differ by sample rate, so the final position tells
 * which version was played. Playback takes real time, hence the short inputs, and the song cases
 * are left out where no soundfont is installed.
 */
#include "audio/AudioFixtures.h"
#include "audio/SoundFont.h"
#include "common/TestSupport.h"
#include "core/music/MidFile.h"
#include "core/music/MidiToHmp.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

using zev::test::RunProgram;
using Clock = std::chrono::steady_clock;

namespace {

// Uses the steady clock, which a change of the system time does not disturb, and cuts to whole
// milliseconds.
long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Splits at newlines without adding an empty line for a final one: both "a\nb\n" and "a\nb" give a
// and b.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        // When no newline is left, end is npos and the length becomes huge; substr cuts it to the
        // rest of the text.
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}

// Gives an empty string when nothing was printed, so the caller's comparison fails with a message
// where back() on an empty vector would be undefined.
std::string LastLine(const std::string& out)
{
    const auto lines = Lines(out);
    return lines.empty() ? std::string() : lines.back();
}

// Writes the HOG entry layout: a 13-byte name filled with zeros, the length in four bytes with the
// lowest first, then the data. Entries are simply joined, so the caller has to begin the file with
// its three signature bytes.
void AppendHogEntry(zev::test::Bytes& hog, const std::string& name, const zev::test::Bytes& data)
{
    std::string field = name;
    field.resize(13, '\0');
    hog.insert(hog.end(), field.begin(), field.end());
    for (int i = 0; i < 4; ++i)
        hog.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
    hog.insert(hog.end(), data.begin(), data.end());
}

// The rate only sets how many samples a length in milliseconds takes and is not passed on to the
// sound. The caller must therefore save the list under the file kind, or in the patch list, that
// belongs to this rate.
zev::SoundRecords Sounds(std::initializer_list<std::pair<const char*, int>> namesAndMs, int rate)
{
    zev::SoundRecords list;
    for (const auto& [name, ms] : namesAndMs)
        list.push_back(zev::Sound::CreateWithData(name, zev::test::SquareWave(rate, ms)));
    return list;
}

// The kinds of input `play` takes, all in one folder: songs 300 ms, 11 kHz sounds 100 ms, 22 kHz 200 ms.
class PlayInputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The note ends at 250 ms but the song lasts 300, and the longer value is the one the
        // position must reach.
        const auto midi = zev::test::NoteSong({{0, 250}}, 300);
        zev::test::WriteBytes(Dir.File("s.mid"), midi);
        // The HMP song is converted from the same MIDI bytes, so both formats share one expected
        // length.
        const auto hmp = zev::MidiToHmpBytes(zev::MidiFile::FromBytes(midi, "s.mid"), "s.mid");
        zev::test::WriteBytes(Dir.File("s.hmp"), hmp);
        zev::test::Bytes hog = {'D', 'H', 'F'};
        AppendHogEntry(hog, "song.hmp", hmp);
        AppendHogEntry(hog, "song.mid", midi);
        AppendHogEntry(hog, "bang.wav", zev::test::MakeWav(11025, zev::test::SquareWave(11025, 100)));
        AppendHogEntry(hog, "notes.txt", zev::test::ToBytes("hello"));
        zev::test::WriteBytes(Dir.File("m.hog"), hog);

        // Both files hold the same names but sounds of different length, so 0:00.10 or 0:00.20 at
        // the end shows which of the pair was played.
        auto list11 = Sounds({{"laser", 100}, {"boom", 100}}, 11025);
        auto list22 = Sounds({{"laser", 200}, {"boom", 200}}, 22050);
        zev::SaveSoundFile(list11, {}, Dir.File("game.s11"));
        zev::SaveSoundFile(list22, {}, Dir.File("game.s22"));
        auto only22 = Sounds({{"laser", 200}}, 22050);
        // Has no .s11 beside it, for the case where the other rate is asked for and cannot be
        // found.
        zev::SaveSoundFile(only22, {}, Dir.File("lonely.s22"));
        zev::PatchDocument patch;
        // List 1 takes the 11 kHz sounds and list 2 the 22 kHz ones.
        patch.PatchSounds[1] = Sounds({{"boom", 100}}, 11025);
        patch.PatchSounds[2] = Sounds({{"boom", 200}}, 22050);
        zev::SavePatchFile(patch, Dir.File("p.zev"));
    }

    zev::test::RunResult Play(std::vector<std::string> args)
    {
        args.insert(args.begin(), {ZEV_TOOL_PATH, "play"});
        return RunProgram(args);
    }

    zev::test::TempDir Dir;
};

} // namespace

TEST_F(PlayInputs, PlaysSongsHogEntriesAndSoundsOfSoundAndPatchFiles)
{
    const bool songs = !zev::audio::FindSoundFont().empty();
    struct Case {
        std::vector<std::string> Args;
        const char* Last;
        bool Song;
    };
    // Without --rate, a sound file plays at its own rate and the patch at 22 kHz. With it, the
    // partner file is used: game.s11 with "--rate 22" ends at 0:00.20, the length stored in
    // game.s22. SONG.MID and Laser check that letter case is ignored.
    const std::vector<Case> cases = {
        {{Dir.File("s.hmp")}, "0:00.30 / 0:00.30", true},
        {{Dir.File("m.hog") + ":song.hmp"}, "0:00.30 / 0:00.30", true},
        {{Dir.File("m.hog") + ":SONG.MID"}, "0:00.30 / 0:00.30", true},
        {{Dir.File("m.hog") + ":bang.wav"}, "0:00.10 / 0:00.10", false},
        {{Dir.File("game.s22") + ":laser"}, "0:00.20 / 0:00.20", false},
        {{Dir.File("game.s22") + ":Laser", "--rate", "11"}, "0:00.10 / 0:00.10", false},
        {{Dir.File("game.s11") + ":boom"}, "0:00.10 / 0:00.10", false},
        {{Dir.File("game.s11") + ":boom", "--rate", "22"}, "0:00.20 / 0:00.20", false},
        {{Dir.File("p.zev") + ":boom"}, "0:00.20 / 0:00.20", false},
        {{Dir.File("p.zev") + ":boom", "--rate", "11"}, "0:00.10 / 0:00.10", false},
    };
    for (const Case& c : cases) {
        // Songs need a soundfont, so only those cases are passed over without one; the sounds are
        // still tested.
        if (c.Song && !songs)
            continue;
        SCOPED_TRACE(c.Args[0]);
        const auto r = Play(c.Args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(LastLine(r.Out), c.Last) << r.Out;
    }
}

TEST_F(PlayInputs, SaysWhatIsMissing)
{
    struct Case {
        std::vector<std::string> Args;
        const char* ErrPart;
    };
    // A container without an entry name is refused too, with a hint how to name one. For
    // lonely.s22 the message has to name the absent lonely.s11, not the file that was given.
    const std::vector<Case> cases = {
        {{Dir.File("m.hog") + ":nosuch.hmp"}, "no entry named nosuch.hmp"},
        {{Dir.File("m.hog") + ":notes.txt"}, "neither a WAV file, a MIDI song nor an HMP song"},
        {{Dir.File("m.hog")}, "name one as"},
        {{Dir.File("game.s22")}, "name one as"},
        {{Dir.File("game.s22") + ":nosuch"}, "no sound named nosuch"},
        {{Dir.File("lonely.s22") + ":laser", "--rate", "11"}, "lonely.s11"},
        {{Dir.File("p.zev") + ":nosuch"}, "no sound named nosuch"},
        {{Dir.File("s.mid") + ":x"}, "not a HOG archive, a sound file or a ZEV patch file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        const auto r = Play(c.Args);
        EXPECT_EQ(r.Status, 1);
        EXPECT_NE(r.Err.find(c.ErrPart), std::string::npos) << r.Err;
    }
}

TEST(PlayCommand, PlaysADemoSoundFromThePair)
{
    ZEV_REQUIRE_REALDATA();
    // The demo's songs last 20 seconds and more; a sound shows the real files work as well.
    const auto r =
        RunProgram({ZEV_TOOL_PATH, "play", zev::test::RealDataFile("DESCENT2.S22") + ":explode1", "--rate", "11"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(LastLine(r.Out), "0:01.32 / 0:01.32");
}

TEST(PlayCommand, PlaysAWavToItsEndPrintingThePosition)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.wav"), zev::test::MakeWav(22050, zev::test::SquareWave(22050, 700)));
    const auto start = Clock::now();
    const auto r = RunProgram({ZEV_TOOL_PATH, "play", dir.File("s.wav")});
    // The sound lasts 700 ms, and 50 ms are allowed for inexact timing. A player that printed the
    // end position without playing would return sooner. There is no upper limit, since starting
    // the program takes a varying time.
    EXPECT_GE(ElapsedMs(start), 650);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = Lines(r.Out);
    // The first and last position and at least one line between them, so progress is shown during
    // playback.
    ASSERT_GE(lines.size(), 3u) << r.Out;
    EXPECT_EQ(lines.front(), "0:00.00 / 0:00.70");
    EXPECT_EQ(lines.back(), "0:00.70 / 0:00.70");
    EXPECT_EQ(r.Err, "");
}

TEST(PlayCommand, PlaysAMidiSong)
{
    if (zev::audio::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont installed; song test skipped";
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.mid"), zev::test::NoteSong({{0, 400}}, 500));
    const auto r = RunProgram({ZEV_TOOL_PATH, "play", dir.File("s.mid")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Lines(r.Out).back(), "0:00.50 / 0:00.50");
}

TEST(PlayCommand, RefusesWhatItCannotPlay)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("x.txt"), zev::test::ToBytes("hello"));
    zev::test::WriteBytes(dir.File("bad.wav"), zev::test::ToBytes("RIFF\x10\0\0\0WAVEfmt "));
    struct Case {
        std::vector<std::string> Args;
        int Status;
        const char* ErrPart;
    };
    // Wrong usage gives status 2 and an unusable file 1. The text file with "--rate 33" expects 2,
    // so the bad option has to be reported before the contents of the file.
    for (const Case& c : std::vector<Case>{
             {{"play"}, 2, "wants one FILE"},
             {{"play", dir.File("x.txt"), "--rate", "33"}, 2, "--rate takes 11 or 22"},
             {{"play", dir.File("x.txt")}, 1, "neither a WAV file, a MIDI song nor an HMP song"},
             {{"play", dir.File("bad.wav")}, 1, "bad.wav"},
             {{"play", dir.File("missing.wav")}, 1, "missing.wav"},
         }) {
        std::vector<std::string> argv{ZEV_TOOL_PATH};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const auto r = RunProgram(argv);
        SCOPED_TRACE(c.ErrPart);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_NE(r.Err.find(c.ErrPart), std::string::npos) << r.Err;
        // No position line may appear when nothing is played.
        EXPECT_EQ(r.Out, "");
    }
}

TEST(PlayCommand, WithoutAnAudioDeviceSaysSoAndFails)
{
    zev::test::TempDir dir;
    zev::test::WriteBytes(dir.File("s.wav"), zev::test::MakeWav(11025, zev::test::SquareWave(11025, 100)));
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before the variable is changed, because the pointer from getenv may no longer be
    // valid after setenv.
    const std::string saved = old != nullptr ? old : "";
    // The tool started below inherits this environment, so SDL is asked for a driver that does not
    // exist.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto r = RunProgram({ZEV_TOOL_PATH, "play", dir.File("s.wav")});
    // Put back before the checks, so that later tests in this process can play again. If the
    // variable was unset or empty it becomes "dummy", SDL's driver that needs no sound hardware.
    setenv("SDL_AUDIODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("no audio device could be opened"), std::string::npos) << r.Err;
}

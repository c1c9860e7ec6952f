// zevtool music ...: song information and conversions. "render" belongs to RenderCommand.cpp.
#include "core/base/Error.h"
#include "core/base/JsonWriter.h"
#include "core/base/TextFunctions.h"
#include "core/base/FileIo.h"
#include "core/hog/SongSource.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiChannelSplit.h"
#include "core/music/MidiTiming.h"
#include "core/music/MidiToHmp.h"
#include "core/music/SongLength.h"
#include "tool/Commands.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace zev::tool {

namespace {

// The song's length (SongSeconds), with the reason when its events cannot be walked. An HMP
// header's own figure may say otherwise; it is shown beside.
std::uint64_t PlayingSeconds(const LoadedSong& song)
{
    // An HMP song is turned into MIDI first, so both kinds are measured by the same timing code.
    // The conversion runs again on each call.
    return SongSeconds(ReadMidiTiming(SongAsMidi(song, {}), song.Name));
}

int MusicInfo(const Args& args)
{
    auto p = ParseArgs(args, {}, {"--json"});
    if (p.Positional.size() != 1)
        throw UsageError("expected one song (a file or ARCHIVE.hog:ENTRY)");
    // The functions here rely on a loaded song having either Hmp or Mid set: when Hmp is empty,
    // Mid is dereferenced without a test.
    const LoadedSong song = LoadSong(p.Positional[0]);
    if (p.Has("--json")) {
        JsonWriter json(std::cout);
        json.BeginObject().Field("name", song.Name);
        if (song.Hmp) {
            // Division and tempo records are constants for an HMP song, given so that readers find
            // the same keys for both kinds. header_seconds appears for HMP alone, format for MIDI
            // alone.
            json.Field("kind", "HMP")
                .Field("tracks", song.Hmp->Tracks.size())
                .Field("division", 120)
                .Field("tempo_records", 0)
                .Field("length_seconds", PlayingSeconds(song))
                .Field("header_seconds", song.Hmp->PlayingTime());
        } else {
            json.Field("kind", "MIDI")
                .Field("format", song.Mid->Format)
                .Field("tracks", song.Mid->Tracks.size())
                .Field("division", song.Mid->Division)
                .Field("tempo_records", song.Mid->TempoCount())
                .Field("length_seconds", PlayingSeconds(song));
        }
        json.EndObject();
        return 0;
    }
    std::cout << "name: " << EscapeName(song.Name) << '\n';
    if (song.Hmp) {
        std::cout << "kind: HMP\n"
                  << "tracks: " << song.Hmp->Tracks.size() << '\n'
                  << "division: 120 (HMP ticks of 1/120 second)\n"
                  << "tempo records: 0\n"
                  << "length: " << PlayingSeconds(song) << " s";
        // The header's figure is signed and the measured one unsigned. Raising a negative figure
        // to 0 before the cast keeps it from turning into a huge number. With 95 in the header and
        // 97 measured, the line ends in "(its header says 95 s)"; equal figures add nothing.
        if (static_cast<std::uint64_t>(std::max(song.Hmp->PlayingTime(), 0)) != PlayingSeconds(song))
            std::cout << " (its header says " << song.Hmp->PlayingTime() << " s)";
        std::cout << '\n';
    } else {
        const MidiFile& m = *song.Mid;
        std::cout << "kind: MIDI (format " << m.Format << ")\n"
                  << "tracks: " << m.Tracks.size() << '\n'
                  << "division: " << m.Division << '\n'
                  << "tempo records: " << m.TempoCount() << '\n'
                  << "length: " << PlayingSeconds(song) << " s\n";
    }
    return 0;
}

// Takes either kind of song, since SongAsMidi does the conversion where one is needed. The length
// of the text is checked before the output file is touched.
int MusicToMidi(const Args& args)
{
    auto p = ParseArgs(args, {"--text"}, {});
    if (p.Positional.size() != 2)
        throw UsageError("expected a song and the MIDI file to write");
    const LoadedSong song = LoadSong(p.Positional[0]);
    // The default applies when the option is absent.
    const std::string text = p.Value("--text").value_or("ZEV 1.02");
    if (text.size() > 255)
        throw UsageError("the text may have at most 255 characters");
    WriteWholeFile(p.Positional[1], SongAsMidi(song, text));
    return 0;
}

int MusicToHmp(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 2)
        throw UsageError("expected a song and the HMP file to write");
    const LoadedSong song = LoadSong(p.Positional[0]);
    // A song that is already HMP is saved again through its own writer. A MIDI song is first split
    // into channel tracks, and that form is what MidiToHmpBytes is given.
    if (song.Hmp)
        song.Hmp->SaveToFile(p.Positional[1]);
    else
        WriteWholeFile(p.Positional[1], MidiToHmpBytes(SplitIntoChannelTracks(*song.Mid, song.Name), song.Name));
    return 0;
}

int MusicVolume(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 3)
        throw UsageError("expected an HMP song, the file to write and a percentage");
    const std::string& pct = p.Positional[2];
    // 0 lies outside the accepted range, so it serves as the mark for unusable input, and one test
    // below rejects bad text and bad numbers alike.
    int percent = 0;
    try {
        std::size_t used = 0;
        percent = std::stoi(pct, &used);
        // stoi stops at the first character it cannot use, so "50%" would pass as 50. Comparing
        // the 2 characters used with the length of 3 catches this. Text without a number and
        // numbers too large for an int throw, and end in the catch block.
        if (used != pct.size())
            percent = 0;
    } catch (const std::exception&) {
        percent = 0;
    }
    if (percent < 1 || percent > 300)
        throw UsageError("the percentage must be a whole number from 1 to 300");
    // Loaded after the percentage is checked, so a mistyped number is reported without opening the
    // song.
    const LoadedSong song = LoadSong(p.Positional[0]);
    if (!song.Hmp)
        ThrowFormat(song.Name, "volume adjustment works on HMP songs only");
    // The adjusted song is a separate result written to the second argument; the input file is not
    // written unless both arguments name the same file.
    AdjustHmpVolume(*song.Hmp, percent).SaveToFile(p.Positional[1]);
    return 0;
}

} // namespace

// Dispatches by the first word. The render and pack handlers are defined elsewhere, but their help
// lines are kept here, so a change to their options has to be repeated in this table.
int CmdMusic(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"info", "info SONG [--json]             kind, tracks, division, tempo records, length", MusicInfo},
        {"tomidi", "tomidi SONG OUT.mid [--text T] write the song as a standard MIDI file", MusicToMidi},
        {"tohmp", "tohmp SONG OUT.hmp             write the song as an HMP file", MusicToHmp},
        {"volume", "volume SONG OUT.hmp PERCENT    scale note velocities (1-300 %)", MusicVolume},
        {"render", "render SONG OUT.wav            render the song to a WAV file", CmdMusicRender},
        {"pack", "pack MISSION.hog|OUT.dxa [--format ogg|flac] [--soundfont SF2] [--from HOG]   every song of the song list rendered and encoded, with dxx-r.sng", CmdMusicPack},
    };
    return RunSubCommand("music", table, args);
}

} // namespace zev::tool

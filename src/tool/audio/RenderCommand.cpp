#include "tool/Commands.h"

#include "audio/SongRenderer.h"
#include "audio/SongSynth.h"
#include "core/hog/SongSource.h"
#include "tool/ProgressLine.h"
#include "tool/audio/PlayInput.h"

#include <iostream>

namespace zev::tool {

namespace {

// `music` answers --help itself with its table; this is for a direct call.
constexpr const char* Usage = "usage: zevtool music render SONG OUT.wav [--soundfont SF2]\n"
                              "  SONG: a MIDI or HMP song or ARCHIVE.hog:ENTRY; OUT: 44.1 kHz 16-bit stereo WAV";

} // namespace

int CmdMusicRender(const Args& args)
{
    if (WantsHelp(args)) {
        std::cout << Usage << '\n';
        return 0;
    }
    const ParsedArgs a = ParseArgs(args, {"--soundfont"}, {});
    if (a.Positional.size() != 2)
        throw UsageError("expected a song (a file or ARCHIVE.hog:ENTRY) and the WAV file to write");
    // The same songs every music command takes, as the Music Manager hands them to its player.
    const LoadedSong in = LoadSong(a.Positional[0]);
    const Bytes midi = SongAsMidi(in);
    const std::string font = audio::SongSoundFont(a.Value("--soundfont").value_or(""));
    if (font.empty())
        return 1; // said why
    ProgressLine progress("rendering " + in.Name, 0);
    const std::int64_t ms = audio::RenderSongToWav(midi, in.Name, font, a.Positional[1],
                                                   [&](std::uint64_t done, std::uint64_t total) {
                                                       progress.SetTotal(total);
                                                       progress.Set(done);
                                                       return true;
                                                   });
    progress.Clear();
    std::cout << a.Positional[1] << ": " << FormatMinutes(ms) << ", 44100 Hz 16-bit stereo\n";
    return 0;
}

} // namespace zev::tool

/*
 * Turns a song into a WAV file. The input is loaded and its kind checked, then a sound font is
 * chosen, and only then is the audio rendered and saved. A failure in the earlier steps therefore
 * ends the command before the output file is touched.
 */
#include "tool/Commands.h"

#include "audio/SongRenderer.h"
#include "audio/SongSynth.h"
#include "core/base/Error.h"
#include "tool/PlayInput.h"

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
    const PlayInput in = LoadPlayInput(a.Positional[0], std::nullopt);
    // LoadPlayInput accepts WAV files too, so the kind has to be checked here.
    if (in.What != PlayInput::Kind::Song)
        ThrowFormat(in.Name, "not a song");
    const std::string font = audio::SongSoundFont(a.Value("--soundfont").value_or(""));
    // Without a font there is nothing to render with, so the command ends with 1 instead of
    // throwing.
    if (font.empty())
        return 1; // said why
    const audio::RenderedSong song = audio::RenderSong(in.Data, in.Name, font);
    audio::SaveRenderedWav(song, a.Positional[1]);
    std::cout << a.Positional[1] << ": " << FormatMinutes(song.LengthMs()) << ", 44100 Hz 16-bit stereo\n";
    return 0;
}

} // namespace zev::tool

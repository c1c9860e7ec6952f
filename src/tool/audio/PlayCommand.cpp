#include "tool/Commands.h"

#include "audio/MidiPlayer.h"
#include "audio/WavePlayer.h"
#include "tool/audio/PlayInput.h"

#include <iostream>
#include <memory>
#include <unistd.h>

namespace zev::tool {

namespace {

constexpr const char* Usage =
    "usage: zevtool play FILE [--rate 11|22] [--soundfont SF2]\n"
    "  FILE: a WAV file, a MIDI or HMP song, ARCHIVE.hog:ENTRY, or SOUNDS.s22:NAME (a sound file or ZEV\n"
    "  patch file and a sound's name; --rate picks the 11 or 22 kHz member, by default the file's own)";

} // namespace

int CmdPlay(const Args& args)
{
    if (WantsHelp(args)) {
        std::cout << Usage << '\n';
        return 0;
    }
    const ParsedArgs a = ParseArgs(args, {"--rate", "--soundfont"}, {});
    if (a.Positional.size() != 1)
        throw UsageError(std::string("wants one FILE\n") + Usage);
    const auto rate = ParseRateOption(a.Value("--rate"));
    PlayInput in = LoadPlayInput(a.Positional[0], rate);

    std::unique_ptr<audio::Player> player;
    if (in.What == PlayInput::Kind::Wave)
        player = std::make_unique<audio::WavePlayer>();
    else
        player = std::make_unique<audio::MidiPlayer>(a.Value("--soundfont").value_or(""));
    if (!player->OpenImage(std::move(in.Data), in.Name))
        return 1; // the player has said why

    const bool terminal = isatty(STDOUT_FILENO) != 0;
    const std::string length = FormatMinutes(player->LengthMs());
    std::string shown;
    auto show = [&](bool last) {
        const std::string line = FormatMinutes(player->PositionMs()) + " / " + length;
        if (terminal)
            std::cout << '\r' << line << (last ? "\n" : "") << std::flush;
        else if (line != shown)
            std::cout << line << '\n' << std::flush;
        shown = line;
    };
    // The start is shown before the sound starts: a running device may be a period into it by the
    // time a line after Play is printed.
    show(false);
    player->Play();
    // A device that stops taking samples must not keep us here for ever.
    const std::int64_t limitMs = player->LengthMs() * 2 + 5000;
    std::int64_t waited = 0;
    while (!player->WaitForEnd(200)) {
        waited += 200;
        if (waited > limitMs) {
            show(true);
            std::cerr << "zevtool: " << in.Name << ": the audio device stopped taking sound\n";
            return 1;
        }
        show(false);
    }
    show(true);
    return 0;
}

} // namespace zev::tool

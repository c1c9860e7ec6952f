// zevtool-audio: zevtool's commands that play or render sound, started by zevtool with the same
// command line ("play ...", "music render ..."). It is the one part of the tool that links SDL2 and
// FluidSynth.
#include "tool/Commands.h"
#include "tool/ProgressLine.h"
#include "tool/ToolMessages.h"

#include <iostream>
#include <vector>

namespace {

int MusicRender(const zev::tool::Args& args)
{
    static const std::vector<zev::tool::SubCommand> table = {
        {"render", "render SONG OUT.wav            render the song to a WAV file", zev::tool::CmdMusicRender},
        {"pack", "pack MISSION.hog|OUT.dxa ...   a music pack", zev::tool::CmdMusicPack},
    };
    return zev::tool::RunSubCommand("music", table, args);
}

} // namespace

int main(int argc, char** argv)
{
    zev::tool::Args args(argv + 1, argv + argc);
    const bool verbose = zev::tool::TakeVerboseFlag(args);
    zev::tool::TakeQuietFlag(args);
    zev::tool::TakeForceFlag(args);
    if (!args.empty() && args[0] == "play")
        return zev::tool::RunGroup("play", zev::tool::CmdPlay, zev::tool::Args(args.begin() + 1, args.end()), verbose);
    if (!args.empty() && args[0] == "dxa")
        return zev::tool::RunGroup("dxa", zev::tool::CmdDxa, zev::tool::Args(args.begin() + 1, args.end()), verbose);
    if (!args.empty() && args[0] == "music")
        return zev::tool::RunGroup("music", MusicRender, zev::tool::Args(args.begin() + 1, args.end()), verbose);
    std::cerr << "zevtool-audio: started by zevtool for \"play\", \"music render\", \"music pack\" and \"dxa\"; run those through zevtool\n";
    return 2;
}

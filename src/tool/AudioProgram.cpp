// zevtool's audio commands run in zevtool-audio, so that every other command starts without SDL2
// and FluidSynth. The command line is handed over unchanged; the helper prints and exits as
// zevtool would.
#include "tool/Commands.h"

#include "core/base/Error.h"
#include "core/base/OutputTarget.h"
#include "core/base/Modules.h"
#include "tool/ProgressLine.h"
#include "tool/ToolMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace zev::tool {

namespace {

constexpr const char* AudioProgramFile = "zevtool-audio";

int RunAudioProgram(const Args& command)
{
    const std::string program = FindModuleFile(AudioProgramFile, "audio");
    std::vector<std::string> words = {program};
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::cout.flush();
    std::fflush(nullptr);
    ::execv(program.c_str(), argv.data());
    ThrowIo(AudioProgramFile, "the audio module cannot be started: " + std::string(std::strerror(errno)));
}

Args With(std::initializer_list<const char*> head, const Args& args)
{
    Args all(head.begin(), head.end());
    if (VerboseRun())
        all.push_back("--verbose");
    if (QuietRun())
        all.push_back("--quiet");
    if (ReplacingReadOnlyFilesAllowed())
        all.push_back("--force");
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

} // namespace

int CmdPlay(const Args& args) { return RunAudioProgram(With({"play"}, args)); }

int CmdMusicRender(const Args& args) { return RunAudioProgram(With({"music", "render"}, args)); }

int CmdMusicPack(const Args& args) { return RunAudioProgram(With({"music", "pack"}, args)); }

int CmdDxa(const Args& args) { return RunAudioProgram(With({"dxa"}, args)); }

} // namespace zev::tool

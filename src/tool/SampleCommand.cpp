/*
 * Fills a folder with a small set of sample game files. CmdSample answers a help request first,
 * then insists on exactly one folder name, so a wrong call throws before anything is created. The
 * folder is made next, and the HOG, PIG and sound makers write into it in turn.
 */
#include "tool/Commands.h"

#include "core/base/Platform.h"

#include <filesystem>
#include <iostream>

namespace zev::tool {

int CmdSample(const Args& args)
{
    if (WantsHelp(args)) {
        std::cout << "usage: zevtool sample DIR\n"
                     "Writes a small, valid set of main files into DIR: descent2.hog (palette, songs), groupa.pig,\n"
                     "descent2.s11 and descent2.s22, hoard.ham, sample.hog and sample.msn, sample.zev.\n";
        return 0;
    }
    auto parsed = ParseArgs(args, {}, {});
    if (parsed.Positional.size() != 1)
        throw UsageError("usage: zevtool sample DIR");
    const std::string dir = parsed.Positional[0];
    std::filesystem::create_directories(platform::FsPath(dir));
    // Order matters: the PIG's palette and the songs live in the HOG.
    MakeSampleHog(dir);
    MakeSamplePig(dir);
    MakeSampleSounds(dir);
    std::cout << "sample game data written to " << dir << '\n';
    return 0;
}

} // namespace zev::tool

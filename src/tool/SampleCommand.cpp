#include "tool/Commands.h"

#include "core/base/Platform.h"

#include <filesystem>
#include <iostream>

namespace zev::tool {

int CmdSample(const Args& args)
{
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

#include "core/base/FileIo.h"
#include "core/base/Recognisers.h"
#include "tool/Commands.h"

#include <iostream>

namespace zev::tool {

namespace {
// The recognisers speak their refusals through ShowMsg (standard error here), so a file is tried
// against them in the order of what its first bytes could be, and the first that accepts it wins.
std::string KindOf(const std::string& path)
{
    const Bytes head = IsRegularFile(path) ? ReadFileHead(path, 4) : Bytes{};
    auto startsWith = [&](const char* sig) {
        for (std::size_t i = 0; sig[i]; ++i)
            if (i >= head.size() || head[i] != static_cast<std::uint8_t>(sig[i]))
                return false;
        return true;
    };
    if (startsWith("DHF"))
        return IsHogFile(path) ? "HOG" : "unknown";
    if (startsWith("PPIG"))
        return IsPigFile(path) ? "PIG" : "unknown";
    if (startsWith("DPOG"))
        return IsPogFile(path) ? "POG" : "unknown";
    if (startsWith("DSND"))
        return IsSndFile(path) ? "SND" : "unknown";
    if (startsWith("ZEV2"))
        return IsZevFile(path) ? "ZEV" : "unknown";
    // The hoard file has no signature; only its exact size tells it apart.
    auto size = RegularFileSize(path);
    if (size && *size == HamFileSize && IsHamFile(path))
        return "HAM";
    return "unknown";
}
} // namespace

int CmdCheck(const Args& args)
{
    if (WantsHelp(args)) {
        std::cout << "usage: zevtool check FILE...\n"
                     "Prints FILE: KIND for each file, KIND one of HOG, PIG, POG, SND, ZEV, HAM or unknown.\n";
        return 0;
    }
    auto parsed = ParseArgs(args, {}, {});
    if (parsed.Positional.empty())
        throw UsageError("usage: zevtool check FILE...");
    for (const auto& path : parsed.Positional)
        std::cout << path << ": " << KindOf(path) << '\n';
    return 0;
}

} // namespace zev::tool

#include "core/base/ScratchFiles.h"

#include "core/base/PairCommitRecord.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"

#include <string_view>

namespace zev {

namespace {
std::string ScratchStem(const std::string& targetPath) { return "." + FileNamePart(targetPath) + ".zev-"; }

std::string DirectoryOf(const std::string& targetPath)
{
    std::string dir = DirectoryPart(targetPath);
    return dir.empty() ? std::string("./") : dir;
}

// The process id in "<stem><digits>-XXXXXX", or 0 when the name does not have that shape.
std::uint64_t ProcessOf(std::string_view rest)
{
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10 || rest.size() - dash - 1 != 6)
        return 0;
    long long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 && pid <= 0xffffffff ? static_cast<std::uint64_t>(pid) : 0;
}
} // namespace

std::string ScratchPrefix(const std::string& targetPath)
{
    std::string dir = DirectoryPart(targetPath);
    if (dir.empty())
        dir = "./";
    return dir + ScratchStem(targetPath) + std::to_string(platform::ProcessId()) + "-";
}

void RemoveStaleScratchFiles(const std::string& targetPath) noexcept
{
    try {
        const std::string dir = DirectoryOf(targetPath);
        const std::string stem = ScratchStem(targetPath);
        const std::vector<std::string> names = platform::FolderNames(dir);
        // A pair commit cut short is finished first: its scratch files are the new pair.
        FinishPairCommits(dir, names);
        for (const std::string& name : names) {
            if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0)
                continue;
            const std::uint64_t pid = ProcessOf(std::string_view(name).substr(stem.size()));
            if (pid != 0 && pid != platform::ProcessId() && platform::ProcessGone(pid))
                platform::RemoveFile(JoinPath(dir, name));
        }
    } catch (...) {
        // Tidying up is a courtesy; it never stops a save.
    }
}

void IgnoreFileSizeLimitSignal() noexcept { platform::IgnoreFileSizeLimitSignal(); }

} // namespace zev

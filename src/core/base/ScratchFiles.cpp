#include "core/base/ScratchFiles.h"

#include "core/base/Paths.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace zev {

namespace {
std::string ScratchStem(const std::string& targetPath) { return "." + FileNamePart(targetPath) + ".zev-"; }

std::string DirectoryOf(const std::string& targetPath)
{
    std::string dir = DirectoryPart(targetPath);
    return dir.empty() ? std::string("./") : dir;
}

// The process id in "<stem><digits>-XXXXXX", or 0 when the name does not have that shape.
pid_t ProcessOf(std::string_view rest)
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
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }
} // namespace

std::string ScratchPrefix(const std::string& targetPath)
{
    std::string dir = DirectoryPart(targetPath);
    if (dir.empty())
        dir = "./";
    return dir + ScratchStem(targetPath) + std::to_string(::getpid()) + "-";
}

void RemoveStaleScratchFiles(const std::string& targetPath) noexcept
{
    try {
        const std::string dir = DirectoryOf(targetPath);
        const std::string stem = ScratchStem(targetPath);
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name(e->d_name);
            if (name.size() <= stem.size() || name.substr(0, stem.size()) != stem)
                continue;
            const pid_t pid = ProcessOf(name.substr(stem.size()));
            if (pid != 0 && pid != ::getpid() && ProcessGone(pid))
                ::unlink(JoinPath(dir, std::string(name)).c_str());
        }
        ::closedir(d);
    } catch (...) {
        // Tidying up is a courtesy; it never stops a save.
    }
}

void IgnoreFileSizeLimitSignal() noexcept { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace zev

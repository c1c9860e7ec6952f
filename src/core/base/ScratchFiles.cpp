#include "core/base/ScratchFiles.h"

#include "core/base/PairCommitRecord.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace zev {

namespace {
constexpr std::string_view ScratchMark = ".zev-";

std::string ScratchStem(const std::string& targetPath) { return "." + FileNamePart(targetPath) + std::string(ScratchMark); }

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

// A folder's names that may be scratch files, by the stem they begin with. A target's own name
// can hold the mark, so every place of it is a possible end of the stem.
using ScratchNames = std::map<std::string, std::vector<std::string>, std::less<>>;

ScratchNames ListScratchNames(const std::string& dir)
{
    ScratchNames byStem;
    std::vector<std::string> names = platform::FolderNames(dir);
    // A pair commit cut short is finished first: its scratch files are the new pair.
    FinishPairCommits(dir, names);
    for (std::string& name : names) {
        if (name.size() < 2 || name[0] != '.')
            continue;
        for (std::size_t at = name.find(ScratchMark, 2); at != std::string::npos; at = name.find(ScratchMark, at + 1))
            byStem[name.substr(0, at + ScratchMark.size())].push_back(name);
    }
    return byStem;
}

void RemoveStale(const std::string& dir, const std::string& stem, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const std::uint64_t pid = ProcessOf(std::string_view(name).substr(stem.size()));
        if (pid != 0 && pid != platform::ProcessId() && platform::ProcessGone(pid))
            platform::RemoveFile(JoinPath(dir, name));
    }
}

std::atomic<std::uint64_t> Listings{0};

struct Sweeps {
    std::mutex Lock;
    int Open = 0;                                  // ScratchSweep objects alive
    std::map<std::string, ScratchNames> Listed;    // by folder, while any is
};

Sweeps& SweepState()
{
    static Sweeps state;
    return state;
}
} // namespace

std::string ScratchPrefix(const std::string& targetPath)
{
    std::string dir = DirectoryPart(targetPath);
    if (dir.empty())
        dir = "./";
    // The parts are joined without a separator, so the folder must end in its own slash, as "./"
    // does.
    return dir + ScratchStem(targetPath) + std::to_string(platform::ProcessId()) + "-";
}

void RemoveStaleScratchFiles(const std::string& targetPath) noexcept
{
    try {
        const std::string dir = DirectoryOf(targetPath);
        const std::string stem = ScratchStem(targetPath);
        Sweeps& sweeps = SweepState();
        std::unique_lock<std::mutex> guard(sweeps.Lock);
        if (sweeps.Open == 0) {
            guard.unlock();
            ++Listings;
            const ScratchNames names = ListScratchNames(dir);
            if (const auto found = names.find(stem); found != names.end())
                RemoveStale(dir, stem, found->second);
            return;
        }
        auto listed = sweeps.Listed.find(dir);
        if (listed == sweeps.Listed.end()) {
            ++Listings;
            listed = sweeps.Listed.emplace(dir, ListScratchNames(dir)).first;
        }
        // Each stem is seen to once: what it removes is gone, what it leaves belongs to a live writer.
        if (auto found = listed->second.find(stem); found != listed->second.end()) {
            const std::vector<std::string> names = std::move(found->second);
            listed->second.erase(found);
            guard.unlock();
            RemoveStale(dir, stem, names);
        }
    } catch (...) {
        // Tidying up is a courtesy; it never stops a save.
    }
}

ScratchSweep::ScratchSweep()
{
    Sweeps& sweeps = SweepState();
    const std::lock_guard<std::mutex> guard(sweeps.Lock);
    ++sweeps.Open;
}

ScratchSweep::~ScratchSweep()
{
    Sweeps& sweeps = SweepState();
    const std::lock_guard<std::mutex> guard(sweeps.Lock);
    if (--sweeps.Open == 0)
        sweeps.Listed.clear();
}

std::uint64_t ScratchSweep::FolderListings() { return Listings; }

void IgnoreFileSizeLimitSignal() noexcept { platform::IgnoreFileSizeLimitSignal(); }

} // namespace zev

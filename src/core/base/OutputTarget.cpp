#include "core/base/OutputTarget.h"

#include "core/base/Platform.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

namespace zev {

namespace fs = std::filesystem;

namespace {
std::atomic<bool> ReadOnlyAllowed{false};
std::mutex QuestionLock;
ReadOnlyQuestion Question;
// As many links as the system itself follows before it gives up.
constexpr int MostLinks = 40;
} // namespace

void AllowReplacingReadOnlyFiles(bool allow) { ReadOnlyAllowed = allow; }

bool ReplacingReadOnlyFilesAllowed() { return ReadOnlyAllowed; }

void AskBeforeReplacingReadOnlyFiles(ReadOnlyQuestion ask)
{
    const std::lock_guard lock(QuestionLock);
    Question = std::move(ask);
}

namespace {
bool UserAgreesToReplace(const std::string& path)
{
    ReadOnlyQuestion ask;
    {
        const std::lock_guard lock(QuestionLock);
        ask = Question;
    }
    return ask && ask(path); // asked unlocked: the question may take as long as the user does
}
} // namespace

std::string FollowLinks(const std::string& path)
{
    std::error_code ec;
    fs::path p = platform::FsPath(path);
    for (int i = 0; i < MostLinks; ++i) {
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return i == 0 ? path : platform::Utf8(p);
        const fs::path to = fs::read_symlink(p, ec);
        if (ec)
            return path;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return path;
}

std::string OutputTargetFor(const std::string& path)
{
    const std::string target = FollowLinks(path);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(platform::FsPath(target), ec);
    if (ec || !fs::exists(st) || fs::is_directory(st))
        return target; // a new file, or a folder the writer reports in its own words
    if (!fs::is_regular_file(st))
        throw IoError(path + " is not a regular file");
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((st.permissions() & anyWrite) == fs::perms::none && !ReadOnlyAllowed && !UserAgreesToReplace(path))
        throw ReadOnlyFileError(path + " is read-only");
    return target;
}

} // namespace zev

#include "core/base/FileBackups.h"

#include "core/base/Error.h"
#include "core/base/OutputTarget.h"
#include "core/base/Platform.h"

#include <filesystem>
#include <system_error>

namespace zev {

namespace fs = std::filesystem;

void FileBackups::KeepBefore(const std::string& target)
{
    std::error_code ec;
    const fs::path from = platform::FsPath(FollowLinks(target)); // the file a link leads to, which the save replaces
    if (!fs::is_regular_file(from, ec))
        return;
    const fs::path canonical = fs::weakly_canonical(from, ec);
    const std::string key = ec ? target : platform::Utf8(canonical);
    if (Kept.count(key))
        return;
    const std::string backup = target + "~";
    const fs::path to = platform::FsPath(backup);
    if (fs::exists(fs::symlink_status(to, ec))) {
        if (fs::is_directory(fs::symlink_status(to, ec)))
            ThrowIo(backup, "a folder of this name is in the way of the backup");
        if (!fs::remove(to, ec) || ec)
            ThrowIo(backup, "the old backup cannot be deleted: " + ec.message());
    }
    // A hard link costs nothing and leaves the file in place until the save renames over it; where
    // links are not possible, a copy serves.
    fs::create_hard_link(from, to, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec)
            ThrowIo(backup, "the backup cannot be written: " + ec.message());
    }
    Kept.insert(key);
}

} // namespace zev

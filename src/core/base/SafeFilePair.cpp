#include "core/base/SafeFilePair.h"

#include "core/base/Error.h"
#include "core/base/PairCommitRecord.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/ScratchFiles.h"
#include "core/base/TextFunctions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace zev {

namespace {
// The old first file stays reachable under a name of its own until the second file is in place, so
// it can be put back. A hard link keeps the target in place meanwhile; without hard links, a rename.
class KeptFile {
public:
    explicit KeptFile(const std::string& target) : Target(target)
    {
        if (!platform::Exists(target))
            return;
        Kept = FormerFilePath(target);
        platform::RemoveFile(Kept);
        if (platform::HardLink(target, Kept)) {
            Linked = true;
            return;
        }
        if (!platform::ReplaceFile(target, Kept))
            ThrowIo(FileNamePart(target), std::string("cannot be kept for putting back: ") + std::strerror(errno));
    }
    ~KeptFile()
    {
        if (!Kept.empty() && !Restored)
            platform::RemoveFile(Kept);
    }
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Before the new file is in place: undo a rename (a hard link needs nothing).
    void Undo() noexcept
    {
        if (!Kept.empty() && !Linked && platform::ReplaceFile(Kept, Target))
            Restored = true;
    }
    // After the new file is in place: the old one goes back over it (or the new one goes).
    void PutBack() noexcept
    {
        if (Kept.empty()) {
            platform::RemoveFile(Target);
            return;
        }
        if (platform::ReplaceFile(Kept, Target))
            Restored = true;
    }

private:
    std::string Target;
    std::string Kept;
    bool Linked = false;
    bool Restored = false;
};
} // namespace

void CommitPair(SafeFileWriter& first, SafeFileWriter& second)
{
    if (first.IsOpen())
        first.Finish();
    if (second.IsOpen())
        second.Finish();
    // From the record to its removal the commit is one step: a request to stop waits for its end,
    // and a kill leaves the record for the next program that reads or writes here to finish.
    const platform::InterruptsHeld hold;
    PairCommitFiles files{first.Target(), first.ScratchPath(), std::string(), second.Target(), second.ScratchPath()};
    if (platform::Exists(first.Target()))
        files.Former = FormerFilePath(first.Target());
    std::optional<PairCommitRecord> record;
    if (!files.FirstScratch.empty() && !files.SecondScratch.empty() &&
        DirectoryPart(files.FirstTarget) == DirectoryPart(files.SecondTarget))
        record.emplace(files);
    KeptFile kept(first.Target());
    try {
        SafeFileWriter::CountStep(first.Target());
        first.PutInPlace();
    } catch (...) {
        kept.Undo();
        throw;
    }
    PairCommitMidpoint();
    try {
        SafeFileWriter::CountStep(second.Target());
        second.PutInPlace();
    } catch (...) {
        kept.PutBack();
        throw;
    }
}

void CheckFreeSpace(const std::string& path, std::uint64_t bytes, const std::string& what)
{
    std::string dir = DirectoryPart(path);
    if (dir.empty())
        dir = "./";
    const auto space = platform::FreeBytes(dir);
    if (!space)
        return;
    const std::uint64_t free = *space;
    if (free < bytes)
        ThrowIo(what, "not enough space on the disk: " + GroupDigits(bytes) + " bytes needed, " + GroupDigits(free) +
                          " free in " + dir);
}

} // namespace zev

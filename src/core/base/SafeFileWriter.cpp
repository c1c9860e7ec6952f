#include "core/base/SafeFileWriter.h"

#include "core/base/Error.h"
#include "core/base/OutputTarget.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/ScratchFiles.h"
#include "core/base/SourceFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace zev {

namespace {
std::atomic<std::uint64_t> WriteCounter{0};
std::atomic<std::uint64_t> FailAt{0};
std::atomic<bool> RefuseCopies{false};
std::atomic<bool> RefuseUnnamed{false};
std::atomic<std::uint64_t> KernelCopied{0};

// Big enough that a rebuild makes few calls, small enough to stay out of the way.
constexpr std::size_t BufferSize = std::size_t{1} << 20;
// Ranges below this are cheaper read into the buffer than copied by a call of their own.
constexpr std::uint64_t KernelCopyMinimum = std::uint64_t{1} << 16;
constexpr std::uint64_t PageSize = 4096;
// Copies from which on the old file's cached pages are let go first: for a few megabytes that
// costs about what it saves (pages it cannot drop make the kernel drain every processor's lists).
constexpr std::uint64_t ForgetMinimum = std::uint64_t{16} << 20;

bool KernelCopyUnsupported(int err)
{
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EPERM ||
           err == EBADF || err == ETXTBSY;
}
} // namespace

void SafeFileWriter::FailAtWrite(std::uint64_t n)
{
    WriteCounter = 0;
    FailAt = n;
}

std::uint64_t SafeFileWriter::WritesSeen() { return WriteCounter; }

void SafeFileWriter::RefuseKernelCopy(bool refuse) { RefuseCopies = refuse; }

std::uint64_t SafeFileWriter::KernelCopiedBytes() { return KernelCopied; }

void SafeFileWriter::RefuseUnnamedFiles(bool refuse) { RefuseUnnamed = refuse; }

SafeFileWriter::SafeFileWriter(std::string targetPath, Placement placement)
    : TargetPath(OutputTargetFor(targetPath))
{
    IgnoreFileSizeLimitSignal();
    if (placement == Placement::Relink && OpenUnnamed())
        return;
    RemoveStaleScratchFiles(TargetPath);
    if (placement == Placement::RenameUnnamed && OpenUnnamed()) {
        NameWhenFinished = true;
        platform::TakePermissions(Fd, TargetPath);
        return;
    }
    std::string dir = DirectoryPart(TargetPath);
    if (dir.empty())
        dir = "./";
    const int fd = platform::CreateScratchFile(ScratchPrefix(TargetPath), TargetPath, Scratch);
    if (fd < 0)
        ThrowIo(FileNamePart(TargetPath),
                std::string("cannot create a scratch file in ") + dir + ": " + std::strerror(errno));
    Fd = fd;
}

bool SafeFileWriter::OpenUnnamed()
{
    if (RefuseUnnamed)
        return false;
    std::string dir = DirectoryPart(TargetPath);
    if (dir.empty())
        dir = ".";
    const int fd = platform::OpenUnnamedFile(dir);
    if (fd < 0)
        return false; // no such folder, or one that cannot hold unnamed files: the named path says why
    Fd = fd;
    Unnamed = true;
    return true;
}

void SafeFileWriter::NameUnnamed()
{
    // The same shape of name as a named scratch file, so that one left by a kill is tidied alike.
    static std::atomic<std::uint32_t> counter{0};
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string prefix = ScratchPrefix(TargetPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint32_t n = counter++;
        std::string name = prefix;
        for (int k = 0; k < 6; ++k, n /= 36)
            name += Letters[n % 36];
        if (platform::LinkUnnamedFile(Fd, name)) {
            Scratch = std::move(name);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    ThrowIo(FileNamePart(TargetPath), std::string("cannot name the scratch file: ") + std::strerror(errno));
}

void SafeFileWriter::LinkInPlace()
{
    auto link = [&] { return platform::LinkUnnamedFile(Fd, TargetPath); };
    // A new name costs the link alone; a file being replaced hands on its permissions first.
    bool done = link();
    if (!done && errno == EEXIST) {
        if (platform::TakePermissions(Fd, TargetPath) == platform::Found::Folder)
            ThrowIo(FileNamePart(TargetPath), "cannot replace the file: it is a folder");
        if (!platform::RemoveFile(TargetPath) && errno != ENOENT)
            ThrowIo(FileNamePart(TargetPath), std::string("cannot replace the file: ") + std::strerror(errno));
        done = link();
    }
    if (!done)
        ThrowIo(FileNamePart(TargetPath), std::string("cannot put the file in place: ") + std::strerror(errno));
    const int fd = Fd;
    Fd = -1;
    Committed = true;
    platform::CloseFile(fd); // the data are already in the file; only the descriptor goes
}

SafeFileWriter::~SafeFileWriter()
{
    if (!Committed)
        Abandon();
}

void SafeFileWriter::Abandon() noexcept
{
    if (Fd >= 0) {
        platform::CloseFile(Fd);
        Fd = -1;
    }
    if (!Scratch.empty())
        platform::RemoveFile(Scratch);
}

void SafeFileWriter::CountStep(const std::string& target)
{
    const auto n = ++WriteCounter;
    if (FailAt != 0 && n == FailAt)
        ThrowIo(FileNamePart(target), "write failed (injected)");
}

void SafeFileWriter::CountWrite() { CountStep(TargetPath); }

void SafeFileWriter::CheckOpen(const char* what) const
{
    if (Fd < 0 || Committed || Finished)
        ThrowIo(FileNamePart(TargetPath), std::string(what) + " after the file was closed");
}

void SafeFileWriter::WriteOut(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const std::int64_t n = platform::WriteSome(Fd, data, size);
        if (n <= 0)
            ThrowIo(FileNamePart(TargetPath), std::string("write failed: ") + std::strerror(n < 0 ? errno : ENOSPC));
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void SafeFileWriter::FlushBuffer()
{
    if (Buffer.empty())
        return;
    WriteOut(Buffer.data(), Buffer.size());
    Buffer.clear();
}

void SafeFileWriter::Flush()
{
    CheckOpen("write");
    FlushBuffer();
}

void SafeFileWriter::StartWriteOut()
{
    Flush();
    platform::StartWriteBack(Fd);
}

void SafeFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    CheckOpen("write");
    CountWrite();
    if (Buffer.capacity() < BufferSize)
        Buffer.reserve(BufferSize);
    if (bytes.size() > BufferSize - Buffer.size())
        FlushBuffer();
    if (bytes.size() >= BufferSize)
        WriteOut(bytes.data(), bytes.size());
    else
        Buffer.insert(Buffer.end(), bytes.begin(), bytes.end());
    Written += bytes.size();
}

bool SafeFileWriter::KernelCopy(const SourceFile& source, std::uint64_t& offset, std::uint64_t& left)
{
    if (KernelCopyRefused || RefuseCopies)
        return false;
    while (left > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, std::uint64_t{1} << 30));
        const std::int64_t done = platform::KernelCopy(source.Descriptor(), offset, Fd, n);
        if (done < 0 && KernelCopyUnsupported(errno) && left > 0) {
            KernelCopyRefused = true;
            return false;
        }
        if (done < 0)
            ThrowIo(FileNamePart(TargetPath), std::string("write failed: ") + std::strerror(errno));
        if (done == 0)
            return false; // the source ended early: the read path says so
        offset += static_cast<std::uint64_t>(done);
        left -= static_cast<std::uint64_t>(done);
        KernelCopied += static_cast<std::uint64_t>(done);
    }
    return true;
}

void SafeFileWriter::CopyFrom(const SourceFile& source, std::uint64_t offset, std::uint64_t size)
{
    CheckOpen("write");
    CountWrite();
    source.CheckRange(offset, size);
    if (size == 0)
        return;
    if (Buffer.capacity() < BufferSize)
        Buffer.reserve(BufferSize);
    std::uint64_t left = size;
    if (size >= KernelCopyMinimum) {
        // Where the range starts at the same place within a page in both files, the bytes up to
        // the next page go through the buffer: the kernel copies whole pages about twice as fast
        // as the same pages shifted (a PIG's or sound file's data after its headers).
        const std::uint64_t into = offset % PageSize;
        if (into != 0 && into == (Written % PageSize)) {
            const auto head = static_cast<std::size_t>(PageSize - into);
            if (head > BufferSize - Buffer.size())
                FlushBuffer();
            const std::size_t at = Buffer.size();
            Buffer.resize(at + head);
            source.ReadAt(offset, Buffer.data() + at, head);
            offset += head;
            left -= head;
        }
        FlushBuffer();
        if (!OldFileForgotten && size >= ForgetMinimum) {
            // The old file's cached pages are of no more use once this one replaces it. Let go
            // now, they are what the copy's new pages are made of; taken fresh instead, they
            // cost far more where memory is shared, as in a virtual machine. A target that is
            // the source keeps its pages.
            OldFileForgotten = true;
            platform::ForgetCachedData(TargetPath, source.Descriptor());
        }
        KernelCopy(source, offset, left);
    }
    while (left > 0) {
        if (Buffer.size() == BufferSize)
            FlushBuffer();
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, BufferSize - Buffer.size()));
        const std::size_t at = Buffer.size();
        Buffer.resize(at + n);
        source.ReadAt(offset, Buffer.data() + at, n);
        offset += n;
        left -= n;
    }
    Written += size;
}

void SafeFileWriter::Commit()
{
    Finish();
    PutInPlace();
}

void SafeFileWriter::Finish()
{
    CheckOpen("commit");
    CountWrite();
    FlushBuffer();
    if (Unnamed && NameWhenFinished) {
        NameUnnamed(); // from here on a named scratch file like any other
        Unnamed = false;
    } else if (Unnamed) {
        Finished = true; // linked by its descriptor, so it stays open
        return;
    }
    const int fd = Fd;
    Fd = -1;
    if (platform::CloseFile(fd) != 0)
        ThrowIo(FileNamePart(TargetPath), std::string("write failed: ") + std::strerror(errno));
}

void SafeFileWriter::PutInPlace()
{
    if (Unnamed && Finished && !Committed) {
        LinkInPlace();
        return;
    }
    if (Fd >= 0 || Committed)
        ThrowIo(FileNamePart(TargetPath), "the scratch file is not finished");
    if (!platform::ReplaceFile(Scratch, TargetPath))
        ThrowIo(FileNamePart(TargetPath), std::string("cannot replace the file: ") + std::strerror(errno));
    Committed = true;
}

} // namespace zev

#include "core/base/SafeFileWriter.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/ScratchFiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zev {

namespace {
std::atomic<std::uint64_t> WriteCounter{0};
std::atomic<std::uint64_t> FailAt{0};
} // namespace

void SafeFileWriter::FailAtWrite(std::uint64_t n)
{
    WriteCounter = 0;
    FailAt = n;
}

std::uint64_t SafeFileWriter::WritesSeen() { return WriteCounter; }

SafeFileWriter::SafeFileWriter(std::string targetPath) : TargetPath(std::move(targetPath))
{
    IgnoreFileSizeLimitSignal();
    RemoveStaleScratchFiles(TargetPath);
    std::string dir = DirectoryPart(TargetPath);
    if (dir.empty())
        dir = "./";
    std::string pattern = ScratchPrefix(TargetPath) + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        ThrowIo(FileNamePart(TargetPath),
                std::string("cannot create a scratch file in ") + dir + ": " + std::strerror(errno));
    Scratch.assign(buf.data());
    // mkstemp makes the file private; a saved game file should get the usual permissions, or keep
    // those of the file it replaces.
    struct stat st {};
    if (::stat(TargetPath.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    File = ::fdopen(fd, "wb");
    if (!File) {
        ::close(fd);
        ::unlink(Scratch.c_str());
        ThrowIo(FileNamePart(TargetPath), "cannot open the scratch file");
    }
    std::setvbuf(File, nullptr, _IOFBF, 1 << 20);
}

SafeFileWriter::~SafeFileWriter()
{
    if (!Committed)
        Abandon();
}

void SafeFileWriter::Abandon() noexcept
{
    if (File) {
        std::fclose(File);
        File = nullptr;
    }
    if (!Scratch.empty())
        ::unlink(Scratch.c_str());
}

void SafeFileWriter::CountStep(const std::string& target)
{
    const auto n = ++WriteCounter;
    if (FailAt != 0 && n == FailAt)
        ThrowIo(FileNamePart(target), "write failed (injected)");
}

void SafeFileWriter::CountWrite() { CountStep(TargetPath); }

void SafeFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    if (!File || Committed)
        ThrowIo(FileNamePart(TargetPath), "write after the file was closed");
    CountWrite();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), File) != bytes.size())
        ThrowIo(FileNamePart(TargetPath), std::string("write failed: ") + std::strerror(errno));
    Written += bytes.size();
}

void SafeFileWriter::Commit()
{
    Finish();
    PutInPlace();
}

void SafeFileWriter::Finish()
{
    if (!File || Committed)
        ThrowIo(FileNamePart(TargetPath), "commit after the file was closed");
    CountWrite();
    const bool flushed = std::fflush(File) == 0;
    const int err = errno;
    const bool closed = std::fclose(File) == 0;
    File = nullptr;
    if (!flushed || !closed)
        ThrowIo(FileNamePart(TargetPath), std::string("write failed: ") + std::strerror(flushed ? errno : err));
}

void SafeFileWriter::PutInPlace()
{
    if (File || Committed)
        ThrowIo(FileNamePart(TargetPath), "the scratch file is not finished");
    if (std::rename(Scratch.c_str(), TargetPath.c_str()) != 0)
        ThrowIo(FileNamePart(TargetPath), std::string("cannot replace the file: ") + std::strerror(errno));
    Committed = true;
}

} // namespace zev

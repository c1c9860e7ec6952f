#include "core/base/SourceFile.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zev {

SourceFile::SourceFile(std::string path) : FilePath(std::move(path))
{
    // O_NONBLOCK: a FIFO must be refused below, not wait in open() for a writer.
    Fd = ::open(FilePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        ThrowIo(FileNamePart(FilePath),
                std::string("cannot be opened for reading: ") + std::strerror(errno) + " (" + FilePath + ")");
    struct stat st {};
    if (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        ::close(Fd);
        Fd = -1;
        ThrowIo(FileNamePart(FilePath), dir ? "is a directory, not a file (" + FilePath + ")"
                                            : "is not a regular file (" + FilePath + ")");
    }
    ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    Length = static_cast<std::uint64_t>(st.st_size);
}

SourceFile::~SourceFile()
{
    if (Fd >= 0)
        ::close(Fd);
}

void SourceFile::CheckRange(std::uint64_t offset, std::uint64_t count) const
{
    if (offset > Length || count > Length - offset)
        ThrowFormat(FileNamePart(FilePath), "read of " + GroupDigits(count) + " bytes passes the end of the file",
                    offset);
}

void SourceFile::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const
{
    CheckRange(offset, count);
    while (count > 0) {
        const ssize_t n = ::pread(Fd, out, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ThrowIo(FileNamePart(FilePath), n < 0 ? std::string("read failed: ") + std::strerror(errno)
                                                  : std::string("read failed: the file became shorter"));
        out += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
}

Bytes SourceFile::Read(std::uint64_t offset, std::uint64_t count) const
{
    CheckRange(offset, count);
    Bytes out(static_cast<std::size_t>(count));
    ReadAt(offset, out.data(), out.size());
    return out;
}

} // namespace zev

/*
 * Opens a file once, remembers its size and serves reads by position. Requests pass CheckRange
 * before the descriptor is read; Read allocates the result and leaves the reading to ReadAt.
 */
#include "core/base/SourceFile.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace zev {

SourceFile::SourceFile(std::string path) : FilePath(std::move(path))
{
    Fd = platform::OpenForReading(FilePath, Length);
}

SourceFile::~SourceFile()
{
    if (Fd >= 0)
        platform::CloseFile(Fd);
}

void SourceFile::CheckRange(std::uint64_t offset, std::uint64_t count) const
{
    // Testing the offset first keeps the subtraction from wrapping, as offset + count could. With
    // a Length of 100, offset 90 and count 20, 20 > 10 is refused.
    if (offset > Length || count > Length - offset)
        ThrowFormat(FileNamePart(FilePath), "read of " + GroupDigits(count) + " bytes passes the end of the file",
                    offset);
}

void SourceFile::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const
{
    CheckRange(offset, count);
    // A read may return fewer bytes than asked, so the loop carries on from where it stopped; 0
    // means the end came early.
    while (count > 0) {
        const std::int64_t n = platform::ReadAt(Fd, out, count, offset);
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
    // Checked before allocating, so that a bad count cannot ask for a huge buffer.
    CheckRange(offset, count);
    Bytes out(static_cast<std::size_t>(count));
    ReadAt(offset, out.data(), out.size());
    return out;
}

} // namespace zev

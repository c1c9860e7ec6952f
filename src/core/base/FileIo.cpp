/*
 * Reads files whole or in part through C stdio streams, and writes them through SafeFileWriter.
 * Each read opens its own stream with OpenForReading and holds it in a FilePtr, so a throw halfway
 * still closes it. ReadFileFrom only works out a length and leaves the reading to ReadFileRange,
 * which measures the file again on the stream it reads from.
 */
#include "core/base/FileIo.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace zev {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Only regular files: a FIFO would block every read forever, and a device such as /dev/zero never ends.
FilePtr OpenForReading(const std::string& path)
{
    std::uint64_t size = 0;
    const int fd = platform::OpenForReading(path, size);
    FilePtr f(platform::StreamFor(fd));
    if (!f) {
        platform::CloseFile(fd);
        ThrowIo(FileNamePart(path), std::string("cannot be opened for reading: ") + std::strerror(errno) + " (" + path + ")");
    }
    return f;
}

void ReadExactly(std::FILE* f, std::uint8_t* into, std::size_t n, const std::string& path)
{
    // A length of zero skips the read, as an empty vector's data() may be null. A short count is
    // an error here even at the end of the file, because the caller has already checked the range.
    if (n > 0 && std::fread(into, 1, n, f) != n)
        ThrowIo(FileNamePart(path), "read failed");
}

} // namespace

std::optional<std::uint64_t> RegularFileSize(const std::string& path) { return platform::RegularFileSize(path); }

bool IsRegularFile(const std::string& path) { return RegularFileSize(path).has_value(); }

Bytes ReadWholeFile(const std::string& path)
{
    auto f = OpenForReading(path);
    Bytes out;
    std::uint8_t chunk[65536];
    for (;;) {
        // The size is not asked for beforehand; a chunk that comes back short ends the loop, and
        // ferror tells a failure from the end. 70 000 bytes arrive as 65 536 and then 4 464; a
        // file of exactly 65 536 takes a second read that returns 0.
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, f.get());
        out.insert(out.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (std::ferror(f.get()))
                ThrowIo(FileNamePart(path), "read failed");
            break;
        }
    }
    return out;
}

Bytes ReadFileHead(const std::string& path, std::size_t maxBytes)
{
    auto f = OpenForReading(path);
    // The full `maxBytes` is allocated before reading, whatever the file's size, then cut to what
    // arrived; a shorter file is no error.
    Bytes out(maxBytes);
    const std::size_t got = std::fread(out.data(), 1, maxBytes, f.get());
    if (std::ferror(f.get()))
        ThrowIo(FileNamePart(path), "read failed");
    out.resize(got);
    return out;
}

Bytes ReadFileRange(const std::string& path, std::uint64_t offset, std::uint64_t length)
{
    auto f = OpenForReading(path);
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        ThrowIo(FileNamePart(path), "cannot seek");
    const long end = std::ftell(f.get());
    if (end < 0)
        ThrowIo(FileNamePart(path), "cannot tell its size");
    const auto size = static_cast<std::uint64_t>(end);
    // The offset is tested first so that `size - offset` cannot wrap, and offset + length is never
    // formed because it could. With size 100 and offset 90, a length of 20 exceeds the 10 left and
    // is refused. Offset 100 with length 0 passes and gives no bytes.
    if (offset > size || length > size - offset)
        ThrowFormat(FileNamePart(path),
                    "block of " + GroupDigits(length) + " bytes lies beyond the end of the file (" + GroupDigits(size) +
                        " bytes)",
                    offset);
    if (std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0)
        ThrowIo(FileNamePart(path), "cannot seek");
    Bytes out(static_cast<std::size_t>(length));
    ReadExactly(f.get(), out.data(), out.size(), path);
    return out;
}

Bytes ReadFileFrom(const std::string& path, std::uint64_t offset)
{
    auto size = RegularFileSize(path);
    if (!size)
        ThrowIo(path, "cannot open the file");
    if (offset > *size)
        ThrowFormat(FileNamePart(path), "offset lies beyond the end of the file", offset);
    // If the file shrinks between the two measurements, ReadFileRange refuses the range; if it
    // grows, the new bytes are left out.
    return ReadFileRange(path, offset, *size - offset);
}

void WriteWholeFile(const std::string& path, const Bytes& data)
{
    SafeFileWriter w(path);
    w.Write(data);
    w.Commit();
}

void WriteExportFile(const std::string& path, const Bytes& data)
{
    SafeFileWriter w(path, SafeFileWriter::Placement::Relink);
    w.Write(data);
    w.Commit();
}

} // namespace zev

#include "core/sounds/SampleFile.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace zev {

TSampleFile::TSampleFile(std::string path) : FilePath(std::move(path))
{
    std::error_code ec;
    if (std::filesystem::is_directory(FilePath, ec))
        ThrowIo(FileNamePart(FilePath), "is a directory, not a file (" + FilePath + ")");
    File = std::fopen(FilePath.c_str(), "rb");
    if (!File)
        ThrowIo(FileNamePart(FilePath),
                std::string("cannot be opened for reading: ") + std::strerror(errno) + " (" + FilePath + ")");
    struct stat st {};
    if (::fstat(::fileno(File), &st) != 0) {
        Close();
        ThrowIo(FileNamePart(FilePath), "cannot tell its size");
    }
    FileSize = static_cast<std::uint64_t>(st.st_size);
}

TSampleFile::~TSampleFile() { Close(); }

void TSampleFile::Close()
{
    if (File)
        std::fclose(File);
    File = nullptr;
}

void TSampleFile::Check(std::int64_t offset, std::int64_t length) const
{
    if (offset < 0 || length < 0 || static_cast<std::uint64_t>(offset) > FileSize ||
        static_cast<std::uint64_t>(length) > FileSize - static_cast<std::uint64_t>(offset))
        ThrowFormat(FileNamePart(FilePath),
                    "block of " + GroupDigits(static_cast<std::uint64_t>(length < 0 ? 0 : length)) +
                        " bytes lies beyond the end of the file (" + GroupDigits(FileSize) + " bytes)",
                    static_cast<std::uint64_t>(offset < 0 ? 0 : offset));
}

void TSampleFile::SeekTo(std::int64_t offset)
{
    if (!File)
        ThrowIo(FileNamePart(FilePath), "read after the file was closed");
    if (::fseeko(File, static_cast<off_t>(offset), SEEK_SET) != 0)
        ThrowIo(FileNamePart(FilePath), "cannot seek");
}

Bytes TSampleFile::Read(std::int64_t offset, std::int64_t length)
{
    Check(offset, length);
    SeekTo(offset);
    Bytes out(static_cast<std::size_t>(length));
    if (!out.empty() && std::fread(out.data(), 1, out.size(), File) != out.size())
        ThrowIo(FileNamePart(FilePath), "read failed");
    return out;
}

void TSampleFile::CopyTo(SafeFileWriter& out, std::int64_t offset, std::int64_t length, std::size_t pieceSize)
{
    Check(offset, length);
    if (length == 0)
        return;
    SeekTo(offset);
    Buffer.resize(pieceSize);
    auto left = static_cast<std::uint64_t>(length);
    while (left > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, pieceSize));
        if (std::fread(Buffer.data(), 1, n, File) != n)
            ThrowIo(FileNamePart(FilePath), "read failed");
        out.Write(std::span<const std::uint8_t>(Buffer.data(), n));
        left -= n;
    }
}

} // namespace zev

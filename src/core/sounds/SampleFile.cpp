/*
 * Opens a file once, notes its size, and checks every range against that size before reading it or
 * copying it to a writer.
 */
#include "core/sounds/SampleFile.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"

namespace zev {

SampleFile::SampleFile(std::string path) : FilePath(std::move(path))
{
    File = std::make_unique<SourceFile>(FilePath);
    // Kept separately so that Size and the range check still work after Close has released the
    // file.
    FileSize = File->Size();
}

SampleFile::~SampleFile() = default;

void SampleFile::Close() { File.reset(); }

// The length is compared with what remains after the offset, because adding the two could
// overflow. In a 100-byte file, offset 90 allows up to 10 bytes and offset 100 only an empty
// range.
void SampleFile::Check(std::int64_t offset, std::int64_t length) const
{
    if (offset < 0 || length < 0 || static_cast<std::uint64_t>(offset) > FileSize ||
        static_cast<std::uint64_t>(length) > FileSize - static_cast<std::uint64_t>(offset))
        ThrowFormat(FileNamePart(FilePath),
                    "block of " + GroupDigits(static_cast<std::uint64_t>(length < 0 ? 0 : length)) +
                        " bytes lies beyond the end of the file (" + GroupDigits(FileSize) + " bytes)",
                    static_cast<std::uint64_t>(offset < 0 ? 0 : offset));
}

const SourceFile& SampleFile::Open() const
{
    if (!File)
        ThrowIo(FileNamePart(FilePath), "read after the file was closed");
    return *File;
}

Bytes SampleFile::Read(std::int64_t offset, std::int64_t length)
{
    Check(offset, length);
    return Open().Read(static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(length));
}

void SampleFile::CopyTo(SafeFileWriter& out, std::int64_t offset, std::int64_t length)
{
    Check(offset, length);
    // Returns before Open is called, so an empty copy succeeds even after Close, whereas an empty
    // Read throws.
    if (length == 0)
        return;
    out.CopyFrom(Open(), static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(length));
}

} // namespace zev

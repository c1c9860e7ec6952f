#pragma once
// A file opened read-only for one operation: ranges are read by position, or handed to a
// SafeFileWriter to copy. Every range is checked against the size the file had when opened.
#include "core/base/FileIo.h"

#include <cstdint>
#include <string>

namespace zev {

class SourceFile {
public:
    // IoError when the path is not a regular file or cannot be opened.
    explicit SourceFile(std::string path);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    std::uint64_t Size() const { return Length; }
    const std::string& Path() const { return FilePath; }
    int Descriptor() const { return Fd; }

    // Exactly `count` bytes from `offset`; FormatError when the range passes the end.
    void ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const;
    Bytes Read(std::uint64_t offset, std::uint64_t count) const;
    // FormatError unless [offset, offset + count) lies inside the file.
    void CheckRange(std::uint64_t offset, std::uint64_t count) const;

private:
    std::string FilePath;
    int Fd = -1;
    std::uint64_t Length = 0;
};

} // namespace zev

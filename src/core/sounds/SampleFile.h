#pragma once
// A file opened read-only for one operation, from which sample ranges are read or copied through one
// buffer. Every range is checked against the file's size before anything is read.
#include "core/base/FileIo.h"
#include "core/base/SafeFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zev {

class TSampleFile {
public:
    explicit TSampleFile(std::string path);
    ~TSampleFile();
    TSampleFile(const TSampleFile&) = delete;
    TSampleFile& operator=(const TSampleFile&) = delete;

    std::uint64_t Size() const { return FileSize; }
    const std::string& Path() const { return FilePath; }
    Bytes Read(std::int64_t offset, std::int64_t length);
    // Appends [offset, offset + length) to `out` in pieces of at most `pieceSize` bytes.
    void CopyTo(SafeFileWriter& out, std::int64_t offset, std::int64_t length, std::size_t pieceSize = 64000);
    void Close();

private:
    void Check(std::int64_t offset, std::int64_t length) const;
    void SeekTo(std::int64_t offset);

    std::string FilePath;
    std::FILE* File = nullptr;
    std::uint64_t FileSize = 0;
    Bytes Buffer;
};

} // namespace zev

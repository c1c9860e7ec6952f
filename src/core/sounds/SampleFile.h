#pragma once
// A file opened read-only for one operation, from which sample ranges are read or copied to a new
// file. Every range is checked against the file's size before anything is read.
#include "core/base/FileIo.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/SourceFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zev {

class SampleFile {
public:
    explicit SampleFile(std::string path);
    ~SampleFile();
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    std::uint64_t Size() const { return FileSize; }
    const std::string& Path() const { return FilePath; }
    Bytes Read(std::int64_t offset, std::int64_t length);
    // Appends [offset, offset + length) to `out`.
    void CopyTo(SafeFileWriter& out, std::int64_t offset, std::int64_t length);
    void Close();

private:
    void Check(std::int64_t offset, std::int64_t length) const;
    const SourceFile& Open() const;

    std::string FilePath;
    std::unique_ptr<SourceFile> File;
    std::uint64_t FileSize = 0;
};

} // namespace zev

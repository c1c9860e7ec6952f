#pragma once
// The one way whole files are written: into a scratch file beside the target, then renamed over it.
// Until Commit() succeeds the target is untouched, so a failed save never loses the old file, and
// a file can be rewritten from itself (the old one stays readable until the rename).
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace zev {

class SafeFileWriter {
public:
    explicit SafeFileWriter(std::string targetPath);
    ~SafeFileWriter(); // removes the scratch file unless committed
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Write(const std::vector<std::uint8_t>& bytes) { Write(std::span<const std::uint8_t>(bytes)); }
    void WriteByte(std::uint8_t b) { Write(std::span<const std::uint8_t>(&b, 1)); }
    std::uint64_t BytesWritten() const { return Written; }
    const std::string& Target() const { return TargetPath; }
    const std::string& ScratchPath() const { return Scratch; }

    // Flushes, closes and renames the scratch file over the target.
    void Commit();

    // The two halves of Commit, for files committed together (see SafeFilePair.h): Finish flushes
    // and closes the scratch file; PutInPlace renames it over the target.
    void Finish();
    void PutInPlace();
    bool IsOpen() const { return File != nullptr; }

    // One more step for the failure hook to count (and fail at), named after `target`.
    static void CountStep(const std::string& target);

    // Test hook: make the Nth Write() (counting from 1 across all writers; Commit counts as one
    // more write) throw IoError. 0 switches it off. Returns the number of writes seen so far.
    static void FailAtWrite(std::uint64_t n);
    static std::uint64_t WritesSeen();

private:
    void CountWrite();
    void Abandon() noexcept;

    std::string TargetPath;
    std::string Scratch;
    std::FILE* File = nullptr;
    std::uint64_t Written = 0;
    bool Committed = false;
};

} // namespace zev

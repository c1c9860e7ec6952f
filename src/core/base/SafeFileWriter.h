#pragma once
// The one way whole files are written: into a scratch file beside the target, then renamed over it.
// Until Commit() succeeds the target is untouched, so a failed save never loses the old file, and
// a file can be rewritten from itself (the old one stays readable until the rename). Small writes
// are gathered in the writer's own buffer; ranges of another file are copied inside the kernel.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zev {

class SourceFile;

class SafeFileWriter {
public:
    // How the finished file takes the target's place.
    enum class Placement {
        // A named scratch file renamed over the target: the old file stays whole until then.
        // Game files and documents.
        Rename,
        // An unnamed file (O_TMPFILE) linked under the target's name, an existing file removed
        // just before. For files the user can make again (exported pictures and sounds): no
        // half-written file is ever seen under the name, and no rename over an old file makes
        // the file system write the data out first. Where the folder cannot hold unnamed files
        // this is Rename.
        Relink,
        // As Rename, but the file is written without a name (O_TMPFILE) and given its scratch name
        // only when finished, so a writer killed before the end leaves nothing behind. The old
        // file stays whole until the rename, as with Rename; on ext4 that rename costs less than
        // one of a file named from the start (bench_replace_ways). Where the folder cannot hold
        // unnamed files this is Rename.
        RenameUnnamed,
    };
    explicit SafeFileWriter(std::string targetPath, Placement placement = Placement::Rename);
    ~SafeFileWriter(); // removes the scratch file unless committed
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Write(const std::vector<std::uint8_t>& bytes) { Write(std::span<const std::uint8_t>(bytes)); }
    void WriteByte(std::uint8_t b) { Write(std::span<const std::uint8_t>(&b, 1)); }
    // Appends `size` bytes of `source` from `offset` (FormatError when they pass its end). Large
    // ranges go from file to file inside the kernel (copy_file_range), falling back to reading and
    // writing where the file systems refuse; small ones join the buffer. Counts as one write.
    void CopyFrom(const SourceFile& source, std::uint64_t offset, std::uint64_t size);
    std::uint64_t BytesWritten() const { return Written; }
    const std::string& Target() const { return TargetPath; }
    const std::string& ScratchPath() const { return Scratch; }

    // Writes out what the buffer holds, so that a write error (a full disk, a size limit) shows
    // before steps that need the new file complete, such as backing up the old one.
    void Flush();
    // Flushes and has the system start writing the file out, without waiting. For the first file
    // of a pair: its data go to the disk while the second is written, instead of queueing at the
    // renames ahead of the freeing of the old files, which waits for them.
    void StartWriteOut();
    // Flushes, closes and renames the scratch file over the target.
    void Commit();

    // The two halves of Commit, for files committed together (see SafeFilePair.h): Finish flushes
    // and closes the scratch file; PutInPlace renames it over the target.
    void Finish();
    void PutInPlace();
    bool IsOpen() const { return Fd >= 0 && !Finished; }

    // One more step for the failure hook to count (and fail at), named after `target`.
    static void CountStep(const std::string& target);

    // Test hook: make the Nth Write() (counting from 1 across all writers; Commit counts as one
    // more write) throw IoError. 0 switches it off. Returns the number of writes seen so far.
    static void FailAtWrite(std::uint64_t n);
    static std::uint64_t WritesSeen();
    // Test hook: while set, the kernel refuses every copy as a file system without one does, so
    // CopyFrom reads and writes. KernelCopiedBytes counts what the kernel did copy, in all writers.
    static void RefuseKernelCopy(bool refuse);
    static std::uint64_t KernelCopiedBytes();
    // Test hook: while set, no folder holds unnamed files, so Relink writers rename.
    static void RefuseUnnamedFiles(bool refuse);

private:
    void CountWrite();
    void Abandon() noexcept;
    void CheckOpen(const char* what) const;
    void WriteOut(const std::uint8_t* data, std::size_t size);
    void FlushBuffer();
    bool KernelCopy(const SourceFile& source, std::uint64_t& offset, std::uint64_t& left);
    bool OpenUnnamed();
    void NameUnnamed();
    void LinkInPlace();

    std::string TargetPath;
    std::string Scratch;
    int Fd = -1;
    std::vector<std::uint8_t> Buffer; // filled up to its capacity, then written in one call
    bool KernelCopyRefused = false;   // once refused, this writer reads and writes
    bool OldFileForgotten = false;    // the target's cached pages were let go
    bool Unnamed = false;             // an O_TMPFILE file: Scratch stays empty while it is unnamed
    bool NameWhenFinished = false;    // RenameUnnamed: Finish links it under a scratch name
    bool Finished = false;
    std::uint64_t Written = 0;
    bool Committed = false;
};

} // namespace zev

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/SourceFile.h"

#include "common/TestSupport.h"

#include <filesystem>
#include <tuple>

using zev::SafeFileWriter;
using zev::test::ReadBytes;
using zev::test::TempDir;
using zev::test::WriteBytes;

namespace {
struct FailureHookOff {
    ~FailureHookOff() { SafeFileWriter::FailAtWrite(0); }
};

void WriteThreeParts(const std::string& path)
{
    SafeFileWriter w(path);
    w.Write(zev::test::ToBytes("new "));
    w.Write(zev::test::ToBytes("file "));
    w.Write(zev::test::ToBytes("content"));
    w.Commit();
}
} // namespace

TEST(SafeFileWriter, ReplacesTheTargetOnCommit)
{
    TempDir dir;
    const auto target = dir.File("a.hog");
    WriteBytes(target, zev::test::ToBytes("old"));
    WriteThreeParts(target);
    EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("new file content"));
    EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"a.hog"});
}

// Three writes and the commit: a failure at any one of them leaves the old file byte for byte and
// no scratch file behind.
TEST(SafeFileWriter, AFailureAtAnyWriteLeavesTheTargetUntouched)
{
    FailureHookOff off;
    for (std::uint64_t failAt = 1; failAt <= 4; ++failAt) {
        TempDir dir;
        const auto target = dir.File("a.hog");
        WriteBytes(target, zev::test::ToBytes("old content"));
        SafeFileWriter::FailAtWrite(failAt);
        EXPECT_THROW(WriteThreeParts(target), zev::IoError) << "failure at write " << failAt;
        SafeFileWriter::FailAtWrite(0);
        EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("old content")) << "failure at write " << failAt;
        EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"a.hog"}) << "failure at write " << failAt;
    }
}

TEST(SafeFileWriter, UncommittedWriterLeavesNothing)
{
    TempDir dir;
    {
        SafeFileWriter w(dir.File("new.pig"));
        w.Write(zev::test::ToBytes("partial"));
    }
    EXPECT_TRUE(zev::test::ListDir(dir.Path()).empty());
}

TEST(SafeFileWriter, RewritesAFileFromItself)
{
    TempDir dir;
    const auto target = dir.File("self.bin");
    WriteBytes(target, zev::test::ToBytes("abcdef"));
    {
        SafeFileWriter w(target);
        // Read the old file piecewise while the new one is being written.
        for (std::uint64_t i = 0; i < 6; i += 2) {
            auto part = zev::ReadFileRange(target, 4 - i, 2);
            w.Write(part);
        }
        w.Commit();
    }
    EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("efcdab"));
}

TEST(SafeFileWriter, MissingDirectoryIsAnIoError)
{
    TempDir dir;
    EXPECT_THROW(SafeFileWriter(dir.File("no/such/dir/x.hog")), zev::IoError);
}

TEST(SafeFileWriter, KeepsThePermissionsOfTheFileItReplaces)
{
    TempDir dir;
    const auto target = dir.File("perm.bin");
    WriteBytes(target, zev::test::ToBytes("x"));
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    WriteThreeParts(target);
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(FileIo, ReadsRangesWithSizeChecks)
{
    TempDir dir;
    const auto f = dir.File("r.bin");
    WriteBytes(f, zev::test::ToBytes("0123456789"));
    EXPECT_EQ(zev::ReadFileRange(f, 3, 4), zev::test::ToBytes("3456"));
    EXPECT_EQ(zev::ReadFileRange(f, 10, 0), zev::Bytes{});
    EXPECT_THROW(zev::ReadFileRange(f, 8, 3), zev::FormatError);
    EXPECT_THROW(zev::ReadFileRange(f, 11, 0), zev::FormatError);
    EXPECT_THROW(zev::ReadFileRange(f, 1, UINT64_MAX), zev::FormatError);
    EXPECT_EQ(zev::ReadFileHead(f, 100).size(), 10u);
    EXPECT_THROW(zev::ReadWholeFile(dir.File("missing")), zev::IoError);
    EXPECT_THROW(zev::ReadWholeFile(dir.Path()), zev::IoError); // a directory is not a file
    EXPECT_FALSE(zev::RegularFileSize(dir.Path()).has_value());
}

namespace {
struct KernelCopyOn {
    ~KernelCopyOn() { SafeFileWriter::RefuseKernelCopy(false); }
};

zev::Bytes Pattern(std::size_t size)
{
    zev::Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return b;
}
} // namespace

// Ranges of another file between ordinary writes, small (through the buffer) and large (in the
// kernel), with the kernel copy allowed and refused: the same bytes in the same order either way.
TEST(SafeFileWriter, CopiesRangesOfAnotherFileWithOrWithoutTheKernel)
{
    KernelCopyOn on;
    TempDir dir;
    const auto sourcePath = dir.File("old.hog");
    const zev::Bytes old = Pattern(3 << 20);
    WriteBytes(sourcePath, old);
    const std::vector<std::tuple<std::uint64_t, std::uint64_t>> ranges = {
        {5, 10}, {100, 0}, {1000, 200000}, {17, (2 << 20) + 3}, {(3 << 20) - 1, 1}, {0, 3 << 20}};
    for (const bool refuse : {false, true}) {
        SafeFileWriter::RefuseKernelCopy(refuse);
        const std::uint64_t before = SafeFileWriter::KernelCopiedBytes();
        const auto target = dir.File(refuse ? "refused.hog" : "kernel.hog");
        zev::Bytes expected;
        {
            const zev::SourceFile source(sourcePath);
            SafeFileWriter w(target);
            for (const auto& [offset, size] : ranges) {
                w.Write(zev::test::ToBytes("head"));
                w.CopyFrom(source, offset, size);
                const auto text = zev::test::ToBytes("head");
                expected.insert(expected.end(), text.begin(), text.end());
                expected.insert(expected.end(), old.begin() + static_cast<std::ptrdiff_t>(offset),
                                old.begin() + static_cast<std::ptrdiff_t>(offset + size));
            }
            EXPECT_EQ(w.BytesWritten(), expected.size());
            w.Commit();
        }
        EXPECT_TRUE(ReadBytes(target) == expected) << (refuse ? "refused" : "kernel");
        if (refuse) {
            EXPECT_EQ(SafeFileWriter::KernelCopiedBytes(), before);
        }
    }
}

TEST(SafeFileWriter, ACopyPastTheEndOfTheSourceIsAFormatErrorAndWritesNothing)
{
    TempDir dir;
    const auto sourcePath = dir.File("old.pig");
    WriteBytes(sourcePath, zev::test::ToBytes("0123456789"));
    const auto target = dir.File("new.pig");
    WriteBytes(target, zev::test::ToBytes("kept"));
    const zev::SourceFile source(sourcePath);
    for (const auto& [offset, size] : std::vector<std::tuple<std::uint64_t, std::uint64_t>>{
             {8, 3}, {11, 0}, {1, UINT64_MAX}}) {
        SafeFileWriter w(target);
        EXPECT_THROW(w.CopyFrom(source, offset, size), zev::FormatError) << offset << "+" << size;
    }
    EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("kept"));
    EXPECT_EQ(zev::test::ListDir(dir.Path()), (std::vector<std::string>{"new.pig", "old.pig"}));
    EXPECT_THROW(zev::SourceFile(dir.Path()), zev::IoError);
    EXPECT_THROW(zev::SourceFile(dir.File("missing")), zev::IoError);
}

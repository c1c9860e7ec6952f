#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/SafeFileWriter.h"

#include "common/TestSupport.h"

#include <filesystem>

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

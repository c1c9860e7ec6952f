#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/SafeFilePair.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/ScratchFiles.h"
#include "core/base/SourceFile.h"

#include "common/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <tlhelp32.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
// Windows files have no such permission bits.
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
#endif

#ifndef _WIN32
// A file that did not exist gets the usual permissions of a new file (0666 less the umask), by either
// placement; mkstemp's private 0600 must not show through.
TEST(SafeFileWriter, NewFilesGetTheUsualPermissions)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        for (const auto placement : {SafeFileWriter::Placement::Rename, SafeFileWriter::Placement::Relink}) {
            TempDir dir;
            const mode_t before = ::umask(mask);
            {
                SafeFileWriter w(dir.File("new.pig"), placement);
                w.Write(zev::test::ToBytes("x"));
                w.Commit();
            }
            ::umask(before);
            struct stat st {};
            ASSERT_EQ(::stat(dir.File("new.pig").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
        }
    }
}
#endif

// Once a file is finished nothing more is written to it, named or unnamed.
TEST(SafeFileWriter, WritingAfterFinishIsAnError)
{
    for (const auto placement : {SafeFileWriter::Placement::Rename, SafeFileWriter::Placement::Relink}) {
        TempDir dir;
        SafeFileWriter w(dir.File("a.pig"), placement);
        w.Write(zev::test::ToBytes("x"));
        w.Finish();
        EXPECT_THROW(w.Write(zev::test::ToBytes("more")), zev::IoError);
        EXPECT_THROW(w.Flush(), zev::IoError);
        w.PutInPlace();
        EXPECT_EQ(ReadBytes(dir.File("a.pig")), zev::test::ToBytes("x"));
    }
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
#ifdef _WIN32
// Windows hands out ids in multiples of four from the bottom: one this high never runs.
unsigned long DeadProcessId() { return 0xfffffff0UL; }
unsigned long OwnProcessId() { return ::GetCurrentProcessId(); }
unsigned long ParentProcessId()
{
    unsigned long parent = 0;
    const HANDLE all = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (bool more = ::Process32FirstW(all, &e) != 0; more; more = ::Process32NextW(all, &e) != 0)
        if (e.th32ProcessID == ::GetCurrentProcessId())
            parent = e.th32ParentProcessID;
    ::CloseHandle(all);
    return parent;
}
#else
// A process id that belonged to a process which has ended.
pid_t DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}
pid_t OwnProcessId() { return ::getpid(); }
pid_t ParentProcessId() { return ::getppid(); }
#endif
} // namespace

// A writer killed mid-write leaves its scratch file; the next writer of the same target removes it
// once its process is gone, and leaves those of running writers and of other targets alone.
TEST(SafeFileWriter, ScratchFilesOfWritersThatAreGoneAreRemovedByTheNextWriter)
{
    TempDir dir;
    const auto target = dir.File("a.hog");
    const std::string dead = ".a.hog.zev-" + std::to_string(DeadProcessId()) + "-Ab12Cd";
    const std::string live = ".a.hog.zev-" + std::to_string(ParentProcessId()) + "-Ef34Gh";
    const std::string other = ".b.hog.zev-" + std::to_string(DeadProcessId()) + "-Ij56Kl";
    const std::string unlike = ".a.hog.zev-notapid";
    for (const auto& name : {dead, live, other, unlike})
        WriteBytes(dir.File(name), zev::test::ToBytes("partial"));
    WriteThreeParts(target);
    std::vector<std::string> left = {live, unlike, other, "a.hog"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(zev::test::ListDir(dir.Path()), left);
}

// Inside a sweep (one command) each folder is listed once however many files go into it, and each
// written target still loses its stale scratch files while other targets keep theirs.
TEST(SafeFileWriter, ASweepListsEachFolderOnceAndStillTidiesEveryTarget)
{
    TempDir one, two;
    const std::string dead = std::to_string(DeadProcessId());
    const std::vector<std::string> stale = {".a.pig.zev-" + dead + "-Ab12Cd", ".b.pig.zev-" + dead + "-Ef34Gh",
                                            ".c.pig.zev-" + dead + "-Ij56Kl"};
    for (const auto& name : stale) {
        WriteBytes(one.File(name), zev::test::ToBytes("partial"));
        WriteBytes(two.File(name), zev::test::ToBytes("partial"));
    }
    const auto before = zev::ScratchSweep::FolderListings();
    {
        const zev::ScratchSweep sweep;
        for (const char* name : {"a.pig", "b.pig", "a.pig"}) {
            WriteThreeParts(one.File(name));
            WriteThreeParts(two.File(name));
        }
    }
    EXPECT_EQ(zev::ScratchSweep::FolderListings() - before, 2U);
    for (const TempDir* dir : {&one, &two})
        EXPECT_EQ(zev::test::ListDir(dir->Path()), (std::vector<std::string>{stale[2], "a.pig", "b.pig"}));
    // Once the sweep has ended, every writer looks again.
    WriteThreeParts(one.File("a.pig"));
    EXPECT_EQ(zev::ScratchSweep::FolderListings() - before, 3U);
}

TEST(SafeFileWriter, TheScratchFileCarriesTheWritersProcessId)
{
    TempDir dir;
    SafeFileWriter w(dir.File("a.pig"));
    EXPECT_EQ(zev::FileNamePart(w.ScratchPath()).rfind(".a.pig.zev-" + std::to_string(OwnProcessId()) + "-", 0), 0U);
}

#ifndef _WIN32
// Under a file-size limit the write fails like any other (no signal kills the program) and the
// scratch file goes.
TEST(SafeFileWriter, AFileSizeLimitIsAnOrdinaryWriteError)
{
    TempDir dir;
    const auto target = dir.File("big.pig");
    WriteBytes(target, zev::test::ToBytes("old"));
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SafeFileWriter w(target);
            w.Write(zev::Bytes(5000, 7));
            w.Commit();
        } catch (const zev::IoError& e) {
            ::_exit(std::string(e.what()).find("File too large") != std::string::npos ? 3 : 4);
        }
        ::_exit(5);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("old"));
    EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"big.pig"});
}
#endif

// The second file cannot be renamed into place (a directory holds its name): the first file, already
// in place, goes back, so the two stay a pair.
TEST(SafeFileWriter, WhenTheSecondOfAPairCannotBePutInPlaceTheFirstGoesBack)
{
    for (const bool firstExisted : {true, false}) {
        TempDir dir;
        if (firstExisted)
            WriteBytes(dir.File("x.s11"), zev::test::ToBytes("old 11"));
        std::filesystem::create_directories(dir.File("x.s22/inside"));
        {
            SafeFileWriter a(dir.File("x.s11"));
            SafeFileWriter b(dir.File("x.s22"));
            a.Write(zev::test::ToBytes("new 11"));
            b.Write(zev::test::ToBytes("new 22"));
            EXPECT_THROW(zev::CommitPair(a, b), zev::IoError);
        }
        std::vector<std::string> left = {"x.s22"};
        if (firstExisted) {
            EXPECT_EQ(ReadBytes(dir.File("x.s11")), zev::test::ToBytes("old 11"));
            left.insert(left.begin(), "x.s11");
        }
        EXPECT_EQ(zev::test::ListDir(dir.Path()), left);
    }
}

TEST(SafeFileWriter, APairWhoseSpaceIsNotThereIsRefusedBeforeWriting)
{
    TempDir dir;
    EXPECT_THROW(zev::CheckFreeSpace(dir.File("x.s22"), std::uint64_t{1} << 62, "x.s11 and x.s22"), zev::IoError);
    EXPECT_NO_THROW(zev::CheckFreeSpace(dir.File("x.s22"), 1, "x.s11 and x.s22"));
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

// A large copy lets the old file's cached pages go before the new file takes its place: the old
// file stays whole when the writer gives up, and a file copied from itself comes out the same.
TEST(SafeFileWriter, ALargeCopyLeavesTheOldFileWholeUntilTheNewOneIsInPlace)
{
    TempDir dir;
    const auto sourcePath = dir.File("src.pig");
    const auto target = dir.File("old.pig");
    const zev::Bytes data = Pattern((16 << 20) + 3); // large enough for the cache to be let go
    const zev::Bytes old = Pattern((16 << 20) + 7);
    WriteBytes(sourcePath, data);
    WriteBytes(target, old);
    {
        const zev::SourceFile source(sourcePath);
        SafeFileWriter w(target);
        w.CopyFrom(source, 0, data.size());
        EXPECT_TRUE(ReadBytes(target) == old);
    }
    EXPECT_TRUE(ReadBytes(target) == old);
    {
        auto source = std::make_unique<zev::SourceFile>(target);
        SafeFileWriter w(target);
        w.Write(zev::test::ToBytes("head"));
        w.CopyFrom(*source, 0, old.size());
        source.reset(); // Windows replaces no file that is open
        w.Commit();
    }
    zev::Bytes expected = zev::test::ToBytes("head");
    expected.insert(expected.end(), old.begin(), old.end());
    EXPECT_TRUE(ReadBytes(target) == expected);
    EXPECT_EQ(zev::test::ListDir(dir.Path()).size(), 2u);
}

// Starting the write-out part way changes nothing of what the file holds: the buffer goes out
// first, later writes follow it; once committed the writer refuses.
TEST(SafeFileWriter, StartingTheWriteOutKeepsTheBytesInOrder)
{
    TempDir dir;
    const auto sourcePath = dir.File("src.s11");
    const zev::Bytes data = Pattern(300000);
    WriteBytes(sourcePath, data);
    const auto target = dir.File("new.s11");
    SafeFileWriter w(target);
    w.Write(zev::test::ToBytes("head"));
    w.StartWriteOut();
    {
        const zev::SourceFile source(sourcePath);
        w.CopyFrom(source, 0, data.size());
    }
    w.StartWriteOut();
    w.Write(zev::test::ToBytes("tail"));
    w.Commit();
    zev::Bytes expected = zev::test::ToBytes("head");
    expected.insert(expected.end(), data.begin(), data.end());
    const auto tail = zev::test::ToBytes("tail");
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_TRUE(ReadBytes(target) == expected);
    EXPECT_THROW(w.StartWriteOut(), zev::IoError);
}

// Ranges that start at the same place within a page in both files (data behind a header of the
// same size) have their first part buffered, so that the rest is copied page for page: the bytes
// are the same, with and without the kernel's copy.
TEST(SafeFileWriter, RangesAtTheSamePlaceInAPageAreCopiedExactly)
{
    KernelCopyOn on;
    TempDir dir;
    const auto sourcePath = dir.File("old.pig");
    const zev::Bytes old = Pattern(1 << 20);
    WriteBytes(sourcePath, old);
    for (const bool refuse : {false, true}) {
        SafeFileWriter::RefuseKernelCopy(refuse);
        const auto target = dir.File("new.pig");
        const zev::Bytes header(100, 7);
        {
            const zev::SourceFile source(sourcePath);
            SafeFileWriter w(target);
            w.Write(header);                  // at 100, as the range starts at 100
            w.CopyFrom(source, 100, 300000);  // ends at 300 100, 1 092 into its page
            w.CopyFrom(source, 4096 + 1092, 70000);
            w.CopyFrom(source, 4095, 65536);  // 1 byte into a page, the file 1 092 into one
            w.Commit();
        }
        zev::Bytes expected = header;
        auto add = [&](std::size_t from, std::size_t n) {
            expected.insert(expected.end(), old.begin() + static_cast<std::ptrdiff_t>(from),
                            old.begin() + static_cast<std::ptrdiff_t>(from + n));
        };
        add(100, 300000);
        add(4096 + 1092, 70000);
        add(4095, 65536);
        EXPECT_TRUE(ReadBytes(target) == expected) << (refuse ? "refused" : "kernel");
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

// A file written unnamed and renamed when finished: nothing beside the target while it is written,
// the old file whole until the rename, its permissions kept; the same without unnamed files.
TEST(SafeFileWriter, AnUnnamedScratchFileIsNamedOnlyWhenFinished)
{
    struct UnnamedOn {
        ~UnnamedOn() { SafeFileWriter::RefuseUnnamedFiles(false); }
    } on;
    const auto perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    for (const bool refuse : {false, true}) {
        SafeFileWriter::RefuseUnnamedFiles(refuse);
        TempDir dir;
        const auto target = dir.File("groupa.pig");
        WriteBytes(target, zev::test::ToBytes("old"));
        std::filesystem::permissions(target, perms);
        {
            SafeFileWriter w(target, SafeFileWriter::Placement::RenameUnnamed);
            w.Write(zev::test::ToBytes("new pig"));
            w.Flush();
#ifndef _WIN32
            // Windows has no unnamed files: there the scratch file is named from the start.
            if (!refuse) {
                EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"groupa.pig"});
            }
#endif
            w.Finish();
            EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("old")) << refuse;
            EXPECT_EQ(zev::test::ListDir(dir.Path()).size(), 2U) << refuse;
            w.PutInPlace();
        }
        EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("new pig")) << refuse;
        EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"groupa.pig"}) << refuse;
#ifndef _WIN32
        EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all, perms) << refuse;
#endif
        // One abandoned before the end leaves the old file and nothing else.
        {
            SafeFileWriter w(target, SafeFileWriter::Placement::RenameUnnamed);
            w.Write(zev::test::ToBytes("never"));
        }
        EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("new pig")) << refuse;
        EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"groupa.pig"}) << refuse;
    }
}

// Exported files are linked in place of the old one as unnamed files (or, where a folder cannot
// hold those, renamed as game files are): the same result either way, the old file whole until the
// new one is complete, its permissions kept and nothing left beside it.
TEST(SafeFileWriter, RelinkedFilesReplaceTheOldOneWholeOrNotAtAll)
{
    struct UnnamedOn {
        ~UnnamedOn() { SafeFileWriter::RefuseUnnamedFiles(false); }
    } on;
    FailureHookOff off;
    const auto perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                       std::filesystem::perms::group_read;
    for (const bool refuse : {false, true}) {
        SafeFileWriter::RefuseUnnamedFiles(refuse);
        TempDir dir;
        const auto target = dir.File("rock.png");
        auto write = [&](std::uint64_t failAt) {
            SafeFileWriter::FailAtWrite(failAt);
            SafeFileWriter w(target, SafeFileWriter::Placement::Relink);
            w.Write(zev::test::ToBytes("new "));
            w.Write(zev::test::ToBytes("picture"));
            w.Commit();
        };
        write(0);
        EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("new picture")) << refuse;
        WriteBytes(target, zev::test::ToBytes("old"));
        std::filesystem::permissions(target, perms);
        for (std::uint64_t failAt = 1; failAt <= 3; ++failAt) {
            EXPECT_THROW(write(failAt), zev::IoError);
            EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("old")) << refuse << " " << failAt;
            EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"rock.png"});
        }
        write(0);
        EXPECT_EQ(ReadBytes(target), zev::test::ToBytes("new picture")) << refuse;
#ifndef _WIN32
        EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all, perms);
#endif
        EXPECT_EQ(zev::test::ListDir(dir.Path()), std::vector<std::string>{"rock.png"});
        // A folder in the way is refused, and stays.
        std::filesystem::create_directory(dir.File("sub.png"));
        EXPECT_THROW(
            {
                SafeFileWriter w(dir.File("sub.png"), SafeFileWriter::Placement::Relink);
                w.Commit();
            },
            zev::IoError);
        EXPECT_TRUE(std::filesystem::is_directory(dir.File("sub.png")));
    }
}

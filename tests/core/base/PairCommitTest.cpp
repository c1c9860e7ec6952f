// The sound pair's commit cut short: a writer killed between its two renames, or asked to stop there.
#include "core/base/PairCommitRecord.h"
#include "core/base/Platform.h"
#include "core/base/SafeFilePair.h"
#include "core/base/SafeFileWriter.h"

#include "common/TestSupport.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using zev::SafeFileWriter;
using zev::test::ListDir;
using zev::test::ReadBytes;
using zev::test::TempDir;
using zev::test::ToBytes;
using zev::test::WriteBytes;

#ifndef _WIN32
namespace {
// Runs a pair commit of "new 11"/"new 22" over x.s11/x.s22 in a child process that `midpoint` acts
// on between the two renames; returns the child's wait status.
int CommitInChild(const TempDir& dir, const std::function<void()>& midpoint)
{
    const pid_t child = ::fork();
    if (child == 0) {
        zev::SetPairCommitMidpoint(midpoint);
        try {
            SafeFileWriter a(dir.File("x.s11"));
            SafeFileWriter b(dir.File("x.s22"));
            a.Write(ToBytes("new 11"));
            b.Write(ToBytes("new 22"));
            zev::CommitPair(a, b);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

void OldPair(const TempDir& dir, bool withFirst)
{
    if (withFirst)
        WriteBytes(dir.File("x.s11"), ToBytes("old 11"));
    WriteBytes(dir.File("x.s22"), ToBytes("old 22"));
}

const std::vector<std::string> PairOnly = {"x.s11", "x.s22"};
} // namespace

// Killed between the renames, the writer leaves a new first file beside the old second one and the
// record of its commit; whatever reads or writes in the folder next finishes the commit first. (The
// old first file kept for putting back used to look like a stale scratch file to the next writer.)
TEST(PairCommit, AWriterKilledBetweenTheRenamesIsFinishedByWhoeverComesNext)
{
    const std::vector<std::pair<std::string, std::function<void(const TempDir&)>>> next = {
        {"a reader of the folder", [](const TempDir& d) { zev::FinishPairCommits(d.Path()); }},
        {"a writer of the first file", [](const TempDir& d) { SafeFileWriter w(d.File("x.s11")); }},
        {"a writer of the second file", [](const TempDir& d) { SafeFileWriter w(d.File("x.s22")); }},
        {"a writer of another file", [](const TempDir& d) { SafeFileWriter w(d.File("other.pig")); }},
    };
    for (const bool firstExisted : {true, false}) {
        for (const auto& [who, act] : next) {
            SCOPED_TRACE(who + (firstExisted ? "" : ", no first file before"));
            TempDir dir;
            OldPair(dir, firstExisted);
            const int status = CommitInChild(dir, [] { ::raise(SIGKILL); });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ASSERT_EQ(ReadBytes(dir.File("x.s11")), ToBytes("new 11"));
            ASSERT_EQ(ReadBytes(dir.File("x.s22")), ToBytes("old 22")); // split, for now
            ASSERT_TRUE(std::filesystem::exists(zev::PairCommitRecordPath(dir.File("x.s22"))));
            act(dir);
            EXPECT_EQ(ReadBytes(dir.File("x.s11")), ToBytes("new 11"));
            EXPECT_EQ(ReadBytes(dir.File("x.s22")), ToBytes("new 22"));
            EXPECT_EQ(ListDir(dir.Path()), PairOnly);
        }
    }
}

// The second new file is gone before anyone finishes the commit (removed by hand, or by an older
// build's tidying): the first goes back to the old file, so the pair is the old one again.
TEST(PairCommit, ACommitWhoseSecondFileIsLostIsUndone)
{
    for (const bool firstExisted : {true, false}) {
        SCOPED_TRACE(firstExisted ? "first file before" : "no first file before");
        TempDir dir;
        OldPair(dir, firstExisted);
        const int status = CommitInChild(dir, [] { ::raise(SIGKILL); });
        ASSERT_TRUE(WIFSIGNALED(status));
        for (const std::string& name : ListDir(dir.Path()))
            if (name.rfind(".x.s22.zev-", 0) == 0 && !zev::IsPairCommitRecordName(name))
                std::filesystem::remove(dir.File(name));
        zev::FinishPairCommits(dir.Path());
        if (firstExisted) {
            EXPECT_EQ(ReadBytes(dir.File("x.s11")), ToBytes("old 11"));
            EXPECT_EQ(ListDir(dir.Path()), PairOnly);
        } else {
            EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"x.s22"});
        }
        EXPECT_EQ(ReadBytes(dir.File("x.s22")), ToBytes("old 22"));
    }
}

// Ctrl-C or SIGTERM between the renames waits for the commit to end, then ends the program as it
// would have.
TEST(PairCommit, AnInterruptBetweenTheRenamesTakesEffectOnceBothFilesAreInPlace)
{
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        OldPair(dir, true);
        const int status = CommitInChild(dir, [sig] { ::raise(sig); });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(ReadBytes(dir.File("x.s11")), ToBytes("new 11"));
        EXPECT_EQ(ReadBytes(dir.File("x.s22")), ToBytes("new 22"));
        EXPECT_EQ(ListDir(dir.Path()), PairOnly);
    }
}

// The record is on the disk before the first rename and names files a later program can find.
TEST(PairCommit, TheRecordIsWrittenBeforeTheFirstRename)
{
    TempDir dir;
    OldPair(dir, true);
    std::vector<std::string> seen;
    zev::SetPairCommitMidpoint([&] { seen = ListDir(dir.Path()); });
    {
        SafeFileWriter a(dir.File("x.s11"));
        SafeFileWriter b(dir.File("x.s22"));
        a.Write(ToBytes("new 11"));
        b.Write(ToBytes("new 22"));
        zev::CommitPair(a, b);
    }
    zev::SetPairCommitMidpoint({});
    ASSERT_EQ(seen.size(), 5u); // both targets, the second's scratch file, the old first file, the record
    EXPECT_NE(std::find(seen.begin(), seen.end(), ".x.s22.zev-commit"), seen.end());
    EXPECT_EQ(ListDir(dir.Path()), PairOnly);
}

// The record goes out as an unnamed file given its name once complete (one sync for both); where
// the name is taken, nothing is written and the file of that name stays as it was.
TEST(PairCommit, AnUnnamedFileAppearsWholeUnderItsNameOrNotAtAll)
{
    TempDir dir;
    const int probe = zev::platform::OpenUnnamedFile(dir.Path());
    if (probe < 0)
        GTEST_SKIP() << "this file system has no unnamed files";
    ::close(probe);
    const std::string path = dir.File("record");
    ASSERT_TRUE(zev::platform::WriteUnnamedFileToDisk(dir.Path(), path, ToBytes("first")));
    EXPECT_EQ(ReadBytes(path), ToBytes("first"));
    errno = 0;
    EXPECT_FALSE(zev::platform::WriteUnnamedFileToDisk(dir.Path(), path, ToBytes("second")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadBytes(path), ToBytes("first"));
    EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"record"});
}

// A file left under the record's name (not a record anyone can finish) does not stop a commit: its
// record is then written under a scratch name and renamed over it, and both go at the end.
TEST(PairCommit, ACommitGoesOverAFileLeftUnderTheRecordsName)
{
    TempDir dir;
    OldPair(dir, true);
    WriteBytes(dir.File(".x.s22.zev-commit"), ToBytes("left here"));
    bool recordSeen = false;
    zev::SetPairCommitMidpoint([&] { recordSeen = ReadBytes(dir.File(".x.s22.zev-commit")) != ToBytes("left here"); });
    {
        SafeFileWriter a(dir.File("x.s11"));
        SafeFileWriter b(dir.File("x.s22"));
        a.Write(ToBytes("new 11"));
        b.Write(ToBytes("new 22"));
        zev::CommitPair(a, b);
    }
    zev::SetPairCommitMidpoint({});
    EXPECT_TRUE(recordSeen);
    EXPECT_EQ(ReadBytes(dir.File("x.s11")), ToBytes("new 11"));
    EXPECT_EQ(ReadBytes(dir.File("x.s22")), ToBytes("new 22"));
    EXPECT_EQ(ListDir(dir.Path()), PairOnly);
}

// A record that is not one of this program's (cut short, or some other file of that name) is left
// alone and changes nothing.
// A record as a killed writer leaves it, its fields' lengths written with every digit (9, 10, 0),
// is read and finished forwards: both files were complete.
TEST(PairCommit, ARecordOfAGoneWriterIsFinishedWhateverDigitsItsLengthsHave)
{
    TempDir dir;
    WriteBytes(dir.File("abcde.s11"), ToBytes("old 11"));
    WriteBytes(dir.File("abcde.s22"), ToBytes("old 22"));
    WriteBytes(dir.File("first.zev0"), ToBytes("new 11"));   // 10 characters
    WriteBytes(dir.File("second.zev09"), ToBytes("new 22")); // 12
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // a writer that is gone
    const std::string pid = std::to_string(child);
    WriteBytes(dir.File(".abcde.s22.zev-commit"),
               ToBytes("zev pair commit 1\n" + std::to_string(pid.size()) + ":" + pid +
                       "\n9:abcde.s11\n10:first.zev0\n0:\n9:abcde.s22\n12:second.zev09\n0:\nend\n"));
    zev::FinishPairCommits(dir.Path());
    EXPECT_EQ(ReadBytes(dir.File("abcde.s11")), ToBytes("new 11"));
    EXPECT_EQ(ReadBytes(dir.File("abcde.s22")), ToBytes("new 22"));
    EXPECT_EQ(ListDir(dir.Path()), (std::vector<std::string>{"abcde.s11", "abcde.s22"}));
}

TEST(PairCommit, ARecordThatCannotBeReadChangesNothing)
{
    for (const std::string text : {"", "zev pair commit 1\n3:123\n", "zev pair commit 1\n99999999999:x\n"}) {
        TempDir dir;
        OldPair(dir, true);
        WriteBytes(dir.File(".x.s22.zev-commit"), ToBytes(text));
        zev::FinishPairCommits(dir.Path());
        EXPECT_EQ(ReadBytes(dir.File("x.s11")), ToBytes("old 11"));
        EXPECT_EQ(ReadBytes(dir.File("x.s22")), ToBytes("old 22"));
        EXPECT_EQ(ListDir(dir.Path()).size(), 3u);
    }
}
#endif

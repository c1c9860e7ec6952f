// zev2ptch run for real in temporary folders: its texts, files, backups and exit status.
#include "common/TestSupport.h"
#include "core/sounds/SoundFixtures.h" // the fixture builders of the core sound tests

#include "core/base/PairCommitRecord.h"
#include "core/base/SafeFilePair.h"
#include "core/base/SafeFileWriter.h"
#include "core/sounds/SoundFile.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#ifndef _WIN32
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

using namespace zev;
using namespace zev::test;

namespace {

// Every output compared in these tests begins with this text, so the exact comparisons build on
// it.
const std::string Banner = "ZEV2PTCH - Change Descent II sound resources\n\n";
// Must begin with the same words as Banner; it is compared as a whole and not put together from
// it.
const std::string UsageText = "ZEV2PTCH - Change Descent II sound resources\n"
                              "\n"
                              "Syntax: ZEV2PTCH <ZEV 2 patch file>\n"
                              "\n"
                              "        The resources in the ZEV patch file will replace all resources\n"
                              "        with the same names in the Descent II sound files in the current\n"
                              "        directory.\n";
// The \a is the terminal bell, which the program writes before its errors and questions. It is
// part of the exact output and must stay in the expected texts.
const std::string NoSoundFiles = Banner + "\aError: The current directory does not contain the required\n"
                                          "       Descent II sound files.\n";

// Makes the sounds for one of the two files. The rate is 1 for 11 kHz and 2 for 22 kHz, and it
// multiplies the length: a len of 3 gives 3 bytes or 6. Every byte of a sound has the same value,
// so one look at the samples tells where they came from. Some tests pass a large rate or len just
// to get a large file.
std::vector<SoundSpec> Pair(int rate, std::vector<std::pair<std::string, std::uint8_t>> sounds, std::size_t len = 3)
{
    std::vector<SoundSpec> out;
    for (auto& [name, v] : sounds)
        out.push_back({name, Bytes(len * static_cast<std::size_t>(rate), v)});
    return out;
}

// Gives each test a folder with a sound pair and a patch, and runs the real program there. The
// expected results are built by the same fixture functions as the input, so files can be compared
// whole.
class PatcherTest : public ::testing::Test {
protected:
    TempDir Dir;
    // The pair as first written. Backups are compared with these bytes, and so are files that must
    // not have changed.
    Bytes Old11, Old22;

    // Some tests also call this between their cases to get the starting files back. It overwrites
    // the three files but removes nothing else, so anything a case adds to the folder stays there.
    void SetUp() override
    {
        // The values differ for each sound and rate (1 to 3 here, 11 to 13 at 22 kHz, from 90 in
        // the patch), so a sound put in the wrong place or file cannot pass for the right one.
        Old11 = MakeSoundFileBytes(Pair(1, {{"laser01", 1}, {"robot01", 2}, {"count05", 3}}));
        Old22 = MakeSoundFileBytes(Pair(2, {{"laser01", 11}, {"robot01", 12}, {"count05", 13}}));
        WriteBytes(Dir.File("DESCENT2.S11"), Old11);
        WriteBytes(Dir.File("DESCENT2.S22"), Old22);
        // robot01 matches; plasma is in no sound file
        WriteBytes(Dir.File("MYPATCH.ZEV"), MakePatchFileBytes(Pair(1, {{"robot01", 90}, {"plasma", 91}}, 5),
                                                               Pair(2, {{"robot01", 92}, {"plasma", 93}}, 5)));
    }
    // Starts the program in the test's folder, since it works on the current directory. The input
    // is what it can read as answers; when it is empty, a question finds no answer.
    RunResult Run(std::vector<std::string> args, const std::string& input = {})
    {
        args.insert(args.begin(), ZEV_PATCHER_PATH);
        return RunProgram(args, Dir.Path(), input);
    }
    std::string P(const std::string& name) const { return Dir.File(name); }
    // The output of a run that got as far as writing. Paths are given in full and with the names
    // as they are on the disk, so the patch's file name is passed here and not the argument typed.
    std::string Header(const std::string& patch) const
    {
        return Banner + "Main sound files: " + P("DESCENT2.S11") + "\n                  " + P("DESCENT2.S22") +
               "\nZEV 2 patch file: " + P(patch) + "\n\nReading file directories...\n"
               "Writing new Descent II sound files...\n\n";
    }
    // The pair after MYPATCH.ZEV: robot01 has the patch's samples and also its length, 5 instead
    // of 3, so the later sounds move. The others keep their bytes and their order.
    Bytes Patched11() const
    {
        return MakeSoundFileBytes({{"laser01", Bytes(3, 1)}, {"robot01", Bytes(5, 90)}, {"count05", Bytes(3, 3)}});
    }
    // The same result at 22 kHz, with the lengths doubled: 5 * 2 is 10 bytes for robot01, and 3 *
    // 2 is 6 for the others.
    Bytes Patched22() const
    {
        return MakeSoundFileBytes({{"laser01", Bytes(6, 11)}, {"robot01", Bytes(10, 92)}, {"count05", Bytes(6, 13)}});
    }
};

TEST_F(PatcherTest, UsageForms)
{
    // A question mark asks for the usage text wherever it stands, even at the end of a patch name
    // such as "mypatch?". No argument at all does the same, and none of these forms is an error.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{}, {"?"}, {"/?"}, {"mypatch?"}, {"--help"}, {"-h"}}) {
        auto r = Run(args);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Out, UsageText) << (args.empty() ? "" : args[0]);
    }
    // Asking for help must leave the folder as it was: no backups, and nothing new.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"DESCENT2.S11", "DESCENT2.S22", "MYPATCH.ZEV"}));
}

TEST_F(PatcherTest, VersionAfterTheBanner)
{
    auto r = Run({"--version"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out.substr(0, Banner.size()), Banner);
    // Only the form of the line after the banner is checked, so a new version number does not
    // break the test.
    EXPECT_TRUE(IsVersionLine(r.Out.substr(Banner.size()), "zev2ptch")) << r.Out;
    EXPECT_EQ(ListDir(Dir.Path()).size(), 3u);
}

TEST_F(PatcherTest, AppliesThePatchWithBackups)
{
    // The argument has neither the extension nor the case of the file, so the name must be
    // completed with .ZEV and found without regard to case.
    auto r = Run({"mypatch"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    // A backup's name has the last character exchanged for "~", which keeps the two apart: S11
    // gives S1~ and S22 gives S2~. The count is 1 although two files changed and the patch holds
    // two sounds, because robot01 counts once for the pair and plasma matches nothing.
    EXPECT_EQ(r.Out, Header("MYPATCH.ZEV") + "Old sound file saved as " + P("DESCENT2.S1~") +
                         "\nOld sound file saved as " + P("DESCENT2.S2~") + "\n\nSound patches added: 1\n");
    EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), Patched11());
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), Patched22());
    EXPECT_EQ(ReadBytes(P("DESCENT2.S1~")), Old11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S2~")), Old22);
    // Five files are the pair, its two backups and the patch. One more would be a scratch file
    // left behind.
    EXPECT_EQ(ListDir(Dir.Path()).size(), 5u);
}

TEST_F(PatcherTest, PatchNameWithoutTheExtensionFallsBackToTheNameItself)
{
    // With the .ZEV file gone, the completed name finds nothing and the bare name is tried next.
    // The output must show the file that was really opened.
    std::filesystem::rename(P("MYPATCH.ZEV"), P("MYPATCH"));
    auto r = Run({"mypatch"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("ZEV 2 patch file: " + P("MYPATCH") + "\n"), std::string::npos) << r.Out;
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), Patched22());
}

TEST_F(PatcherTest, FindsLowerCaseFilesAndKeepsTheirNames)
{
    // Written anew rather than renamed: a rename that changes only the case is no rename at all
    // where the file system ignores case.
    for (const auto& [upper, lower] : {std::pair{"DESCENT2.S11", "descent2.s11"}, std::pair{"DESCENT2.S22", "descent2.s22"},
                                       std::pair{"MYPATCH.ZEV", "mypatch.zev"}}) {
        const Bytes bytes = ReadBytes(P(upper));
        std::filesystem::remove(P(upper));
        WriteBytes(P(lower), bytes);
    }
    // The case is wrong here but the extension is given, so it must not be added a second time.
    auto r = Run({"MyPatch.ZEV"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("Main sound files: " + P("descent2.s11")), std::string::npos) << r.Out;
    // The backup is named after the file on the disk, so it is in lower case too, and the files
    // written in place of the old ones keep their lower-case names.
    EXPECT_NE(r.Out.find("Old sound file saved as " + P("descent2.s2~")), std::string::npos) << r.Out;
    EXPECT_EQ(ListDir(Dir.Path()),
              (std::vector<std::string>{"descent2.s11", "descent2.s1~", "descent2.s22", "descent2.s2~", "mypatch.zev"}));
    EXPECT_EQ(ReadBytes(P("descent2.s11")), Patched11());
}

TEST_F(PatcherTest, APatchMatchingNothingRewritesTheFilesUnchanged)
{
    WriteBytes(P("none.zev"), MakePatchFileBytes(Pair(1, {{"plasma", 91}}), Pair(2, {{"plasma", 93}})));
    auto r = Run({"none"});
    EXPECT_EQ(r.Status, 0);
    // No match is not an error: the run ends with status 0 and a count of 0, and the files it
    // writes are equal to the old ones byte for byte.
    EXPECT_NE(r.Out.find("\n\nSound patches added: 0\n"), std::string::npos) << r.Out;
    EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), Old11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), Old22);
}

TEST_F(PatcherTest, EveryPlaceOfADuplicateNameGetsThePatchSound)
{
    // robot01 stands at positions 0 and 2 in both files, with laser01 between them to show that
    // only the matching places change.
    WriteBytes(P("DESCENT2.S11"), MakeSoundFileBytes(Pair(1, {{"robot01", 1}, {"laser01", 2}, {"robot01", 3}})));
    WriteBytes(P("DESCENT2.S22"), MakeSoundFileBytes(Pair(2, {{"robot01", 11}, {"laser01", 12}, {"robot01", 13}})));
    auto r = Run({"mypatch"});
    // The count is of places and not of names: one sound in the patch that fills two places gives
    // 2. The two rates still count together.
    EXPECT_NE(r.Out.find("Sound patches added: 2\n"), std::string::npos) << r.Out;
    EXPECT_EQ(ReadBytes(P("DESCENT2.S11")),
              MakeSoundFileBytes({{"robot01", Bytes(5, 90)}, {"laser01", Bytes(3, 2)}, {"robot01", Bytes(5, 90)}}));
}

TEST_F(PatcherTest, SecondRunAsksOnceAboutTheBackups)
{
    // The first run creates the backups, which is what makes the next one ask.
    ASSERT_EQ(Run({"mypatch"}).Status, 0);
    WriteBytes(P("two.zev"), MakePatchFileBytes(Pair(1, {{"laser01", 70}}), Pair(2, {{"laser01", 71}})));
    // other keys are ignored; N keeps the old backups and drops the files being replaced
    auto r = Run({"two"}, "x\nq\nN\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
    // The question appears once for both backups and is not repeated after the ignored x and q.
    // After N, no line says that an old file was saved.
    EXPECT_EQ(r.Out, Header("two.zev") + "\aOverwrite existing backup sound files? \n\nSound patches added: 1\n");
    EXPECT_EQ(ReadBytes(P("DESCENT2.S1~")), Old11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S2~")), Old22);
    // Position 1 is robot01, which the first run made 5 * 2 = 10 bytes long. The second patch was
    // therefore applied to the patched file and not to the backup.
    EXPECT_EQ(ReadSoundDirectory(P("DESCENT2.S22")).Sounds[1]->Length, 10); // the first patch stays in
    // Y replaces the backups with the files as they were before this run
    const Bytes before11 = ReadBytes(P("DESCENT2.S11"));
    r = Run({"mypatch"}, "y\n");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, Header("MYPATCH.ZEV") + "\aOverwrite existing backup sound files? \nOld sound file saved as " +
                         P("DESCENT2.S1~") + "\nOld sound file saved as " + P("DESCENT2.S2~") +
                         "\n\nSound patches added: 1\n");
    EXPECT_EQ(ReadBytes(P("DESCENT2.S1~")), before11);
}

// Only the 22 kHz backup is there: the question comes before the 11 kHz file is touched, so no
// answer leaves the pair as it was (it used to come after DESCENT2.S11 was already replaced).
TEST_F(PatcherTest, NoAnswerWhenOnlyTheSecondBackupExistsChangesNeitherFile)
{
    ASSERT_EQ(Run({"mypatch"}).Status, 0);
    // Leaves only the S2~ backup, which belongs to the file that is replaced second.
    std::filesystem::remove(P("DESCENT2.S1~"));
    const Bytes now11 = ReadBytes(P("DESCENT2.S11"));
    const Bytes now22 = ReadBytes(P("DESCENT2.S22"));
    auto r = Run({"mypatch"}, "");
    EXPECT_EQ(r.Status, 1);
    // The whole error text is compared, since its promise that nothing was changed is what the
    // checks below prove.
    EXPECT_EQ(r.Err, "zev2ptch: no answer to the backup question; nothing was changed\n");
    EXPECT_EQ(r.Out.find("Old sound file saved as"), std::string::npos) << r.Out;
    EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), now11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), now22);
    // The missing S1~ must not have been made again either, as it would be if the first file had
    // been backed up before the question.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"DESCENT2.S11", "DESCENT2.S22", "DESCENT2.S2~", "MYPATCH.ZEV"}));
}

TEST_F(PatcherTest, NoAnswerLeavesTheFilesAlone)
{
    ASSERT_EQ(Run({"mypatch"}).Status, 0);
    const Bytes now11 = ReadBytes(P("DESCENT2.S11"));
    const Bytes now22 = ReadBytes(P("DESCENT2.S22"));
    // Both backups exist here and the input ends at once. That must count as a refusal and not as
    // a yes, with status 1 to show that the patch was not applied.
    auto r = Run({"mypatch"}, "");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("no answer to the backup question"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), now11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), now22);
    // The backups are still those of the first run, so asking did not touch them either.
    EXPECT_EQ(ReadBytes(P("DESCENT2.S2~")), Old22);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S1~")), Old11);
    EXPECT_EQ(ListDir(Dir.Path()).size(), 5u);
}

// Read-only sound files (a copy of the CD) are replaced only after a yes for each, asked before either
// file is written; the replacements keep the mode.
TEST_F(PatcherTest, ReadOnlySoundFilesAreReplacedOnlyAfterAYes)
{
    namespace fs = std::filesystem;
    // Read permission for everyone and write permission for nobody. The check at the end of the
    // loop compares the complete mode with this.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The questions contain the full path, so it is clear which of the two files an answer is for.
    const std::string question11 = "\a" + P("DESCENT2.S11") + " is read-only. Replace it? \n";
    const std::string question22 = "\a" + P("DESCENT2.S22") + " is read-only. Replace it? \n";
    // One set of answers with the questions it must lead to. An empty Err stands for success and
    // decides in the loop which files and counts are expected.
    struct Case {
        const char* Input;
        std::string Asked; // the questions after the header
        std::string Err;   // empty: the patch is applied
    };
    // A refusal at the first file ends the questions, so the second one is asked only after a yes.
    // In the first case x is skipped, y answers for S11 and Y for S22. In the last case the input
    // ends after one yes, and that yes alone must not change S11.
    const Case cases[] = {
        {"x\ny\nY\n", question11 + question22, ""},
        {"n\n", question11, "zev2ptch: " + P("DESCENT2.S11") + " is read-only; nothing was changed\n"},
        {"y\nN\n", question11 + question22, "zev2ptch: " + P("DESCENT2.S22") + " is read-only; nothing was changed\n"},
        {"", question11, "zev2ptch: no answer to the read-only question; nothing was changed\n"},
        {"y\n", question11 + question22, "zev2ptch: no answer to the read-only question; nothing was changed\n"},
    };
    for (const Case& c : cases) {
        // Names the case by its input in a failure message, since the checks below carry no text
        // of their own to tell the cases apart.
        SCOPED_TRACE(c.Input);
        // The last case's files, read-only (the backups too, being the same files), are made writable
        // again to be replaced by this test.
        for (const char* f : {"DESCENT2.S11", "DESCENT2.S22", "DESCENT2.S1~", "DESCENT2.S2~"})
            if (fs::exists(P(f)))
                fs::permissions(P(f), fs::perms::owner_write, fs::perm_options::add);
        // Without this, the backups of an applied case would bring up the backup question in the
        // next one and use up its answers.
        for (const char* f : {"DESCENT2.S1~", "DESCENT2.S2~"})
            fs::remove(P(f));
        WriteBytes(P("DESCENT2.S11"), Old11);
        WriteBytes(P("DESCENT2.S22"), Old22);
        // Set only after both files have been written, since the test could otherwise not fill
        // them itself.
        for (const char* f : {"DESCENT2.S11", "DESCENT2.S22"})
            fs::permissions(P(f), readOnly);
        auto r = Run({"mypatch"}, c.Input);
        const bool applied = c.Err.empty();
        EXPECT_EQ(r.Status, applied ? 0 : 1);
        EXPECT_EQ(r.Err, c.Err);
        // Only the beginning is compared. An applied case goes on with the lines about backups and
        // the count, while a refused one has nothing that needs checking after its questions.
        EXPECT_EQ(r.Out.substr(0, Header("MYPATCH.ZEV").size() + c.Asked.size()), Header("MYPATCH.ZEV") + c.Asked);
        EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), applied ? Patched11() : Old11);
        EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), applied ? Patched22() : Old22);
#ifndef _WIN32
        // Windows keeps no mode but the read-only mark, which a replacement does not take on.
        for (const char* f : {"DESCENT2.S11", "DESCENT2.S22"})
            EXPECT_EQ(fs::status(P(f)).permissions() & fs::perms::all, readOnly) << f;
#endif
        // An applied patch adds two backups to the three files; a refused one adds nothing.
        EXPECT_EQ(ListDir(Dir.Path()).size(), applied ? 5u : 3u);
    }
}

#ifndef _WIN32
// Runs zev2ptch on a pseudo-terminal, answers the backup question with `key` once it is asked, and
// returns the wait status, the terminal's local modes afterwards and what the program wrote; nothing
// when no pseudo-terminal can be had.
struct TerminalRun {
    // The raw value from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS. It tells an
    // ordinary exit from an end by a signal, which the Ctrl+C test depends on.
    int WaitStatus = -1;
    // Stays 0 when the modes cannot be read, and a test that expects the echo and line flags to be
    // set then fails instead of passing by chance.
    tcflag_t LocalModes = 0;
    std::string Out;
};
// The optional beforeAnswer runs after the question has been seen and before the key is sent, so a
// test can change the files while the program waits.
std::optional<TerminalRun> RunOnTerminal(const std::string& dir, const std::string& arg, char key,
                                         const std::function<void()>& beforeAnswer = {})
{
    TerminalRun run;
    int master = -1;
    // Makes the new terminal the child's controlling terminal as well as its input and output.
    // That is needed for a typed Ctrl+C to be able to act as an interrupt.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        // Reached only in the child. If the folder cannot be entered or the program not started,
        // _exit ends the child with 127 at once, so it never goes on to run the tests a second
        // time.
        if (::chdir(dir.c_str()) == 0)
            ::execl(ZEV_PATCHER_PATH, ZEV_PATCHER_PATH, arg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0)
        return std::nullopt;
    // The question stays in the collected output, so without this mark the key would be sent again
    // on each later read.
    bool sent = false;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        // The ten seconds are allowed for each silence and begin anew with every piece of output;
        // they do not limit the run as a whole.
        if (::poll(&p, 1, 10000) <= 0)
            break; // a program that hangs fails the test instead of blocking it
        char buf[256];
        const ssize_t got = ::read(master, buf, sizeof buf);
        // Linux reports an error rather than an ordinary end of file once the other side of the
        // terminal is closed, so both results end the loop.
        if (got <= 0)
            break;
        run.Out.append(buf, static_cast<std::size_t>(got));
        // The whole output so far is searched and not only the new piece, because the question may
        // arrive split over two reads.
        if (!sent && run.Out.find("Overwrite existing backup sound files? ") != std::string::npos) {
            if (beforeAnswer)
                beforeAnswer();
            sent = ::write(master, &key, 1) == 1;
        }
    }
    ::kill(pid, SIGKILL); // a no-op once it has ended
    ::waitpid(pid, &run.WaitStatus, 0);
    // Read after the child has ended and while the master is still open, so these are the modes
    // that the program left behind.
    termios t{};
    if (::tcgetattr(master, &t) == 0)
        run.LocalModes = t.c_lflag;
    ::close(master);
    return run;
}

TEST_F(PatcherTest, OnATerminalOneKeyAnswersAndTheClosingLineIsYellow)
{
    // The first run is an ordinary one without a terminal; it only makes the backups that the
    // question is about.
    ASSERT_EQ(Run({"mypatch"}).Status, 0);
    // A single y without a line end must be enough here, whereas the answers given through Run are
    // whole lines.
    const auto run = RunOnTerminal(Dir.Path(), "mypatch", 'y');
    if (!run)
        GTEST_SKIP() << "no pseudo-terminal available";
    const TerminalRun& r = *run;
    ASSERT_TRUE(WIFEXITED(r.WaitStatus)) << r.Out;
    EXPECT_EQ(WEXITSTATUS(r.WaitStatus), 0) << r.Out;
    EXPECT_NE(r.Out.find("Old sound file saved as " + P("DESCENT2.S2~")), std::string::npos) << r.Out;
    // The colour is for terminals only: the tests that go through Run expect the same line without
    // these escape sequences.
    EXPECT_NE(r.Out.find("\x1b[1;33mSound patches added: 1\x1b[0m"), std::string::npos) << r.Out;
    // The program has to take one key without waiting for a line, so it may switch modes while it
    // asks. Echo, line input and signal keys must all be on again when it ends.
    EXPECT_EQ(r.LocalModes & (ECHO | ICANON | ISIG), static_cast<tcflag_t>(ECHO | ICANON | ISIG));
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), Patched22());
}

TEST_F(PatcherTest, CtrlCAtTheBackupQuestionGivesBackTheTerminalAndChangesNothing)
{
    ASSERT_EQ(Run({"mypatch"}).Status, 0);
    const Bytes now11 = ReadBytes(P("DESCENT2.S11"));
    const Bytes now22 = ReadBytes(P("DESCENT2.S22"));
    // 3 is the code that Ctrl+C sends.
    const auto run = RunOnTerminal(Dir.Path(), "mypatch", '\x03');
    if (!run)
        GTEST_SKIP() << "no pseudo-terminal available";
    const TerminalRun& r = *run;
    // The program must end by its own exit and not by the signal, since only then can it restore
    // the terminal and clean up first.
    ASSERT_TRUE(WIFEXITED(r.WaitStatus)) << "ended by a signal; output: " << r.Out;
    EXPECT_EQ(WEXITSTATUS(r.WaitStatus), 1) << r.Out;
    // Ctrl+C ends in the same message and status as an input that runs out, so there is one way of
    // giving up and not two.
    EXPECT_NE(r.Out.find("no answer to the backup question"), std::string::npos) << r.Out;
    EXPECT_EQ(r.LocalModes & (ECHO | ICANON | ISIG), static_cast<tcflag_t>(ECHO | ICANON | ISIG));
    EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), now11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), now22);
    EXPECT_EQ(ListDir(Dir.Path()).size(), 5u); // no scratch file left behind
}
#endif

#ifndef _WIN32
// Another program replaces the pair while the backup question waits: the answer "y" must not put
// that pair in place of the good backups, nor the new files made from the old pair over it.
TEST_F(PatcherTest, APairChangedWhileTheQuestionWaitsIsNeitherBackedUpNorReplaced)
{
    ASSERT_EQ(Run({"mypatch"}).Status, 0);
    // Only the 22 kHz file is exchanged, which is enough to make the pair another one than the
    // program has read.
    const Bytes other22 = MakeSoundFileBytes(Pair(2, {{"laser01", 40}, {"robot01", 41}, {"count05", 42}}));
    const auto run = RunOnTerminal(Dir.Path(), "mypatch", 'y', [&] {
        const std::string scratch = P("other");
        // Written in full under another name and then renamed over the old file, so the program
        // can meet either the old file or the new one but never a half-written one.
        WriteBytes(scratch, other22);
        std::filesystem::rename(scratch, P("DESCENT2.S22"));
    });
    if (!run)
        GTEST_SKIP() << "no pseudo-terminal available";
    ASSERT_TRUE(WIFEXITED(run->WaitStatus)) << run->Out;
    EXPECT_EQ(WEXITSTATUS(run->WaitStatus), 1) << run->Out;
    // The message names the file that changed, so the user can tell which half of the pair another
    // program has touched.
    EXPECT_NE(run->Out.find("DESCENT2.S22 was changed by another program while this one ran"), std::string::npos)
        << run->Out;
    EXPECT_EQ(ReadBytes(P("DESCENT2.S1~")), Old11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S2~")), Old22);
    // The other program's file stays exactly as it was written, even though the question was
    // answered with yes.
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), other22);
    EXPECT_EQ(ListDir(Dir.Path()).size(), 5u);
}

// A run killed between the renames of its pair left a new 11 kHz file beside the old 22 kHz one: the
// next run finishes that commit before it reads the pair, so "y" keeps the whole pair as backups.
TEST_F(PatcherTest, APairCommitCutShortIsFinishedBeforeThePairIsRead)
{
    ASSERT_EQ(Run({"mypatch"}).Status, 0);
    const Bytes new11 = MakeSoundFileBytes(Pair(1, {{"laser01", 50}, {"robot01", 51}, {"count05", 52}}));
    const Bytes new22 = MakeSoundFileBytes(Pair(2, {{"laser01", 60}, {"robot01", 61}, {"count05", 62}}));
    // The commit is cut short in a process of its own, because the kill ends the whole process and
    // would otherwise take the tests with it.
    const pid_t child = ::fork();
    if (child == 0) {
        // The hook is called between the two renames. SIGKILL cannot be caught, so no destructor
        // or handler gets to tidy up, just as when a run is really killed. If the hook were not
        // called, the child would end with exit status 0 and the WIFSIGNALED check would fail.
        SetPairCommitMidpoint([] { ::raise(SIGKILL); });
        // The writers are made for S11 and S22 in the order in which CommitPair puts them in
        // place, which is why the checks below find S11 new and S22 old.
        SafeFileWriter a(P("DESCENT2.S11"));
        SafeFileWriter b(P("DESCENT2.S22"));
        a.Write(new11);
        b.Write(new22);
        CommitPair(a, b);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // These three checks make sure of the starting point: the child died at the hook and the pair
    // really is split. Without them the run below might find a whole pair and prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(ReadBytes(P("DESCENT2.S11")), new11);
    ASSERT_EQ(ReadBytes(P("DESCENT2.S22")), Patched22()); // split until someone finishes it
    auto r = Run({"mypatch"}, "y\n");
    EXPECT_EQ(r.Status, 0) << r.Err;
    // Both backups hold the values of the interrupted commit. new22 can be there only if the
    // second rename was made up for before the pair was read and backed up.
    EXPECT_EQ(ReadBytes(P("DESCENT2.S1~")), new11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S2~")), new22);
    // The count also shows that nothing the interrupted commit left in the folder remains after it
    // has been finished.
    EXPECT_EQ(ListDir(Dir.Path()).size(), 5u);
}
#endif

TEST_F(PatcherTest, RefusesMissingOrInvalidFiles)
{
    // Builds a file of the given size from a signature, a count and zeros. The count is written
    // lowest byte first, at offset 8 after "DSND" and at 4 otherwise: 401 becomes 91 01 00 00 in
    // hexadecimal. Bytes of the count past the end are dropped, so a file of 7 bytes can be made
    // too.
    auto withCount = [](const char* sig, std::int32_t n, std::size_t size) {
        Bytes b = ToBytes(sig);
        b.resize(size, 0);
        const std::size_t at = std::string(sig) == "DSND" ? 8 : 4;
        for (std::size_t i = 0; i < 4 && at + i < size; ++i)
            b[at + i] = static_cast<std::uint8_t>(n >> (8 * i));
        return b;
    };
    // A missing sound file is called missing; a damaged one is named with what is wrong with it.
    const std::string badPatch = Banner + "\aError: " + P("MYPATCH.ZEV") + " is not a valid ZEV 2 patch file\n";
    // One damaged or missing file and the complete output it must cause. Empty Content means that
    // the file is removed and not that it is written empty.
    struct Case {
        const char* What;
        const char* File;
        Bytes Content;
        std::string Out;
    } cases[] = {
        {"11 kHz file missing", "DESCENT2.S11", {}, NoSoundFiles},
        {"7-byte sound file", "DESCENT2.S22", withCount("DSND", 0, 7),
         Banner + "\aError: " + P("DESCENT2.S22") + " is too short to be a sound file (7 bytes)\n"},
        {"wrong signature", "DESCENT2.S11", withCount("DSNX", 0, 12),
         Banner + "\aError: " + P("DESCENT2.S11") + " is not a sound file (it does not begin with \"DSND\")\n"},
        {"401 sounds", "DESCENT2.S22", withCount("DSND", 401, 12),
         Banner + "\aError: " + P("DESCENT2.S22") +
             " is a damaged sound file: it says it holds 401 sounds, more than 400 (offset 8)\n"},
        {"7-byte patch", "MYPATCH.ZEV", withCount("ZEV2", 0, 7), badPatch},
        {"patch of 401", "MYPATCH.ZEV", withCount("ZEV2", 401, 8), badPatch},
        {"patch without its magic", "MYPATCH.ZEV", withCount("ZEV1", 0, 8), badPatch},
    };
    for (const auto& c : cases) {
        // Puts back the three good files, so that each case has one fault only. A file that the
        // last case removed is made again here.
        SetUp();
        if (c.Content.empty())
            std::filesystem::remove(P(c.File));
        else
            WriteBytes(P(c.File), c.Content);
        auto r = Run({"mypatch"});
        EXPECT_EQ(r.Status, 1) << c.What;
        // The whole output is compared, so these errors have to come before the program announces
        // that it reads the directories.
        EXPECT_EQ(r.Out, c.Out) << c.What;
        // Two files remain where one was removed and three otherwise; a refusal leaves no backup
        // or scratch file.
        EXPECT_EQ(ListDir(Dir.Path()).size(), c.Content.empty() ? 2u : 3u) << c.What;
    }
    // The patch named here does not exist under either name. The message gives the name as it was
    // typed, without the .ZEV that was tried first.
    auto r = Run({"nosuch"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, Banner + "\aError: " + P("nosuch") + " is not a valid ZEV 2 patch file\n");
}

#ifndef _WIN32
// Needs a shell, a private mount and a small file system of its own.
TEST_F(PatcherTest, NeedsTheTwentyTwoKilohertzFileSizePlusTwoMillionBytesFree)
{
    // The files sit on a 2 MiB file system of their own (in a private mount namespace): a 22 kHz file
    // of 400 000 bytes then needs more than is free, one of 4 000 bytes fits.
    const std::string unshare = "/usr/bin/unshare";
    // A trial mount in a namespace of its own finds out whether this system allows it; the test is
    // skipped if not. The mount ends with that shell and never covers the folder as this process
    // sees it.
    if (!std::filesystem::exists(unshare) ||
        RunProgram({unshare, "--user", "--map-root-user", "--mount", "/bin/sh", "-c",
                    "mount -t tmpfs -o size=64k none " + Dir.Path()})
                .Status != 0)
        GTEST_SKIP() << "no private tmpfs mount here";
    const std::string mnt = Dir.File("mnt");
    std::filesystem::create_directory(mnt);
    // The files are copied and the program run inside the same shell, because the small file
    // system exists only there. The semicolons let the status and the listing follow even when the
    // program fails.
    const std::string script = "mount -t tmpfs -o size=2m none " + mnt + " && cp DESCENT2.S11 DESCENT2.S22 MYPATCH.ZEV " +
                               mnt + " && cd " + mnt + " && " + ZEV_PATCHER_PATH + " mypatch; echo status $?; ls -A";
    const std::string paths = "Main sound files: " + mnt + "/DESCENT2.S11\n                  " + mnt +
                              "/DESCENT2.S22\nZEV 2 patch file: " + mnt + "/MYPATCH.ZEV\n\n";
    // 2 MiB are 2097152 bytes. Two sounds of 200000 bytes ask for 400000 + 2000000, which is more
    // than that; two of 2000 ask for about 2004000, which leaves room for the files themselves.
    for (const std::size_t bytesPerSound : {200000u, 2000u}) {
        WriteBytes(P("DESCENT2.S22"), MakeSoundFileBytes(Pair(1, {{"laser01", 11}, {"robot01", 12}}, bytesPerSound)));
        const auto r = RunProgram({unshare, "--user", "--map-root-user", "--mount", "/bin/sh", "-c", script}, Dir.Path());
        if (bytesPerSound == 2000u) {
            EXPECT_NE(r.Out.find(paths + "Reading file directories...\n"), std::string::npos) << r.Out << r.Err;
            EXPECT_NE(r.Out.find("Sound patches added: 1\nstatus 0\n"), std::string::npos) << r.Out << r.Err;
        } else {
            // The exact output shows that space is checked before the directories are read, and
            // the listing that no new file was begun.
            EXPECT_EQ(r.Out, Banner + paths + "\aError: There is not enough space on the target disk\nstatus 1\n"
                                              "DESCENT2.S11\nDESCENT2.S22\nMYPATCH.ZEV\n")
                << r.Err;
        }
    }
}
#endif

TEST_F(PatcherTest, ImpossibleTablesStopCleanlyWithNothingWritten)
{
    // Returns a changed copy, since the bytes are taken by value; Old22 and the others stay whole
    // for the next case. The number goes in lowest byte first, so -5 becomes FB FF FF FF in
    // hexadecimal.
    auto put32 = [](Bytes b, std::size_t at, std::int32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    // Read once before the loop, while the patch is still the good one, to be the base of the
    // damaged copies.
    const Bytes patch = ReadBytes(P("MYPATCH.ZEV"));
    // In a sound file the count is at offset 8 and the first entry at 12; in a patch they are at 4
    // and 8. The offsets written as sums therefore lie inside the first entry. Each case changes a
    // single number or cuts the file, so the rest of it still looks right.
    struct Case {
        const char* What;
        const char* File;
        Bytes Content;
    } cases[] = {
        {"negative sound count", "DESCENT2.S22", put32(Old22, 8, -5)},
        {"sound count beyond the file", "DESCENT2.S11", put32(Old11, 8, 300)},
        {"samples past the end", "DESCENT2.S11", put32(Old11, 12 + 8, 1000)},
        {"sound file without its count", "DESCENT2.S11", Bytes(Old11.begin(), Old11.begin() + 9)},
        {"negative patch count", "MYPATCH.ZEV", put32(patch, 4, -1)},
        {"patch samples past the end", "MYPATCH.ZEV", put32(patch, 8 + 16, 100000)},
    };
    for (const auto& c : cases) {
        SetUp();
        WriteBytes(P(c.File), c.Content);
        auto r = Run({"mypatch"});
        EXPECT_EQ(r.Status, 1) << c.What;
        // These faults are reported on standard error after the program's name, unlike the
        // refusals of the test before, which are part of the standard output.
        EXPECT_NE(r.Err.find("zev2ptch: "), std::string::npos) << c.What;
        // The word belongs to the line that announces the new files, so its absence shows that the
        // run stopped while still reading.
        EXPECT_EQ(r.Out.find("Writing"), std::string::npos) << c.What << r.Out;
        EXPECT_EQ(ListDir(Dir.Path()).size(), 3u) << c.What;
        // The damaged file is left as it was too; the program does not try to repair it.
        EXPECT_EQ(ReadBytes(P(c.File)), c.Content) << c.What;
    }
}

// Under a file-size limit that falls inside either file, the run stops with a message and the pair
// stays as it was, without backups or scratch files. The limit's signal is not trapped by the shell:
// the program itself turns it into a write error.
#ifndef _WIN32
TEST_F(PatcherTest, AFileSizeLimitInEitherFileLeavesThePairAsItWas)
{
    // The limit is counted in blocks, by POSIX of 512 bytes, which makes 40 of them 20480 bytes.
    // exec puts the program in the shell's place, so it runs under the limit and its own status is
    // what comes back.
    const std::string script = std::string("ulimit -f 40; exec ") + ZEV_PATCHER_PATH + " mypatch";
    // Tells which file is to be too large: 2 for the 22 kHz file, then 1 for the 11 kHz one. With
    // 2 the first file can be written in full before the second fails, and the first must still
    // not be replaced.
    for (const std::size_t big : {std::size_t{2}, std::size_t{1}}) {
        SetUp();
        // The pair is changed after SetUp, which would set it back. At 20000 each sound has 3 *
        // 20000 = 60000 bytes, and laser01 alone, which the patch does not shorten, passes the
        // limit. At 1000 the whole file has about 6000 bytes and fits.
        Old11 = MakeSoundFileBytes(Pair(big == 1 ? 20000 : 1000, {{"laser01", 1}, {"robot01", 2}}));
        Old22 = MakeSoundFileBytes(Pair(big == 2 ? 20000 : 1000, {{"laser01", 11}, {"robot01", 12}}));
        WriteBytes(P("DESCENT2.S11"), Old11);
        WriteBytes(P("DESCENT2.S22"), Old22);
        auto r = RunProgram({"/bin/sh", "-c", script}, Dir.Path());
        EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
        EXPECT_NE(r.Err.find(big == 1 ? "DESCENT2.S11" : "DESCENT2.S22"), std::string::npos) << r.Err;
        // This is the system's own text for the error EFBIG, so the message must pass on the cause
        // along with the file's name.
        EXPECT_NE(r.Err.find("File too large"), std::string::npos) << r.Err;
        EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), Old11);
        EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), Old22);
        // Full names are compared and not just a count, so a backup or scratch file cannot stand
        // in for one of the three.
        EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"DESCENT2.S11", "DESCENT2.S22", "MYPATCH.ZEV"}));
    }
}
#endif

// Its two tables are matched by position: a patch that names other sounds at 11 kHz than at 22 kHz
// would give a sound another's samples at one rate.
TEST_F(PatcherTest, APatchWhoseTwoTablesNameDifferentSoundsIsRefused)
{
    // Each table is valid by itself and both have one sound; only the names at position 0 differ.
    // A comparison of the counts alone would let this patch through.
    WriteBytes(P("MYPATCH.ZEV"), MakePatchFileBytes({{"laser01", Bytes(3, 5)}}, {{"robot01", Bytes(6, 6)}}));
    auto r = Run({"mypatch"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Out.find("\aError: The 11 kHz and 22 kHz sounds of " + P("MYPATCH.ZEV") +
                         " do not agree\n       (position 0: laser01 and robot01)\n"),
              std::string::npos)
        << r.Out;
    // Refused before the writing is announced, although both names do exist in the sound pair and
    // could have been matched one by one.
    EXPECT_EQ(r.Out.find("Writing"), std::string::npos) << r.Out;
    EXPECT_EQ(ReadBytes(P("DESCENT2.S11")), Old11);
    EXPECT_EQ(ReadBytes(P("DESCENT2.S22")), Old22);
    EXPECT_EQ(ListDir(Dir.Path()).size(), 3u);
}

// A sound name holding terminal controls (here: set the window title; an 8-bit CSI) reaches the
// messages escaped, by the same rule as zevtool's, whichever message quotes it.
TEST_F(PatcherTest, ControlCharactersOfSoundNamesAreEscapedInEveryMessage)
{
    // Six bytes: escape, "]0;", the value 9b in hexadecimal and the bell. They cover a control
    // below 0x20 and one above 0x7f, with printable characters between them.
    const std::string name = "\x1b]0;\x9b\x07";
    // The doubled backslashes make this the visible form: four characters, such as \x9b, for each
    // control byte, and the printable ones unchanged.
    const std::string shown = "\\x1b]0;\\x9b\\x07";
    // the tables disagree: the message on standard output quotes both names
    WriteBytes(P("MYPATCH.ZEV"), MakePatchFileBytes({{name, Bytes(3, 5)}}, {{"robot01", Bytes(6, 6)}}));
    auto r = Run({"mypatch"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Out.find("(position 0: " + shown + " and robot01)"), std::string::npos) << r.Out;
    // a sound running past the end of the file: the error on standard error quotes it
    Bytes cut = MakeSoundFileBytes(Pair(2, {{"laser01", 11}, {name, 12}}));
    // The sound with the odd name is the last one, so cutting two bytes from the end leaves its
    // samples short and makes it the one the error has to name.
    cut.resize(cut.size() - 2);
    WriteBytes(P("DESCENT2.S22"), cut);
    // A patch whose tables agree, since the one from the first half of the test would be refused
    // before the damaged sound file mattered.
    WriteBytes(P("MYPATCH.ZEV"), MakePatchFileBytes(Pair(1, {{"robot01", 90}}), Pair(2, {{"robot01", 92}})));
    r = Run({"mypatch"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(shown), std::string::npos) << r.Err;
    // Checks both outputs of the second run for raw controls, with only the line end and the bell
    // allowed. The cast matters where char is signed: a byte from 0x80 up would otherwise compare
    // as negative.
    for (const std::string& text : {r.Out, r.Err})
        for (const char c : text)
            EXPECT_TRUE(c == '\n' || c == '\a' || static_cast<unsigned char>(c) >= 0x20) << text;
}

// 400 sounds is the most a pair may hold: such a pair is patched; 401 is refused (see above).
TEST_F(PatcherTest, APairOfExactlyFourHundredSoundsIsPatched)
{
    // The same list of names serves both files, so their tables agree at all 400 positions.
    std::vector<std::pair<std::string, std::uint8_t>> names;
    // The sample value wraps at 256, so it repeats along the list; s399 gets 399 - 256 = 143. The
    // names are what has to be unique here.
    for (int i = 0; i < 400; ++i)
        names.push_back({"s" + std::to_string(i), static_cast<std::uint8_t>(i)});
    WriteBytes(P("DESCENT2.S11"), MakeSoundFileBytes(Pair(1, names, 1)));
    WriteBytes(P("DESCENT2.S22"), MakeSoundFileBytes(Pair(2, names, 1)));
    // Patches the last sound of the full table, so that the match has to reach position 399.
    WriteBytes(P("MYPATCH.ZEV"), MakePatchFileBytes(Pair(1, {{"s399", 90}}, 2), Pair(2, {{"s399", 92}}, 2)));
    const auto r = Run({"mypatch"});
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    const SoundDirectory d = ReadSoundDirectory(P("DESCENT2.S22"));
    ASSERT_EQ(d.Sounds.size(), 400u);
    // The old sound had 1 * 2 bytes at this rate and the patch's has 2 * 2, so a length of 4 means
    // that it was replaced.
    EXPECT_EQ(d.Sounds[399]->Length, 4);
}

TEST(PatcherRealData, PatchOfThreeDemoSoundsChangesExactlyThose)
{
    ZEV_REQUIRE_REALDATA();
    // Two copies of the real pair: the tool changes the sounds in work and makes the patch from
    // there, and the patcher applies it to game, which has seen no other change.
    TempDir work, game;
    namespace fs = std::filesystem;
    for (const char* f : {"DESCENT2.S11", "DESCENT2.S22"}) {
        fs::copy_file(RealDataFile(f), work.File(f));
        fs::copy_file(RealDataFile(f), game.File(f));
        // The copies take on the mode of the real files. If those are read-only, neither the tool
        // could change its copy nor the patcher replace the other without a question that nobody
        // answers here.
        fs::permissions(work.File(f), fs::perms::owner_write, fs::perm_options::add);
        fs::permissions(game.File(f), fs::perms::owner_write, fs::perm_options::add);
    }
    const std::vector<std::string> three = {"laser01", "robot01", "count05"};
    // Each sound is changed at both rates, as the patch carries both. The path of the 22 kHz file
    // stands for the pair, and --rate chooses the half to change.
    for (const auto& n : three)
        for (const char* rate : {"11", "22"})
            ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sound", "volume", work.File("DESCENT2.S22"), n, "50", "--rate", rate}).Status, 0);
    // The three sounds are taken by name from the changed pair, and the patch is put straight into
    // the folder where the patcher will run.
    auto made = RunProgram({ZEV_TOOL_PATH, "patch", "make", game.File("three.zev"), work.File("DESCENT2.S22"), three[0],
                            three[1], three[2]});
    ASSERT_EQ(made.Status, 0) << made.Err;
    auto r = RunProgram({ZEV_PATCHER_PATH, "three"}, game.Path());
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("Sound patches added: 3\n"), std::string::npos) << r.Out;
    for (const char* f : {"DESCENT2.S11", "DESCENT2.S22"}) {
        auto orig = ReadSoundDirectory(RealDataFile(f));
        auto mod = ReadSoundDirectory(work.File(f));
        auto patched = ReadSoundDirectory(game.File(f));
        ASSERT_EQ(patched.Sounds.size(), 117u);
        // Counted apart from the comparison below. If the volume command had changed nothing, old
        // and new samples would be equal and that comparison would still pass, but this count
        // would not reach 3.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < 117; ++i) {
            // Decides by name where the expected samples come from: the changed copy for the three
            // sounds, the real file for the other 114.
            const bool inPatch = std::find(three.begin(), three.end(), orig.Sounds[i]->Name) != three.end();
            // The samples are located from the data start of the very file they are read from, so
            // each of the three files is used with its own directory.
            const Bytes got = ReadSoundSamples(*patched.Sounds[i], game.File(f), patched.DataStart);
            const Bytes want = inPatch ? ReadSoundSamples(*mod.Sounds[i], work.File(f), mod.DataStart)
                                       : ReadSoundSamples(*orig.Sounds[i], RealDataFile(f), orig.DataStart);
            EXPECT_EQ(got, want) << f << " " << orig.Sounds[i]->Name;
            if (got != ReadSoundSamples(*orig.Sounds[i], RealDataFile(f), orig.DataStart))
                ++changed;
        }
        EXPECT_EQ(changed, 3u) << f;
        // The first 11 characters of "DESCENT2.S11" are "DESCENT2.S1", to which the "~" is added.
        // The backup must equal the real file as a whole and not only in its samples.
        EXPECT_EQ(ReadBytes(game.File(std::string(f).substr(0, 11) + "~")), ReadBytes(RealDataFile(f)));
    }
}

} // namespace

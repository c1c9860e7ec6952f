// Every writing command, its output path taken by something that is not a new file: a FIFO, a socket
// and a device are refused and stay what they were; a symbolic link is written through and stays a
// link; a read-only file is refused unless --force is given, and then keeps its mode.
#include "common/TestSupport.h"
#include "core/tables/TableFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace zev {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;

#ifndef _WIN32
test::RunResult Tool(const std::vector<std::string>& args) { return test::RunTool(args); }

// What stands at the output path before the command runs. The two read-only kinds set up the same
// file and differ only in whether --force is passed.
enum class Kind { Fifo, Socket, LinkToDevice, LinkToFile, ReadOnly, ReadOnlyForced };
const char* KindName(Kind k)
{
    switch (k) {
    case Kind::Fifo: return "FIFO";
    case Kind::Socket: return "socket";
    case Kind::LinkToDevice: return "link to /dev/null";
    case Kind::LinkToFile: return "link to a file";
    case Kind::ReadOnly: return "read-only file";
    case Kind::ReadOnlyForced: return "read-only file with --force";
    }
    return "";
}

// Puts a socket file at the path and reports whether that worked. The path must be shorter than
// sun_path: the zeroed address then keeps at least one zero behind the copied name to end it.
bool MakeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof addr.sun_path)
        return false;
    std::copy(path.begin(), path.end(), addr.sun_path);
    // Binding creates the file system entry, and closing the descriptor does not remove it. The
    // path therefore still holds a socket when the command under test runs.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

class OutputKinds : public testing::Test {
protected:
    // Prepares one valid input for each command in the table, all under "in". The steps build on
    // each other: readme.txt is extracted before it is encoded to readme.txb, and descent.hmp
    // before it becomes song.mid. Failures are fatal, since a missing input would make a command
    // fail for a reason the test is not about.
    void SetUp() override
    {
        ASSERT_EQ(Tool({"sample", Dir.Path()}).Status, 0);
        const std::string in = Dir.File("in");
        ASSERT_EQ(Tool({"sound", "export", Dir.File("descent2.s22"), in, "laser01"}).Status, 0);
        ASSERT_EQ(Tool({"pig", "export", Dir.File("groupa.pig"), in, "--format", "bmp", "pwr01"}).Status, 0);
        ASSERT_EQ(Tool({"hog", "extract", Dir.File("descent2.hog"), in, "descent.hmp", "readme.txt"}).Status, 0);
        ASSERT_EQ(Tool({"txb", "encode", In("readme.txt"), In("readme.txb")}).Status, 0);
        ASSERT_EQ(Tool({"music", "tomidi", In("descent.hmp"), In("song.mid")}).Status, 0);
        // The two table files are encoded in the test process from small fixtures; the JSON files
        // that the build commands read are then dumped from them by the tool.
        test::WriteBytes(In("main.ham"), EncodeTableFile(test::SmallHam(3)));
        test::WriteBytes(In("level.hxm"), EncodeTableFile(test::SmallHxm()));
        ASSERT_EQ(Tool({"ham", "dump", In("main.ham"), In("main.json")}).Status, 0);
        ASSERT_EQ(Tool({"hxm", "dump", In("level.hxm"), In("level.json")}).Status, 0);
    }
    std::string In(const std::string& name) const { return Dir.File("in/" + name); }
    test::TempDir Dir;
};

// Each command with "@" for its output folder, and the file in it that the test puts in the way.
struct Command {
    // Inputs are full paths and stay as they are; only arguments that are "@" or start with "@/"
    // are rewritten.
    std::vector<std::string> Args;
    // For a command that is given a folder, this must be the name the command itself chooses, such
    // as "pwr01#0.bmp" or "descent2.hog". With another name the obstacle would not be in its way.
    std::string OutFile;
};

TEST_F(OutputKinds, EveryWritingCommandRefusesWhatIsNotARegularFileAndWritesThroughLinks)
{
    const std::string s22 = Dir.File("descent2.s22"), hog = Dir.File("descent2.hog"), pig = Dir.File("groupa.pig");
    const std::vector<Command> commands = {
        {{"hog", "show", hog + ":readme.txt", "@/out.txt"}, "out.txt"},
        {{"hog", "extract", hog, "@", "readme.txt"}, "readme.txt"},
        {{"hog", "add", hog, In("readme.txb"), "-o", "@/out.hog"}, "out.hog"},
        {{"hog", "remove", hog, "readme.txt", "-o", "@/out.hog"}, "out.hog"},
        {{"hog", "rebuild", hog, "@/out.hog"}, "out.hog"},
        {{"pig", "export", pig, "@", "--format", "bmp", "pwr01"}, "pwr01#0.bmp"},
        {{"pig", "replace", pig, "pwr01:1", In("pwr01#1.bmp"), "-o", "@/out.pig"}, "out.pig"},
        {{"pig", "rebuild", pig, "@/out.pig"}, "out.pig"},
        {{"pog", "build", "@/out.pog", "--pig", pig, In("pwr01#1.bmp")}, "out.pog"},
        {{"image", "quantize", In("pwr01#1.bmp"), "@/out.png", "--dither", "ordered"}, "out.png"},
        {{"image", "quantize", In("pwr01#1.bmp"), "@/out.bmp"}, "out.bmp"},
        {{"sound", "export", s22, "@", "laser01"}, "laser01.wav"},
        {{"sound", "replace", s22, "laser01", In("laser01.wav"), "-o", "@/out.s22"}, "out.s22"},
        {{"sound", "volume", s22, "laser01", "50", "-o", "@/out.s22"}, "out.s22"},
        {{"sound", "rebuild", s22, "@/out.s22"}, "out.s22"},
        {{"patch", "make", "@/out.zev", s22, "laser01"}, "out.zev"},
        {{"music", "tomidi", In("descent.hmp"), "@/out.mid"}, "out.mid"},
        {{"music", "tohmp", In("song.mid"), "@/out.hmp"}, "out.hmp"},
        {{"music", "volume", In("descent.hmp"), "@/out.hmp", "50"}, "out.hmp"},
        {{"music", "render", In("descent.hmp"), "@/out.wav"}, "out.wav"},
        {{"txb", "decode", In("readme.txb"), "@/out.txt"}, "out.txt"},
        {{"txb", "encode", In("readme.txt"), "@/out.txb"}, "out.txb"},
        {{"sample", "@"}, "descent2.hog"},
        {{"ham", "dump", In("main.ham"), "@/out.json"}, "out.json"},
        {{"ham", "build", In("main.json"), "@/out.ham"}, "out.ham"},
        {{"hxm", "dump", In("level.hxm"), "@/out.json"}, "out.json"},
        {{"hxm", "build", In("level.json"), "@/out.hxm"}, "out.hxm"},
    };
    // A text that no command would produce, so comparing with it tells whether the file was
    // written.
    const test::Bytes old = test::ToBytes("old contents");
    for (const Command& c : commands) {
        // Each of the 27 commands meets each of the 6 kinds, which makes 162 runs in all.
        for (const Kind kind : {Kind::Fifo, Kind::Socket, Kind::LinkToDevice, Kind::LinkToFile, Kind::ReadOnly,
                                Kind::ReadOnlyForced}) {
            // Every entry has at least two arguments, so both indexes hold. The trace names the
            // command and the kind, without which a failure in this loop could not be placed.
            SCOPED_TRACE(c.Args[0] + " " + c.Args[1] + ", " + KindName(kind));
            const std::string out = Dir.File("out");
            // Both folders start empty for each run, so nothing a former kind or command left can
            // block or satisfy this one. remove_all deletes a link itself and does not follow it,
            // so /dev/null is not touched.
            fs::remove_all(out);
            fs::remove_all(Dir.File("elsewhere"));
            fs::create_directories(out);
            fs::create_directories(Dir.File("elsewhere"));
            const std::string at = out + "/" + c.OutFile;
            const std::string linked = Dir.File("elsewhere/file");
            switch (kind) {
            case Kind::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
            case Kind::Socket: ASSERT_TRUE(MakeSocket(at)); break;
            case Kind::LinkToDevice: fs::create_symlink("/dev/null", at); break;
            case Kind::LinkToFile:
                test::WriteBytes(linked, old);
                // A relative target is resolved from the folder of the link: out/../elsewhere/file
                // is the file just written.
                fs::create_symlink("../elsewhere/file", at);
                break;
            case Kind::ReadOnly:
            case Kind::ReadOnlyForced:
                test::WriteBytes(at, old);
                // Leaves read permission for all and write permission for none, which is mode
                // 0444.
                fs::permissions(at, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                break;
            }
            std::vector<std::string> args;
            // "@" becomes the output folder. For "@/out.hog", substr(1) keeps the slash, which
            // gives the folder followed by "/out.hog".
            for (const std::string& a : c.Args)
                args.push_back(a == "@" ? out : a.rfind("@/", 0) == 0 ? out + a.substr(1) : a);
            if (kind == Kind::ReadOnlyForced)
                args.push_back("--force");
            const auto r = Tool(args);
            // symlink_status looks at the path itself. With status, a link to /dev/null would be
            // reported as the device behind it, and a replaced link could not be told from a kept
            // one.
            const fs::file_status st = fs::symlink_status(at);
            switch (kind) {
            case Kind::Fifo:
            case Kind::Socket:
            case Kind::LinkToDevice:
                EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
                EXPECT_NE(r.Err.find(" is not a regular file"), std::string::npos) << r.Err;
                // The obstacle still has its own type, so it was neither replaced nor removed by
                // the refused command.
                EXPECT_EQ(st.type(), kind == Kind::Fifo     ? fs::file_type::fifo
                                     : kind == Kind::Socket ? fs::file_type::socket
                                                            : fs::file_type::symlink);
                break;
            case Kind::LinkToFile:
                EXPECT_EQ(r.Status, 0) << r.Err;
                EXPECT_EQ(st.type(), fs::file_type::symlink);
                // The new contents arrived in the file behind the link, while the check above
                // shows that the link was not replaced by a regular file.
                EXPECT_NE(test::ReadBytes(linked), old);
                // The target is alone in its folder, so no temporary file was left beside it.
                EXPECT_EQ(test::ListDir(Dir.File("elsewhere")), std::vector<std::string>{"file"});
                break;
            case Kind::ReadOnly:
                EXPECT_EQ(r.Status, 1) << r.Out << r.Err;
                EXPECT_NE(r.Err.find(" is read-only (--force replaces it)"), std::string::npos) << r.Err;
                // The refusal came before anything was written to the file.
                EXPECT_EQ(test::ReadBytes(at), old);
                break;
            case Kind::ReadOnlyForced:
                EXPECT_EQ(r.Status, 0) << r.Err;
                EXPECT_NE(test::ReadBytes(at), old);
                // Masking with perms::all leaves the permission bits alone. They must equal the
                // 0444 set above, though the contents are new.
                EXPECT_EQ(fs::status(at).permissions() & fs::perms::all,
                          fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                break;
            }
        }
    }
}
#endif

} // namespace
} // namespace zev

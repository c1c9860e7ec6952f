/*
 * Gives tests temporary folders, whole-file reads and writes, the optional demo data, and a way to
 * run a program and collect its status and both outputs. RunTool puts the built tool's path in
 * front of the arguments and hands over to RunProgram, which has one body for Windows and one for
 * POSIX systems. Both bodies pass input and output through files in a TempDir of their own, wait
 * for the child without a time limit, and read the files back before that folder goes away. A
 * program that cannot be started shows up as status 127 and not as an exception.
 */
#include "common/TestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zev::test {

#ifdef _WIN32
TempDir::TempDir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto path = std::filesystem::temp_directory_path() / ("zevtest-" + std::to_string(random() % 1000000000));
        std::error_code ec;
        // Returns false for a folder that already exists, so a name in use leads to another draw
        // instead of a shared folder.
        if (std::filesystem::create_directory(path, ec)) {
            // Forward slashes, to match the "/" that File() puts between folder and name.
            Dir = path.generic_string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}
#else
TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zevtest-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer with a
    // closing zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Dir = buf.data();
}
#endif

TempDir::~TempDir()
{
    // The overload with an error code does not throw on a failed removal, which would end the
    // process from a destructor. What cannot be removed stays behind without a message.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open and a failed write, since the stream stays failed after
    // either.
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::vector<std::string> ListDir(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // The directory iterator gives entries in no fixed order; sorting lets tests compare against a
    // written list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string RealDataDir()
{
    const std::string dir = std::string(ZEV_REALDATA_DIR) + "/d2demo";
    std::error_code ec;
    // The folder counts as present when D2DEMO.HOG is in it. With the error code, an unreadable
    // path gives false instead of an exception.
    return std::filesystem::is_regular_file(dir + "/D2DEMO.HOG", ec) ? dir : std::string();
}

std::string RealDataFile(const std::string& name)
{
    const std::string dir = RealDataDir();
    if (dir.empty())
        return {};
    std::error_code ec;
    return std::filesystem::is_regular_file(dir + "/" + name, ec) ? dir + "/" + name : std::string();
}

#ifdef _WIN32
namespace {
std::wstring Wide(const std::string& utf8)
{
    // The first call, without a buffer, returns the length needed and the second fills it. The
    // size is passed explicitly, so no closing zero is counted.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// One argument as the C runtime splits a command line: quoted, with backslashes doubled before quotes.
std::wstring Quoted(const std::wstring& arg)
{
    std::wstring out = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote
        // they are doubled and one more escapes the quote, so \" becomes \\\"; before other
        // characters they go out unchanged.
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

HANDLE Inheritable(const std::string& path, bool write)
{
    // TRUE makes the handle inheritable; without it the child could not use it as a standard
    // stream. The caller closes the handle.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE h = ::CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                   write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path);
    return h;
}
} // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const std::string& workDir, const std::string& stdinText)
{
    TempDir io;
    const std::string outPath = io.File("out"), errPath = io.File("err"), inPath = io.File("in");
    WriteBytes(inPath, ToBytes(stdinText));
    std::wstring commandLine;
    for (const auto& a : argv)
        commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(a));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = Inheritable(inPath, false);
    start.hStdOutput = Inheritable(outPath, true);
    start.hStdError = Inheritable(errPath, true);
    PROCESS_INFORMATION child{};
    const std::wstring dir = Wide(workDir);
    // CreateProcessW may write into the command line, hence the mutable buffer. Naming the program
    // separately means no search along PATH, and argv must hold at least one entry.
    const bool started = ::CreateProcessW(Wide(argv[0]).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          workDir.empty() ? nullptr : dir.c_str(), &start, &child) != 0;
    ::CloseHandle(start.hStdInput);
    ::CloseHandle(start.hStdOutput);
    ::CloseHandle(start.hStdError);
    RunResult r;
    if (started) {
        ::WaitForSingleObject(child.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(child.hProcess, &code);
        r.Status = static_cast<int>(code);
        ::CloseHandle(child.hThread);
        ::CloseHandle(child.hProcess);
    } else {
        // The same status the POSIX body gives when the program cannot be run.
        r.Status = 127;
    }
    // The programs write text mode, as Windows programs do: line ends are compared as "\n".
    const auto text = [](const Bytes& bytes) {
        std::string t;
        // Drops a carriage return just when a line feed follows, so "a\r\nb\rc" becomes "a\nb\rc".
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != '\r' || i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                t += static_cast<char>(bytes[i]);
        return t;
    };
    r.Out = text(ReadBytes(outPath));
    r.Err = text(ReadBytes(errPath));
    return r;
}
#else
namespace {
std::string Slurp(int fd)
{
    std::string s;
    std::array<char, 65536> buf{};
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        // 0 is the end of the file and a negative value an error; both end the loop with what was
        // read so far.
        if (n <= 0)
            break;
        s.append(buf.data(), static_cast<std::size_t>(n));
    }
    return s;
}
} // namespace

RunResult RunProgram(const std::vector<std::string>& argv, const std::string& workDir, const std::string& stdinText)
{
    // Output goes to files, not pipes, so a chatty program can never block on a full pipe.
    TempDir io;
    const std::string outPath = io.File("out"), errPath = io.File("err"), inPath = io.File("in");
    WriteBytes(inPath, ToBytes(stdinText));
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The folder changes before execv, so a relative argv[0] is looked up from workDir. _exit
        // skips the exit handlers and stream buffers the child copied from the test process, which
        // would otherwise run or be flushed twice.
        if (!workDir.empty() && ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null. It does not write to the strings, which
        // makes the const_cast above acceptable.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    RunResult r;
    // A program ended by a signal gets 128 plus its number, as shells report it: signal 9 gives
    // 137.
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const int outFd = ::open(outPath.c_str(), O_RDONLY);
    r.Out = Slurp(outFd);
    ::close(outFd);
    const int errFd = ::open(errPath.c_str(), O_RDONLY);
    r.Err = Slurp(errFd);
    ::close(errFd);
    return r;
}

#endif

bool IsVersionLine(const std::string& text, const std::string& program)
{
    static const std::regex shape(R"(^\S+ [0-9]+\.[0-9]+\.[0-9]+( \(git [0-9a-f]{7,40}(-modified)?\))?\r?\n$)");
    // The name is compared as plain text at position 0, so characters special to a regex need no
    // escaping. "zevtool 1.0.2\n" matches for "zevtool"; without the line end it does not.
    return text.rfind(program + ' ', 0) == 0 && std::regex_match(text, shape);
}

RunResult RunTool(const std::vector<std::string>& args, const std::string& workDir)
{
    // The tool's path comes first, as RunProgram starts argv[0]. Standard input is left empty.
    std::vector<std::string> argv = {ZEV_TOOL_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, workDir);
}

} // namespace zev::test

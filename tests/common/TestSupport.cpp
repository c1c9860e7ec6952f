#include "common/TestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace zev::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zevtest-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Dir = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
    std::sort(names.begin(), names.end());
    return names;
}

std::string RealDataDir()
{
    const std::string dir = std::string(ZEV_REALDATA_DIR) + "/d2demo";
    std::error_code ec;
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

namespace {
std::string Slurp(int fd)
{
    std::string s;
    std::array<char, 65536> buf{};
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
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
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    RunResult r;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const int outFd = ::open(outPath.c_str(), O_RDONLY);
    r.Out = Slurp(outFd);
    ::close(outFd);
    const int errFd = ::open(errPath.c_str(), O_RDONLY);
    r.Err = Slurp(errFd);
    ::close(errFd);
    return r;
}

} // namespace zev::test

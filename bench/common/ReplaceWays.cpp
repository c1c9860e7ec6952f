// Ways of replacing a file, timed side by side (medians of alternating rounds), to see what the
// safe replace costs against cp's truncate on a given file system:
//   bench_replace_ways DIR BYTES [ROUNDS]
// The ways that keep the old file whole until the new one is complete: a named scratch file
// renamed over the target (what game files get today); an unnamed file (O_TMPFILE) linked under a
// scratch name, then renamed; the same exchanged with the target (RENAME_EXCHANGE) and the old one
// then removed, with and without starting the write-out first. And the one that does not: truncating
// the target and writing it again.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <string>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<char> Data;

void Fail(const char* what)
{
    std::perror(what);
    std::exit(1);
}

void WriteAll(int fd)
{
    for (std::size_t done = 0; done < Data.size();) {
        const ssize_t n = ::write(fd, Data.data() + done, Data.size() - done);
        if (n <= 0)
            Fail("write");
        done += static_cast<std::size_t>(n);
    }
}

int Unnamed(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("O_TMPFILE");
    WriteAll(fd);
    return fd;
}

void LinkAs(int fd, const std::string& scratch)
{
    ::unlink(scratch.c_str());
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, scratch.c_str(), AT_SYMLINK_FOLLOW) != 0)
        Fail("linkat");
    ::close(fd);
}

void Exchange(const std::string& scratch, const std::string& target)
{
    if (::syscall(SYS_renameat2, AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        Fail("RENAME_EXCHANGE");
    ::unlink(scratch.c_str());
}

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_replace_ways DIR BYTES [ROUNDS]\n");
        return 2;
    }
    const std::string dir = argv[1];
    Data.resize(std::strtoul(argv[2], nullptr, 10));
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 41;
    for (std::size_t i = 0; i < Data.size(); ++i)
        Data[i] = static_cast<char>(i * 7);
    const std::string target = dir + "/target.pig", scratch = dir + "/.target.pig.zev-1-abcdef";
    struct Way {
        const char* Name;
        std::function<void()> Run;
        std::vector<double> Ms;
    };
    std::vector<Way> ways = {
        {"scratch file renamed over the target (today)",
         [&] {
             const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
             WriteAll(fd);
             ::close(fd);
             if (::rename(scratch.c_str(), target.c_str()) != 0)
                 Fail("rename");
         }, {}},
        {"unnamed file linked, then renamed",
         [&] {
             LinkAs(Unnamed(dir), scratch);
             if (::rename(scratch.c_str(), target.c_str()) != 0)
                 Fail("rename");
         }, {}},
        {"unnamed file linked, exchanged, old removed", [&] { LinkAs(Unnamed(dir), scratch), Exchange(scratch, target); }, {}},
        {"the same, its write-out started first",
         [&] {
             const int fd = Unnamed(dir);
             ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
             LinkAs(fd, scratch);
             Exchange(scratch, target);
         }, {}},
        {"target truncated and written (cp; not safe)",
         [&] {
             const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
             WriteAll(fd);
             ::close(fd);
         }, {}},
    };
    ways.back().Run();
    for (int r = 0; r < rounds; ++r)
        for (std::size_t k = 0; k < ways.size(); ++k) {
            Way& w = ways[(k + static_cast<std::size_t>(r)) % ways.size()];
            const double t0 = Now();
            w.Run();
            w.Ms.push_back(Now() - t0);
        }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double cp = median(ways.back().Ms);
    for (const Way& w : ways)
        std::printf("%-48s %8.3f ms  %.2f x the truncate\n", w.Name, median(w.Ms), median(w.Ms) / cp);
    ::unlink(target.c_str());
    return 0;
}

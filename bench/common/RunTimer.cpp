// Times two whole programs side by side: `bench_runs [-n ROUNDS] -- OURS... -- PEER...` runs them
// alternately (standard output and error to /dev/null), then prints each one's median wall time and peak
// resident memory and the ratios ours / peer, then "medians ms OURS PEER peak_kib OURS PEER" for
// scripts. Programs are started directly, without a shell, so that start-up itself can be compared.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double Ms = 0;
    long PeakKib = 0;
};

Sample RunOnce(const std::vector<char*>& argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0); // a failure shows as its status
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench_runs: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    clock_gettime(CLOCK_MONOTONIC, &t1);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_runs: %s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    Sample s;
    s.Ms = static_cast<double>(t1.tv_sec - t0.tv_sec) * 1e3 + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e6;
    s.PeakKib = usage.ru_maxrss;
    return s;
}

template <typename T>
T Median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The command line as shown: long ones (thousands of files) cut, with the count of arguments.
std::string Joined(const std::vector<char*>& argv)
{
    std::string s;
    std::size_t count = 0;
    for (char* a : argv)
        if (a) {
            s += (s.empty() ? "" : " ") + std::string(a);
            ++count;
        }
    if (s.size() > 160)
        s = s.substr(0, 150) + "... (" + std::to_string(count) + " arguments)";
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 31;
    std::vector<std::vector<char*>> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
        } else if (!programs.empty()) {
            programs.back().push_back(argv[i]);
        }
    }
    if (programs.size() != 2 || programs[0].empty() || programs[1].empty() || rounds < 1) {
        std::fprintf(stderr, "usage: bench_runs [-n ROUNDS] -- OURS [ARGS...] -- PEER [ARGS...]\n");
        return 2;
    }
    for (auto& p : programs)
        p.push_back(nullptr);
    std::vector<double> ms[2];
    std::vector<long> kib[2];
    RunOnce(programs[0]); // warm the caches for both
    RunOnce(programs[1]);
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const int which = r % 2 ? 1 - k : k; // alternate which goes first
            const Sample s = RunOnce(programs[static_cast<std::size_t>(which)]);
            ms[which].push_back(s.Ms);
            kib[which].push_back(s.PeakKib);
        }
    const double m0 = Median(ms[0]), m1 = Median(ms[1]);
    const long k0 = Median(kib[0]), k1 = Median(kib[1]);
    std::printf("ours: %-60s %9.2f ms %8.1f MiB peak\n", Joined(programs[0]).c_str(), m0, static_cast<double>(k0) / 1024);
    std::printf("peer: %-60s %9.2f ms %8.1f MiB peak\n", Joined(programs[1]).c_str(), m1, static_cast<double>(k1) / 1024);
    std::printf("ratio ours/peer over %d alternating runs (medians): time %.2f x, peak memory %.2f x\n", rounds, m0 / m1,
                static_cast<double>(k0) / static_cast<double>(k1));
    // The same figures for scripts that combine runs.
    std::printf("medians ms %.3f %.3f peak_kib %ld %ld\n", m0, m1, k0, k1);
    return 0;
}

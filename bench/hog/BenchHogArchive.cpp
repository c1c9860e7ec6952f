// Reading and rewriting the demo HOG in process, against copying its bytes.
#include "core/base/FileIo.h"
#include "core/hog/HogArchive.h"

#include "common/RealDataBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

// Built on first call, and shared by main's check and the benchmarks.
const std::string& DemoHog()
{
    static const std::string path = zev::bench::DemoFile("D2DEMO.HOG");
    return path;
}

// Each writing benchmark passes its own name, so their outputs do not collide.
std::string Scratch(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_ReadHogArchive(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zev::ReadHogArchive(DemoHog()));
}

void BM_RebuildHogArchive(benchmark::State& state)
{
    const std::string out = Scratch("zev-bench-rebuild.hog");
    // The archive is read anew each time, so this measures reading plus writing; BM_ReadHogArchive
    // gives the reading share.
    for (auto _ : state) {
        zev::HogArchive a = zev::ReadHogArchive(DemoHog());
        zev::WriteHogArchive(out, DemoHog(), a);
    }
    // Later iterations write over the earlier output; it is removed once, outside the timing.
    std::remove(out.c_str());
}

// The floor: the same bytes read and written whole.
void BM_CopyBytes(benchmark::State& state)
{
    const std::string out = Scratch("zev-bench-copy.hog");
    for (auto _ : state)
        zev::WriteWholeFile(out, zev::ReadWholeFile(DemoHog()));
    std::remove(out.c_str());
}

BENCHMARK(BM_ReadHogArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildHogArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

} // namespace

// Without the demo HOG this ends before any benchmark starts, so the benchmarks do not check for
// it themselves.
int main(int argc, char** argv) { return zev::bench::RunIfPresent(argc, argv, DemoHog()); }

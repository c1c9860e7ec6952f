#pragma once
// What the benchmarks over the real demo files share: where the files are, and a main that says so
// and measures nothing when they are absent.
#include "core/base/FileIo.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

namespace zev::bench {

inline std::string DemoFile(const char* name) { return std::string(ZEV_REALDATA_DIR) + "/d2demo/" + name; }

inline int RunIfPresent(int argc, char** argv, const std::string& required)
{
    if (!IsRegularFile(required)) {
        std::cerr << "real game data not found at " << required << "; nothing to measure\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zev::bench

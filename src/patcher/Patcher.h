#pragma once
#include <cstddef>
#include <cstdint>
// zev2ptch: merges a ZEV patch file into DESCENT2.S11 and DESCENT2.S22 of the current directory.
#include <string>
#include <vector>

namespace zev::patcher {

inline constexpr std::uint64_t SpareBytesNeeded = 2000000;

// Runs the program on its arguments (without the program name) and returns the exit status.
// Errors of reading and writing are thrown as zev::Error for main to report.
int RunPatcher(const std::vector<std::string>& args);

} // namespace zev::patcher

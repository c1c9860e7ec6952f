#pragma once
// Names of the scratch files a writer keeps beside its target, and clearing away the ones a killed
// writer left behind.
#include <cstdint>
#include <string>

namespace zev {

// "<dir>/.<name>.zev-<pid>-": the writing process's id is part of the name, so a later writer can
// tell whether the one that made a scratch file is still running.
std::string ScratchPrefix(const std::string& targetPath);

// Removes scratch files of `targetPath` whose writing process no longer exists. Files of running
// processes, and names that do not follow the pattern, are left alone. Never throws.
void RemoveStaleScratchFiles(const std::string& targetPath) noexcept;

// While one lives, each folder is listed for scratch files once, at its first writer, and later
// writers into it take their names from that listing: a command writing many files into one
// folder would otherwise read the whole folder once a file, and take time growing with the square
// of their number. Scratch files left meanwhile by other processes wait for the next command.
class ScratchSweep {
public:
    ScratchSweep();
    ~ScratchSweep();
    ScratchSweep(const ScratchSweep&) = delete;
    ScratchSweep& operator=(const ScratchSweep&) = delete;
    // Test hook: the folders listed for scratch files so far, in sweeps or not.
    static std::uint64_t FolderListings();
};

// Turns a file-size limit (ulimit -f) from a signal that kills the program into a write that fails
// with EFBIG, so the ordinary error path reports it and removes the scratch file. Idempotent.
void IgnoreFileSizeLimitSignal() noexcept;

} // namespace zev

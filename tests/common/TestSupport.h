#pragma once
// Helpers every test executable shares: temporary folders, small files, the real-data folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zev::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return Dir; }
    std::string File(const std::string& name) const { return Dir + "/" + name; }

private:
    std::string Dir;
};

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);
Bytes ToBytes(const std::string& text);
std::vector<std::string> ListDir(const std::string& dir);

// Folder of the real Descent II demo files, or "" when absent.
std::string RealDataDir();
// Path of one demo file (D2DEMO.HOG, D2DEMO.PIG, DESCENT2.S11, DESCENT2.S22), or "" when absent.
std::string RealDataFile(const std::string& name);

// Runs a program, capturing standard output and error; returns the exit status.
struct RunResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& workDir = {},
                     const std::string& stdinText = {});

// zevtool (the build's) with `args`, in `workDir` when given.
RunResult RunTool(const std::vector<std::string>& args, const std::string& workDir = {});

// Whether `text` is one line as `PROGRAM --version` prints it: the program's name, the version
// (three numbers) and, when built from a checkout, the commit ("zevtool 1.0.2 (git 0123456789ab)").
bool IsVersionLine(const std::string& text, const std::string& program);

} // namespace zev::test

// Skips the test, saying why, when the real demo files are not there.
#define ZEV_REQUIRE_REALDATA()                                                                                      \
    do {                                                                                                            \
        if (::zev::test::RealDataDir().empty())                                                                     \
            GTEST_SKIP() << "real game data not found at " ZEV_REALDATA_DIR "/d2demo; real-data test skipped";     \
    } while (0)

// The inputs that once showed a fault, each kept as a small file named after it (tests/fixtures/
// bad-inputs), replayed through zevtool: each is refused with a message naming the file, or read
// with the warning it deserves, and nothing is left half written.
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zev {
namespace {

struct Replay {
    const char* Fixture; // under tests/fixtures
    // "@" stands for the fixture's path, "#/" for a fresh output folder (holding the sample files),
    // "@=NAME" for a copy of the fixture there under NAME (commands that go by the file's name)
    std::vector<std::string> Args;
    int Status;
    std::string Message; // a part of standard error (or of either output when the status is 0)
};

TEST(FaultReproducers, EachBadInputIsRefusedOrWarnedAboutNamingItsFile)
{
    const std::vector<Replay> replays = {
        // a 103-byte PNG whose text chunk claims 2 GB made the PNG library allocate them
        {"bad-inputs/png-text-chunk-declaring-2-gb.png", {"pig", "replace", "#/groupa.pig", "pwr01:1", "@"}, 1,
         "png-text-chunk-declaring-2-gb.png: the tEXt chunk declares 2 130 706 469 bytes, but only 58 follow"},
        {"bad-inputs/png-text-chunk-declaring-2-gb.png", {"pog", "build", "#/out.pog", "--pig", "#/groupa.pig", "@=pwr01_01.png"}, 1,
         "pwr01_01.png: the tEXt chunk declares"},
        // pictures wider or taller than any bitmap can be cost hundreds of megabytes to read
        {"bad-inputs/png-4096-wide.png", {"pig", "replace", "#/groupa.pig", "pwr01:1", "@"}, 1,
         "png-4096-wide.png: picture of 4096 × 1 pixels is larger than a bitmap can be (4095 a side)"},
        {"bad-inputs/pcx-4096-tall.pcx", {"pig", "replace", "#/groupa.pig", "pwr01:1", "@"}, 1,
         "pcx-4096-tall.pcx: picture of 1 × 4096 pixels is larger than a bitmap can be (4095 a side)"},
        {"bad-inputs/tga-4096-wide.tga", {"pig", "replace", "#/groupa.pig", "pwr01:1", "@"}, 1,
         "tga-4096-wide.tga: picture of 4096 × 1 pixels is larger than a bitmap can be (4095 a side)"},
        // the same at the limit is read
        {"images/png-4095-wide.png", {"pig", "replace", "#/groupa.pig", "pwr01:1", "@"}, 0, "pwr01 frame 1 replaced"},
        // WAV files no sound can be made of were taken as sounds of no samples
        {"bad-inputs/wav-rate-4294967295-hz.wav", {"sound", "replace", "#/descent2.s22", "laser01", "@", "-o", "#/o.s22"},
         1, "wav-rate-4294967295-hz.wav: the WAV file's sample rate of 4 294 967 295 Hz is impossible (at most 768 000 Hz)"},
        {"bad-inputs/wav-65535-channels.wav", {"sound", "replace", "#/descent2.s22", "laser01", "@", "-o", "#/o.s22"}, 1,
         "wav-65535-channels.wav: the WAV file's 65 535 channels are impossible (1 to 18)"},
        // a data chunk shorter than it declares is used, with a warning naming both sizes
        {"bad-inputs/wav-data-chunk-declaring-4-gb.wav",
         {"sound", "replace", "#/descent2.s22", "laser01", "@", "-o", "#/o.s22"}, 0,
         "wav-data-chunk-declaring-4-gb.wav: the data chunk declares 4 294 967 280 bytes, but only 100 are in the file"},
    };
    for (const Replay& r : replays) {
        SCOPED_TRACE(std::string(r.Fixture) + " in " + r.Args[0] + " " + r.Args[1]);
        test::TempDir dir;
        ASSERT_EQ(test::RunProgram({ZEV_TOOL_PATH, "sample", dir.Path()}).Status, 0);
        const std::string fixture = std::string(ZEV_FIXTURES_DIR) + "/" + r.Fixture;
        std::vector<std::string> argv = {ZEV_TOOL_PATH};
        for (const std::string& a : r.Args) {
            if (a.rfind("@=", 0) == 0) {
                std::filesystem::copy_file(fixture, dir.File(a.substr(2)));
                argv.push_back(dir.File(a.substr(2)));
            } else {
                argv.push_back(a == "@" ? fixture : a.rfind("#/", 0) == 0 ? dir.File(a.substr(2)) : a);
            }
        }
        const auto before = test::ListDir(dir.Path());
        const auto run = test::RunProgram(argv);
        EXPECT_EQ(run.Status, r.Status) << run.Out << run.Err;
        EXPECT_NE((r.Status == 0 ? run.Out + run.Err : run.Err).find(r.Message), std::string::npos) << run.Out << run.Err;
        if (r.Status != 0) {
            EXPECT_EQ(test::ListDir(dir.Path()), before); // nothing written, no scratch file left
        }
    }
}

} // namespace
} // namespace zev

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using zev::test::RunProgram;

namespace {

std::size_t CountLines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Mean red, green and blue of an 8-bit BMP.
std::array<double, 3> MeanColour(const zev::test::Bytes& bmp)
{
    auto u32 = [&](std::size_t o) {
        return std::size_t{bmp[o]} | std::size_t{bmp[o + 1]} << 8 | std::size_t{bmp[o + 2]} << 16 | std::size_t{bmp[o + 3]} << 24;
    };
    const std::size_t w = u32(18), h = u32(22), off = u32(10), row = (w + 3) / 4 * 4;
    std::array<double, 3> sum{};
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t c = bmp[off + y * row + x];
            sum[0] += bmp[54 + 4 * c + 2];
            sum[1] += bmp[54 + 4 * c + 1];
            sum[2] += bmp[54 + 4 * c];
        }
    for (auto& s : sum)
        s /= static_cast<double>(w * h);
    return sum;
}

class PigCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sample", Dir.Path()}).Status, 0); }
    zev::test::TempDir Dir;
};

TEST_F(PigCommands, SampleFilesList)
{
    auto pig = RunProgram({ZEV_TOOL_PATH, "pig", "list", Dir.File("groupa.pig")});
    ASSERT_EQ(pig.Status, 0) << pig.Err;
    EXPECT_TRUE(Contains(pig.Out, "cockpit     0  640 x 480    0x29 T-CW")) << pig.Out;
    EXPECT_TRUE(Contains(pig.Out, "rock01      0  256 x 32     0x28 --CW")) << pig.Out;
    EXPECT_TRUE(Contains(pig.Out, "pwr01      68")) << pig.Out;
    EXPECT_TRUE(Contains(pig.Out, "18 bitmaps, data start 336\n")) << pig.Out;

    auto ham = RunProgram({ZEV_TOOL_PATH, "ham", "list", Dir.File("hoard.ham")});
    ASSERT_EQ(ham.Status, 0) << ham.Err;
    EXPECT_TRUE(Contains(ham.Out, "10 bitmaps, 6 sounds\n")) << ham.Out;
    EXPECT_EQ(std::filesystem::file_size(Dir.File("hoard.ham")), 172112u);
}

TEST_F(PigCommands, RebuildAndExport)
{
    auto r = RunProgram({ZEV_TOOL_PATH, "pig", "rebuild", Dir.File("groupa.pig"), Dir.File("copy.pig")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The sample is packed and version 2 already, so its rebuild is the same file.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("copy.pig")), zev::test::ReadBytes(Dir.File("groupa.pig")));

    auto e = RunProgram({ZEV_TOOL_PATH, "pig", "export", Dir.File("groupa.pig"), Dir.File("out"), "door01", "LASER"});
    ASSERT_EQ(e.Status, 0) << e.Err;
    EXPECT_EQ(e.Out, "5 files written to " + Dir.File("out") + "\n");
    EXPECT_EQ(zev::test::ListDir(Dir.File("out")),
              (std::vector<std::string>{"door1_01.bmp", "door1_02.bmp", "door1_03.bmp", "door1_04.bmp", "laser.bmp"}));
    auto bmp = zev::test::ReadBytes(Dir.File("out/laser.bmp"));
    EXPECT_EQ(bmp.size(), 54u + 1024u + 32u * 32u);
}

TEST_F(PigCommands, ErrorsAndUsage)
{
    struct Case {
        std::vector<std::string> Args;
        int Status;
        const char* Err;
    } cases[] = {
        {{"pig"}, 2, "usage:"},
        {{"pig", "list"}, 2, "one PIG file"},
        {{"pig", "list", "nosuch.pig"}, 1, "not a PIG file"},
        {{"pog", "list", "x.pog"}, 2, "--pig PIG"},
        {{"ham", "list", "groupa.pig"}, 1, "not a hoard file (it has to be exactly 172 112 bytes)"},
        {{"pig", "export", "groupa.pig", "out", "--palette", "nosuch.hog:groupa.256"}, 1, "nosuch.hog"},
        {{"pig", "export", "groupa.pig", "out", "--palette", "groupa.pig"}, 1, "neither a .256 file nor a palette of 768 bytes"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{ZEV_TOOL_PATH};
        for (const auto& a : c.Args)
            argv.push_back(a == "groupa.pig" || a == "out" ? Dir.File(a) : a);
        auto r = RunProgram(argv);
        EXPECT_EQ(r.Status, c.Status) << argv[1] << " " << r.Err;
        EXPECT_TRUE(Contains(r.Err, c.Err)) << r.Err;
    }
}

TEST(PigCommandsRealData, ListsAndExportsTheDemoPig)
{
    ZEV_REQUIRE_REALDATA();
    const std::string pig = zev::test::RealDataFile("D2DEMO.PIG");
    const std::string hog = zev::test::RealDataFile("D2DEMO.HOG");
    auto list = RunProgram({ZEV_TOOL_PATH, "pig", "list", pig});
    ASSERT_EQ(list.Status, 0);
    EXPECT_EQ(CountLines(list.Out), 1 + 1710 + 1u);
    EXPECT_TRUE(Contains(list.Out, "1710 bitmaps, data start 30792\n"));

    zev::test::TempDir dir;
    auto e = RunProgram({ZEV_TOOL_PATH, "pig", "export", pig, dir.Path(), "--palette", hog + ":groupa.256", "rbot033",
                         "rbot045", "door22"});
    ASSERT_EQ(e.Status, 0) << e.Err;
    // Orange bands; chrome and blue; a door of brown rock: the colours the game shows.
    auto orange = MeanColour(zev::test::ReadBytes(dir.File("rbot033.bmp")));
    EXPECT_GT(orange[0], orange[1]);
    EXPECT_GT(orange[1], orange[2]);
    auto chrome = MeanColour(zev::test::ReadBytes(dir.File("rbot045.bmp")));
    EXPECT_GT(chrome[2], chrome[0]);
    auto rock = MeanColour(zev::test::ReadBytes(dir.File("door2_01.bmp")));
    EXPECT_GT(rock[0], rock[2]);
    EXPECT_GT(rock[0] + rock[1] + rock[2], 60.0);
}

} // namespace

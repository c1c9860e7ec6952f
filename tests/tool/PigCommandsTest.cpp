/*
 * Runs the built tool as a separate process with its pig, pog and ham commands, and checks exit
 * status, printed text and the bytes of the files it writes. The fixture's tests work on the
 * generated sample files and one test on the real demo files. The rest assemble tiny HOG, PIG and
 * BMP files byte by byte, so that each expected colour and offset can be worked out by hand.
 * Throughout, status 2 is expected for wrong usage and 1 for a command that was understood but
 * failed.
 */
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using zev::test::RunProgram;

namespace {

// Counts newline characters, so a last line without one is not counted.
std::size_t CountLines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Mean red, green and blue of an 8-bit BMP.
std::array<double, 3> MeanColour(const zev::test::Bytes& bmp)
{
    // Reads four bytes at offset o, lowest byte first, as BMP headers store their numbers.
    auto u32 = [&](std::size_t o) {
        return std::size_t{bmp[o]} | std::size_t{bmp[o + 1]} << 8 | std::size_t{bmp[o + 2]} << 16 | std::size_t{bmp[o + 3]} << 24;
    };
    // The header holds the start of the pixels at 10, the width at 18 and the height at 22. Rows
    // are padded to a multiple of four bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8. The height
    // is read as unsigned, so the picture must be stored bottom-up with a positive height. The
    // order of the rows does not matter to a mean.
    const std::size_t w = u32(18), h = u32(22), off = u32(10), row = (w + 3) / 4 * 4;
    std::array<double, 3> sum{};
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            // The pixel is an index into the palette, not a colour.
            std::size_t c = bmp[off + y * row + x];
            // The palette follows the 14 and 40 header bytes, hence 54. Its entries are four bytes
            // in the order blue, green, red and an unused one, so red is at offset 2 and blue at
            // 0.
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
    // The sample files are written anew into each test's own folder, so a test may add files there
    // freely.
    void SetUp() override { ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sample", Dir.Path()}).Status, 0); }
    zev::test::TempDir Dir;
};

TEST_F(PigCommands, SampleFilesList)
{
    auto pig = RunProgram({ZEV_TOOL_PATH, "pig", "list", Dir.File("groupa.pig")});
    ASSERT_EQ(pig.Status, 0) << pig.Err;
    // These rows are compared with their exact column spacing, so a change to the layout of the
    // listing has to be made here too.
    EXPECT_TRUE(Contains(pig.Out, "cockpit     0  640 x 480    0x29 T-CW")) << pig.Out;
    EXPECT_TRUE(Contains(pig.Out, "rock01      0  256 x 32     0x28 --CW")) << pig.Out;
    EXPECT_TRUE(Contains(pig.Out, "pwr01      68")) << pig.Out;
    // The data starts behind 12 bytes of signature, version and count and one 18-byte record per
    // bitmap: 12 + 18 * 18 = 336.
    EXPECT_TRUE(Contains(pig.Out, "18 bitmaps, data start 336\n")) << pig.Out;

    auto ham = RunProgram({ZEV_TOOL_PATH, "ham", "list", Dir.File("hoard.ham")});
    ASSERT_EQ(ham.Status, 0) << ham.Err;
    EXPECT_TRUE(Contains(ham.Out, "10 bitmaps, 6 sounds\n")) << ham.Out;
    // The same size that "ham list" demands of a hoard file in its error message, so the sample
    // passes that check exactly.
    EXPECT_EQ(std::filesystem::file_size(Dir.File("hoard.ham")), 172112u);
}

TEST_F(PigCommands, RebuildAndExport)
{
    auto r = RunProgram({ZEV_TOOL_PATH, "pig", "rebuild", Dir.File("groupa.pig"), Dir.File("copy.pig")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The sample is packed and version 2 already, so its rebuild is the same file.
    EXPECT_EQ(zev::test::ReadBytes(Dir.File("copy.pig")), zev::test::ReadBytes(Dir.File("groupa.pig")));

    // The two names select five bitmaps: four frames of door01 and the single laser. LASER is
    // typed in capitals to show that letter case does not matter in a selection.
    auto e = RunProgram({ZEV_TOOL_PATH, "pig", "export", Dir.File("groupa.pig"), Dir.File("out"), "--names", "short",
                          "door01", "LASER"});
    ASSERT_EQ(e.Status, 0) << e.Err;
    EXPECT_EQ(e.Out, "5 files written to " + Dir.File("out") + "\n");
    EXPECT_EQ(zev::test::ListDir(Dir.File("out")),
              (std::vector<std::string>{"door1_01.bmp", "door1_02.bmp", "door1_03.bmp", "door1_04.bmp", "laser.bmp"}));
    auto bmp = zev::test::ReadBytes(Dir.File("out/laser.bmp"));
    // 54 header bytes, 256 palette entries of four bytes, and 32 x 32 pixels of one byte. A width
    // of 32 is a multiple of four, so its rows have no padding.
    EXPECT_EQ(bmp.size(), 54u + 1024u + 32u * 32u);

    // By default frames take the game's own names, which no two bitmaps share.
    auto d = RunProgram({ZEV_TOOL_PATH, "pig", "export", Dir.File("groupa.pig"), Dir.File("engine"), "door01", "LASER"});
    ASSERT_EQ(d.Status, 0) << d.Err;
    // These names count frames from 0 behind a "#", whereas the short names above count from 1.
    EXPECT_EQ(zev::test::ListDir(Dir.File("engine")),
              (std::vector<std::string>{"door01#0.bmp", "door01#1.bmp", "door01#2.bmp", "door01#3.bmp", "laser.bmp"}));
}

TEST_F(PigCommands, ErrorsAndUsage)
{
    // Err is only a part of the expected message, so the wording around it is free to change.
    struct Case {
        std::vector<std::string> Args;
        int Status;
        const char* Err;
    } cases[] = {
        {{"pig"}, 2, "usage:"},
        {{"pig", "list"}, 2, "one PIG file"},
        {{"pig", "list", "nosuch.pig"}, 1, "nosuch.pig: no such file"},
        {{"pog", "list", "x.pog"}, 2, "--pig PIG"},
        {{"ham", "list", "groupa.pig"}, 1, "not a hoard file (it has to be exactly 172 112 bytes)"},
        {{"pig", "export", "groupa.pig", "out", "--palette", "nosuch.hog:groupa.256"}, 1, "nosuch.hog"},
        {{"pig", "export", "groupa.pig", "out", "--names", "long"}, 2, "--names is engine or short"},
        {{"pig", "export", "groupa.pig", "out", "--palette", "groupa.pig"}, 1, "neither a .256 file nor a palette of 768 bytes"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{ZEV_TOOL_PATH};
        // Only these two words are turned into paths in the test's folder, also where groupa.pig
        // is given as a palette. Other names, such as nosuch.pig, go to the tool as they are and
        // must not exist in the working folder.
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
    // A heading, one row for each of the 1710 bitmaps and the line of totals.
    EXPECT_EQ(CountLines(list.Out), 1 + 1710 + 1u);
    // Again 12 + 18 bytes per bitmap: 12 + 18 * 1710 = 30792.
    EXPECT_TRUE(Contains(list.Out, "1710 bitmaps, data start 30792\n"));

    zev::test::TempDir dir;
    auto e = RunProgram({ZEV_TOOL_PATH, "pig", "export", pig, dir.Path(), "--names", "short", "--palette", hog + ":groupa.256", "rbot033",
                         "rbot045", "door22"});
    ASSERT_EQ(e.Status, 0) << e.Err;
    // Orange bands; chrome and blue; a door of brown rock: the colours the game shows.
    auto orange = MeanColour(zev::test::ReadBytes(dir.File("rbot033.bmp")));
    // The checks compare channels instead of fixing values: swapped red and blue, or a wrong
    // palette, would upset these orders.
    EXPECT_GT(orange[0], orange[1]);
    EXPECT_GT(orange[1], orange[2]);
    auto chrome = MeanColour(zev::test::ReadBytes(dir.File("rbot045.bmp")));
    EXPECT_GT(chrome[2], chrome[0]);
    auto rock = MeanColour(zev::test::ReadBytes(dir.File("door2_01.bmp")));
    EXPECT_GT(rock[0], rock[2]);
    // A nearly black picture could still have more red than blue, so the sum of the means must
    // also be high enough.
    EXPECT_GT(rock[0] + rock[1] + rock[2], 60.0);
}

} // namespace

namespace {

// Builds the 768 bytes of a palette, three for each of 256 colours. Only colour 0 is set and the
// others stay black. The tool is expected to write each component times four to a BMP, so 63 comes
// out as 252.
zev::test::Bytes Palette(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    zev::test::Bytes p(768, 0);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    return p;
}

// Appends one HOG entry: the name in a field of 13 bytes filled with zeros, the length in four
// bytes with the lowest first, then the data. The 768 bytes of a palette give the length bytes 0,
// 3, 0, 0. A name over 13 characters would be cut by the resize. The caller starts the file with
// "DHF".
void AddEntry(zev::test::Bytes& hog, const std::string& name, const zev::test::Bytes& data)
{
    std::string field = name;
    field.resize(13, '\0');
    hog.insert(hog.end(), field.begin(), field.end());
    for (int i = 0; i < 4; ++i)
        hog.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
    hog.insert(hog.end(), data.begin(), data.end());
}

TEST(PigExportPalette, EntryFoundFromThePigNameOrNamed)
{
    zev::test::TempDir dir;
    zev::test::Bytes hog = zev::test::ToBytes("DHF");
    // The three palettes are pure red, green and blue, so the exported colour tells which entry
    // was taken. GroupA.Pig has to lose its extension to match the first, while test.dat keeps its
    // own and matches TEST.DAT.256. Letter case differs on purpose.
    AddEntry(hog, "GROUPA.256", Palette(63, 0, 0));
    AddEntry(hog, "TEST.DAT.256", Palette(0, 63, 0));
    AddEntry(hog, "other.256", Palette(0, 0, 63));
    zev::test::WriteBytes(dir.File("d.hog"), hog);
    // One still bitmap of 1 x 1, colour 0.
    zev::test::Bytes pig = zev::test::ToBytes("PPIG");
    // Version 2 and a count of 1 are followed by the 18-byte record: the name "p" in eight bytes,
    // a zero byte, width 1, height 1, three more zero bytes and a four-byte offset of 0. The last
    // zero is the single pixel.
    for (int b : {2, 0, 0, 0, 1, 0, 0, 0, 0x70, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0})
        pig.push_back(static_cast<std::uint8_t>(b));
    zev::test::WriteBytes(dir.File("GroupA.Pig"), pig);
    zev::test::WriteBytes(dir.File("test.dat"), pig);
    zev::test::WriteBytes(dir.File("plain.pal"), Palette(10, 20, 30));
    struct Case {
        const char* Pig;
        std::string Palette;
        std::array<std::uint8_t, 3> Colour0; // red, green, blue in the BMP
    } cases[] = {
        {"GroupA.Pig", dir.File("d.hog"), {252, 0, 0}},
        {"test.dat", dir.File("d.hog"), {0, 252, 0}},
        {"test.dat", dir.File("d.hog") + ":OTHER.256", {0, 0, 252}},
        {"test.dat", dir.File("plain.pal"), {40, 80, 120}},
    };
    // All the cases write the same out/p.bmp, so the status must be asserted before reading, or a
    // failed export would leave the former case's picture to be checked.
    for (const auto& c : cases) {
        auto r = RunProgram({ZEV_TOOL_PATH, "pig", "export", dir.File(c.Pig), dir.File("out"), "--palette", c.Palette});
        ASSERT_EQ(r.Status, 0) << r.Err;
        auto bmp = zev::test::ReadBytes(dir.File("out/p.bmp"));
        ASSERT_GT(bmp.size(), 60u);
        // Bytes 54 to 56 are the blue, green and red of palette entry 0. For plain.pal, 10, 20, 30
        // becomes 40, 80, 120.
        EXPECT_EQ(bmp[56], c.Colour0[0]) << c.Pig << " " << c.Palette;
        EXPECT_EQ(bmp[55], c.Colour0[1]) << c.Pig << " " << c.Palette;
        EXPECT_EQ(bmp[54], c.Colour0[2]) << c.Pig << " " << c.Palette;
    }
    auto missing = RunProgram({ZEV_TOOL_PATH, "pig", "export", dir.File("test.dat"), dir.File("out"), "--palette",
                               dir.File("d.hog") + ":nosuch.256"});
    // A palette entry asked for by name must exist; the export fails and does not fall back to
    // another one.
    EXPECT_EQ(missing.Status, 1);
    EXPECT_TRUE(Contains(missing.Err, "d.hog: has no palette entry nosuch.256")) << missing.Err;
}

// A PIG of 1 x 1 stills, each record's offset as given, and `data` behind the directory.
zev::test::Bytes TinyPig(const std::vector<std::pair<char, int>>& bitmaps, const zev::test::Bytes& data)
{
    // The file is 12 bytes of header, 18 for each bitmap, then the data. The count and each offset
    // are written as a single byte with zeros behind it, so both must stay below 256. Offsets
    // count from the end of the directory, not from the start of the file, and are not checked
    // here, which lets a test point one past the end.
    zev::test::Bytes pig = zev::test::ToBytes("PPIG");
    for (int b : {2, 0, 0, 0, static_cast<int>(bitmaps.size()), 0, 0, 0})
        pig.push_back(static_cast<std::uint8_t>(b));
    for (const auto& [name, offset] : bitmaps)
        for (int b : {int{name}, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, offset, 0, 0, 0})
            pig.push_back(static_cast<std::uint8_t>(b));
    pig.insert(pig.end(), data.begin(), data.end());
    return pig;
}

// A 24-bit BMP of one pixel.
zev::test::Bytes OnePixelBmp(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    zev::test::Bytes bmp = zev::test::ToBytes("BM");
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&](std::uint16_t v) {
        bmp.push_back(static_cast<std::uint8_t>(v));
        bmp.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // The fields follow the order of the file, and the comma operator runs the calls from left to
    // right. 58 is the file size: 54 bytes of headers and a row of 4.
    u32(58), u32(0), u32(54), u32(40), u32(1), u32(1), u16(1), u16(24), u32(0), u32(4), u32(2835), u32(2835), u32(0),
        u32(0);
    // A 24-bit pixel is stored blue first. Its three bytes are padded with a zero to the four that
    // each row needs.
    for (std::uint8_t c : {b, g, r, std::uint8_t{0}})
        bmp.push_back(c);
    return bmp;
}

// Without --palette the commands take the palette the game would: the main HOG's entry for the PIG,
// the HOG found beside the PIG under either game name in any letter case. Without one an import is
// refused (its colours would be matched against the wrong ones) and an export says what it uses.
TEST(ToolPaletteBesideThePig, FoundSaidOrRefused)
{
    // Three situations: game has a HOG with the palette for its PIG, bare has no HOG at all, and
    // mod has a HOG without an entry for mine.pig.
    zev::test::TempDir game, bare, mod;
    zev::test::Bytes hog = zev::test::ToBytes("DHF");
    // Only colour 0 is red: a red picture matched against this palette becomes index 0.
    AddEntry(hog, "groupa.256", Palette(63, 0, 0));
    zev::test::WriteBytes(game.File("D2DEMO.HOG"), hog);
    zev::test::WriteBytes(mod.File("descent2.hog"), hog);
    // The pixel starts as 7, so that an import which stores index 0 can be seen to have changed
    // it.
    const zev::test::Bytes pig = TinyPig({{'p', 0}}, {7});
    for (const auto* dir : {&game, &bare})
        zev::test::WriteBytes(dir->File("groupa.pig"), pig);
    zev::test::WriteBytes(mod.File("mine.pig"), pig);
    zev::test::WriteBytes(bare.File("red.bmp"), OnePixelBmp(255, 0, 0));
    zev::test::WriteBytes(game.File("red.bmp"), OnePixelBmp(255, 0, 0));

    // The exports without a palette succeed with a notice, while the imports in the same situation
    // end with status 1. One refused replace gives no -o, so the PIG it names is what must stay
    // unchanged.
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    } cases[] = {
        {{"pig", "export", game.File("groupa.pig"), game.File("out")}, 0, "palette: groupa.256 from D2DEMO.HOG\n"},
        {{"pig", "replace", game.File("groupa.pig"), "p", game.File("red.bmp"), "-o", game.File("new.pig")}, 0,
         "palette: groupa.256 from D2DEMO.HOG\n"},
        {{"pig", "export", bare.File("groupa.pig"), bare.File("out")}, 0,
         "palette: no descent2.hog or d2demo.hog beside groupa.pig; the fallback colours are used"},
        {{"pig", "export", mod.File("mine.pig"), mod.File("out")}, 0,
         "palette: descent2.hog holds no palette for mine.pig; the fallback colours are used"},
        {{"pig", "replace", bare.File("groupa.pig"), "p", bare.File("red.bmp")}, 1,
         "no descent2.hog or d2demo.hog beside groupa.pig, so the colours to match are not known; name the palette "
         "with --palette"},
        {{"pog", "build", bare.File("p.pog"), "--pig", bare.File("groupa.pig"), bare.File("red.bmp")}, 1,
         "name the palette with --palette"},
        {{"pog", "build", mod.File("p.pog"), "--pig", mod.File("mine.pig"), bare.File("red.bmp")}, 1,
         "descent2.hog holds no palette for mine.pig"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{ZEV_TOOL_PATH};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const auto r = RunProgram(argv);
        EXPECT_EQ(r.Status, c.Status) << c.Args[1] << " " << c.Args[2] << "\n" << r.Err;
        EXPECT_TRUE(Contains(r.Err, c.Err)) << c.Args[1] << " " << c.Args[2] << "\n" << r.Err;
    }
    // The export is drawn in the HOG's red, the import matched against it.
    EXPECT_EQ(zev::test::ReadBytes(game.File("out/p.bmp"))[56], 252);
    // The only pixel is the last byte of the file. Full red in the BMP, 255, matches the palette's
    // red at index 0, so the 7 has become 0.
    EXPECT_EQ(zev::test::ReadBytes(game.File("new.pig")).back(), 0);
    // Refused imports leave the PIG as it was and write no POG.
    EXPECT_EQ(zev::test::ReadBytes(bare.File("groupa.pig")), pig);
    // The refusal comes before the output is created, so not even an empty POG is left.
    EXPECT_FALSE(std::filesystem::exists(bare.File("p.pog")));
}

// A PIG whose directory points past its end: list marks the rows, export writes what can be read,
// names each bitmap it leaves out and ends with status 1.
TEST(DamagedPig, ListedWithTheMarkAndExportedAsFarAsItGoes)
{
    zev::test::TempDir dir;
    // Three records take 54 bytes, so the data starts at 12 + 54 = 66 and the file ends at 68. The
    // offsets of p and r reach the two data bytes at 66 and 67; q points to 75, past the end.
    zev::test::WriteBytes(dir.File("groupa.pig"), TinyPig({{'p', 0}, {'q', 9}, {'r', 1}}, {3, 4}));
    const auto list = RunProgram({ZEV_TOOL_PATH, "pig", "list", dir.File("groupa.pig")});
    EXPECT_EQ(list.Status, 0) << list.Err;
    // A heading, three rows and the totals: the damaged bitmap keeps its row.
    EXPECT_EQ(CountLines(list.Out), 5u) << list.Out;
    // The row of p must not carry the mark, which shows that the check is made per bitmap and not
    // for the file as a whole.
    EXPECT_FALSE(Contains(list.Out, "p           0  1 x 1        0x00 ----  0  damaged")) << list.Out;
    EXPECT_TRUE(Contains(list.Out, "q           0  1 x 1        0x00 ----  9  damaged\n")) << list.Out;
    EXPECT_TRUE(Contains(list.Err, "groupa.pig is damaged: 1 of its 3 bitmaps lies past the end of the file (q)"))
        << list.Err;
    const auto json = RunProgram({ZEV_TOOL_PATH, "pig", "list", dir.File("groupa.pig"), "--json"});
    EXPECT_TRUE(Contains(json.Out, "\"offset\": 9,\n      \"damaged\": true")) << json.Out;
    // The first and the last match are at the same place, so the mark occurs exactly once.
    EXPECT_EQ(json.Out.find("\"damaged\": true"), json.Out.rfind("\"damaged\": true")) << json.Out;

    // Adding "x" to the path names a palette file that does not exist.
    const auto e = RunProgram({ZEV_TOOL_PATH, "pig", "export", dir.File("groupa.pig"), dir.File("out"), "--palette",
                               dir.File("groupa.pig") + "x"});
    EXPECT_EQ(e.Status, 1); // no such palette: nothing exported
    // Without --palette and with no HOG in the folder, the export goes on in the fallback colours,
    // so status 1 comes from the skipped bitmap alone.
    const auto x = RunProgram({ZEV_TOOL_PATH, "pig", "export", dir.File("groupa.pig"), dir.File("out")});
    EXPECT_EQ(x.Status, 1) << x.Err;
    // r comes after q in the directory, so its file shows that the export went on after the bitmap
    // it skipped.
    EXPECT_EQ(zev::test::ListDir(dir.File("out")), (std::vector<std::string>{"p.bmp", "r.bmp"}));
    EXPECT_TRUE(Contains(x.Err, "zevtool: q skipped: its data lies past the end of groupa.pig\n")) << x.Err;
    EXPECT_TRUE(Contains(x.Err, "1 bitmap was not written")) << x.Err;
    EXPECT_TRUE(Contains(x.Out, "2 files written")) << x.Out;
}

} // namespace

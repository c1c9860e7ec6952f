/*
 * Runs the command-line tool as a separate process and checks its exit status, its printed text
 * and the files it leaves behind. The fixture tests work on a small sample set that the tool
 * itself writes into a temporary folder, while the KitToolRealData tests use demo files. Pictures
 * are usually exported first and then fed back through replace or build. The results are decoded
 * with the library's own readers and compared with the pixels of the source PIG. Since that PIG is
 * the yardstick, most edits go to a new file, and a test that edits it in place does so last.
 */
#include "common/TestSupport.h"
#include "core/mission/MissionFixtures.h"

#include "core/gif/GifReader.h"
#include "core/images/BitmapCodec.h"
#include "core/images/ImageKit.h"
#include "core/images/PigFile.h"
#include "core/images/PogFile.h"

#include <Magick++.h>
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/music/TestSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using zev::test::RunProgram;

namespace {

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Callers compare the result with a vector in sorted order, so the checks depend on the order of
// the listing as well as on its names.
std::vector<std::string> Files(const std::string& dir) { return zev::test::ListDir(dir); }

// The bitmap's pixels as the PIG holds them.
zev::Bytes PigPixels(const std::string& pigPath, const std::string& name, int frame)
{
    // An animation's frames are numbered from 64 in the PIG and a still has frame 0. The third
    // frame of door01 is therefore asked for as 66, and rock01 as 0.
    zev::PigContents pig = zev::ReadPigFile(pigPath);
    zev::BitmapSource source(pigPath, pig.DataStart);
    for (const auto& t : pig.Bitmaps)
        if (t->Name == name && t->frame == frame)
            return zev::DecodeToRaw(source, *t, zev::GamePaletteData()); // PIG bitmaps match no colours
    // A name or frame that is not in the PIG gives empty bytes instead of a failure, so where
    // presence matters the caller has to check the size too.
    return {};
}

// Counts the images in the GIF by letting Magick++ read the whole sequence; a still picture counts
// as 1.
std::size_t FrameCount(const std::string& gif)
{
    Magick::InitializeMagick(nullptr);
    std::vector<Magick::Image> frames;
    Magick::readImages(&frames, gif);
    return frames.size();
}

// Each test gets its own temporary folder, filled with the sample files before the body runs. A
// test may thus overwrite the PIG or rename exports without disturbing another.
class KitTool : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on without
    // its sample files.
    void SetUp() override { ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "sample", Dir.Path()}).Status, 0); }
    // Takes the arguments by value because the program's path is inserted in front of them;
    // callers pass only what follows the program name.
    zev::test::RunResult Tool(std::vector<std::string> args)
    {
        args.insert(args.begin(), ZEV_TOOL_PATH);
        return RunProgram(args);
    }
    std::string Pig() const { return Dir.File("groupa.pig"); }
    zev::test::TempDir Dir;
};

TEST_F(KitTool, ExportInEveryFormatKeepsThePixels)
{
    // Each format gets its own output folder, so the listing below holds the files of one export
    // only.
    for (const char* format : {"bmp", "gif", "pcx", "tga", "png"}) {
        const std::string out = Dir.File(std::string("out-") + format);
        auto r = Tool({"pig", "export", Pig(), out, "--format", format, "--names", "short", "rock01", "door01"});
        ASSERT_EQ(r.Status, 0) << r.Err;
        // Five files are the four frames of door01 and the single rock01.
        EXPECT_EQ(r.Out, "5 files written to " + out + "\n");
        const std::string ext = std::string(".") + format;
        // Short names fit in eight characters: door01 becomes door1 to leave room for _01, and the
        // suffix counts from 1. A bitmap with one frame gets no suffix.
        EXPECT_EQ(Files(out), (std::vector<std::string>{"door1_01" + ext, "door1_02" + ext, "door1_03" + ext,
                                                         "door1_04" + ext, "rock01" + ext}));
        if (std::string(format) == "gif") {
            // door1_03 is the third frame, which the PIG numbers 64 + 2 = 66.
            EXPECT_EQ(zev::DecodeGif(zev::test::ReadBytes(out + "/door1_03.gif")).Picture.Pixels,
                      PigPixels(Pig(), "door01", 66));
        } else if (std::string(format) != "bmp") {
            // The pixels compared are palette indexes, not colours, so an export that picked
            // another index of the same colour would fail here.
            EXPECT_EQ(zev::ReadGraphicFile(out + "/rock01" + ext).Pixels, PigPixels(Pig(), "rock01", 0)) << format;
        }
    }
}

TEST_F(KitTool, AnimationsBecomeLoopingGifs)
{
    const std::string out = Dir.File("anims");
    auto r = Tool({"pig", "export", Pig(), out, "--animations", "--delay", "25"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Three animations and six stills.
    EXPECT_EQ(r.Out, "9 files written to " + out + "\n");
    // With --animations the frames of one bitmap share a file named after it. A still such as
    // laser is written too, as a GIF of one frame.
    EXPECT_EQ(FrameCount(out + "/pwr01.gif"), 5u);
    EXPECT_EQ(FrameCount(out + "/door01.gif"), 4u);
    EXPECT_EQ(FrameCount(out + "/laser.gif"), 1u);
    Magick::Image first;
    first.read(out + "/exp03.gif");
    // GIF delays are in hundredths of a second, so 25 is a quarter of a second per frame, passed
    // through from --delay unchanged.
    EXPECT_EQ(first.animationDelay(), 25u);
    EXPECT_EQ(first.animationIterations(), 32760u);

    // --separate: every frame on its own, as without the option.
    auto s = Tool({"pig", "export", Pig(), Dir.File("sep"), "--format", "gif", "--separate", "--names", "short", "exp03"});
    ASSERT_EQ(s.Status, 0) << s.Err;
    // The same exp03 that made one GIF above now makes three, numbered from 1.
    EXPECT_EQ(Files(Dir.File("sep")), (std::vector<std::string>{"exp03_01.gif", "exp03_02.gif", "exp03_03.gif"}));
}

TEST_F(KitTool, ReplaceABitmapFromAPicture)
{
    // Both pictures are exported before any replacement, so they hold the original pixels for the
    // whole test.
    ASSERT_EQ(Tool({"pig", "export", Pig(), Dir.File("x"), "--format", "png", "rbot012", "laser"}).Status, 0);
    // A frame, stretched to its own size.
    auto r = Tool({"pig", "replace", Pig(), "door01:2", Dir.File("x/rbot012.png"), "-o", Dir.File("new.pig")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // NAME:N counts from 1, so door01:2 is the second frame, stored as 65.
    EXPECT_EQ(r.Out, Dir.File("new.pig") + ": door01 frame 2 replaced, now 64 x 64\n");
    // The pixels can match exactly only because rbot012 already has the 64 x 64 of the door frame,
    // so stretching it changes nothing.
    EXPECT_EQ(PigPixels(Dir.File("new.pig"), "door01", 65), PigPixels(Pig(), "rbot012", 0));
    // The next frame must come through untouched: replacing one frame may not shift or rewrite its
    // neighbours.
    EXPECT_EQ(PigPixels(Dir.File("new.pig"), "door01", 66), PigPixels(Pig(), "door01", 66));

    // A new size, and a cut-out at an offset.
    r = Tool({"pig", "replace", Pig(), "ceil014", Dir.File("x/laser.png"), "--size", "300x10", "--offset", "16,-5",
              Dir.File("cut.pig")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    auto list = Tool({"pig", "list", Dir.File("cut.pig")});
    EXPECT_TRUE(Contains(list.Out, "ceil014     0  300 x 10")) << list.Out;
    const zev::Bytes cut = PigPixels(Dir.File("cut.pig"), "ceil014", 0);
    const zev::Bytes laser = PigPixels(Pig(), "laser", 0);
    // Stops here on a wrong size, since the fixed indexes below would otherwise read past the end.
    ASSERT_EQ(cut.size(), 3000u);
    EXPECT_EQ(cut[0], 255);                 // above the picture
    EXPECT_EQ(cut[5 * 300 + 0], laser[16]); // its first row, 16 pixels in
    // Column 20 maps to picture column 36, beyond the 32 columns of laser; the picture covers only
    // columns 0 to 15 of the bitmap.
    EXPECT_EQ(cut[5 * 300 + 20], 255);      // right of it

    // In place by default.
    ASSERT_EQ(Tool({"pig", "replace", Pig(), "laser", Dir.File("x/rbot012.png")}).Status, 0);
    EXPECT_EQ(PigPixels(Pig(), "laser", 0).size(), 32u * 32u);
}

TEST_F(KitTool, BuildAPogFromPicturesNamedAfterBitmaps)
{
    ASSERT_EQ(Tool({"pig", "export", Pig(), Dir.File("x"), "--format", "png", "--names", "short", "rbot012", "exp03"}).Status,
              0);
    // The file name alone says which bitmap a picture replaces. The upper-case name also shows
    // that letter case does not matter in the match.
    std::filesystem::rename(Dir.File("x/rbot012.png"), Dir.File("x/LASER.png"));
    auto r = Tool({"pog", "build", Dir.File("mine.pog"), "--pig", Pig(), Dir.File("x/LASER.png"),
                   Dir.File("x/exp03_02.png")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, Dir.File("mine.pog") + ": 2 bitmaps\n");
    auto list = Tool({"pog", "list", Dir.File("mine.pog"), "--pig", Pig()});
    ASSERT_EQ(list.Status, 0) << list.Err;
    // The picture came from the 64 x 64 rbot012 but is listed as 32 x 32: a build scales a picture
    // to the size of the bitmap it replaces.
    EXPECT_TRUE(Contains(list.Out, "       6  laser       0  32 x 32")) << list.Out;
    // exp03_02 is the second frame, hence 65.
    EXPECT_TRUE(Contains(list.Out, "      16  exp03      65  32 x 32")) << list.Out;
    EXPECT_TRUE(Contains(list.Out, "2 bitmaps")) << list.Out;
}

// A mission's textures matched to each level's palette: levels drawn in one palette share one POG,
// a level drawn in another gets pictures matched against that one.
TEST_F(KitTool, MissionPogsFollowEachLevelsPalette)
{
    const zev::HogArchive main = zev::ReadHogArchive(Dir.File("descent2.hog"));
    const zev::HogEntry* groupa = zev::FindEntry(main.Entries, "groupa.256");
    ASSERT_NE(groupa, nullptr);
    // Only the first 768 bytes are used below: 256 colours of three bytes each.
    const zev::Bytes stock = zev::HogEntryData(*groupa, main.Songs, Dir.File("descent2.hog"));
    // Another palette: the same colours in the opposite order (the two special ones kept).
    zev::Bytes alien(stock.begin(), stock.begin() + 768);
    // Entry 0 takes the colour of entry 253, entry 1 that of 252, and so on, with the three
    // channels kept in order. Entries 254 and 255 stay in place. With the colours moved, the same
    // picture has to be matched to other indexes, which is what makes the POGs differ.
    for (int i = 0; i < 254; ++i)
        for (int c = 0; c < 3; ++c)
            alien[static_cast<std::size_t>(3 * i + c)] = stock[static_cast<std::size_t>(3 * (253 - i) + c)];
    // The second level names its palette in upper case while the HOG holds alien1.256 in lower
    // case, so the lookup has to disregard case. That palette is found in the mission's own HOG.
    zev::test::WriteBytes(Dir.File("m.hog"), zev::test::MakeHog({{"level1.rl2", zev::test::FixtureLevel("GROUPA.256")},
                                                                 {"level2.rl2", zev::test::FixtureLevel("ALIEN1.256")},
                                                                 {"level3.rl2", zev::test::FixtureLevel("")},
                                                                 {"alien1.256", alien}}));
    zev::test::WriteBytes(Dir.File("m.mn2"), zev::test::ToBytes("name = Palettes\r\ntype = normal\r\nnum_levels = 3\r\n"
                                                              "level1.rl2\r\nlevel2.rl2\r\nlevel3.rl2\r\n"));
    ASSERT_EQ(Tool({"pig", "export", Pig(), Dir.File("x"), "--format", "png", "--names", "short", "rbot012"}).Status, 0);
    std::filesystem::rename(Dir.File("x/rbot012.png"), Dir.File("x/LASER.png"));
    // No output file is named here: with --mission the POGs go into the mission's HOG, one for
    // each level, named after the level file.
    auto r = Tool({"pog", "build", "--mission", Dir.File("m.mn2"), "--pig", Pig(), Dir.File("x/LASER.png")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Read only after the build, because the entries have to be those of the rewritten HOG.
    const zev::HogArchive m = zev::ReadHogArchive(Dir.File("m.hog"));
    // A missing entry gives empty bytes, so the lambda can be used straight in comparisons.
    const auto pog = [&](const char* name) {
        const zev::HogEntry* e = zev::FindEntry(m.Entries, name);
        return e ? zev::HogEntryData(*e, m.Songs, Dir.File("m.hog")) : zev::Bytes{};
    };
    // Without this check, two missing POGs would compare as equal below.
    ASSERT_FALSE(pog("level1.pog").empty());
    EXPECT_EQ(pog("level1.pog"), pog("level3.pog"));
    EXPECT_NE(pog("level1.pog"), pog("level2.pog"));
    // The main palette's POG is the one a plain pog build makes with the palette beside the PIG.
    ASSERT_EQ(Tool({"pog", "build", Dir.File("plain.pog"), "--pig", Pig(), Dir.File("x/LASER.png")}).Status, 0);
    EXPECT_EQ(pog("level1.pog"), zev::test::ReadBytes(Dir.File("plain.pog")));
    // A palette nowhere to be found is named.
    zev::test::WriteBytes(Dir.File("n.hog"), zev::test::MakeHog({{"level1.rl2", zev::test::FixtureLevel("FIRE.256")}}));
    zev::test::WriteBytes(Dir.File("n.mn2"), zev::test::ToBytes("name = N\r\nnum_levels = 1\r\nlevel1.rl2\r\n"));
    r = Tool({"pog", "build", "--mission", Dir.File("n.mn2"), "--pig", Pig(), Dir.File("x/LASER.png")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(Contains(r.Err, "fire.256 of level1.rl2")) << r.Err;
}

// Pictures named the game's way go back to their frames; every rule takes part.
TEST_F(KitTool, EngineNamesAndMatchRules)
{
    // Without --names short, frames are exported as NAME#N with N counted from 0, and a still as
    // its plain name.
    ASSERT_EQ(Tool({"pig", "export", Pig(), Dir.File("x"), "--format", "png", "rbot012", "exp03"}).Status, 0);
    EXPECT_EQ(Files(Dir.File("x")), (std::vector<std::string>{"exp03#0.png", "exp03#1.png", "exp03#2.png", "rbot012.png"}));
    // door01#2 is the third frame, 64 + 2 = 66, whereas door01:2 means the second, 65.
    std::filesystem::rename(Dir.File("x/rbot012.png"), Dir.File("x/door01#2.png"));
    auto b = Tool({"pog", "build", Dir.File("mine.pog"), "--pig", Pig(), "--match", "perceptual", "--dither",
                   "floyd-steinberg", Dir.File("x/door01#2.png"), Dir.File("x/exp03#1.png")});
    ASSERT_EQ(b.Status, 0) << b.Err;
    auto list = Tool({"pog", "list", Dir.File("mine.pog"), "--pig", Pig()});
    EXPECT_TRUE(Contains(list.Out, "door01     66  64 x 64")) << list.Out;
    EXPECT_TRUE(Contains(list.Out, "exp03      65  32 x 32")) << list.Out;

    // pig replace takes NAME#N too; a picture already on the palette keeps its pixels under every rule.
    for (const char* dither : {"none", "floyd-steinberg", "ordered"}) {
        // --size 32x32 matches the size of exp03; without it the picture would be stretched to the
        // door's 64 x 64 and its pixels could not stay the same. The result goes to new.pig, so
        // each pass starts from the same PIG.
        auto r = Tool({"pig", "replace", Pig(), "door01#2", Dir.File("x/exp03#1.png"), "--size", "32x32", "--match", "perceptual",
                       "--dither", dither, "-o", Dir.File("new.pig")});
        ASSERT_EQ(r.Status, 0) << r.Err;
        // The message counts frames from 1, so #2 is reported as frame 3.
        EXPECT_EQ(r.Out, Dir.File("new.pig") + ": door01 frame 3 replaced, now 32 x 32\n");
        // Dithering spreads the difference between a colour and its match. A colour that is
        // already in the palette leaves no difference, so the three settings have to agree.
        EXPECT_EQ(PigPixels(Dir.File("new.pig"), "door01", 66), PigPixels(Pig(), "exp03", 65)) << dither;
    }

    // image quantize: a true-colour picture onto the palette, never onto 254 or 255 while it is opaque.
    Magick::InitializeMagick(nullptr);
    Magick::Image ramp(Magick::Geometry(64, 16), Magick::Color("white"));
    ramp.read("gradient:white-blue");
    // Stored as true colour so that the tool has real matching to do and is not handed a picture
    // with a palette.
    ramp.type(Magick::TrueColorType);
    ramp.write(Dir.File("ramp.png"));
    auto q = Tool({"image", "quantize", Dir.File("ramp.png"), Dir.File("q.png"), "--dither", "ordered", "--error"});
    ASSERT_EQ(q.Status, 0) << q.Err;
    // No --match was given, so "nearest" in the report is the default rule.
    EXPECT_TRUE(Contains(q.Out, "nearest, ordered, mean colour error")) << q.Out;
    const zev::KitPicture matched = zev::ReadGraphicFile(Dir.File("q.png"));
    // Only at 8 bits per pixel is each byte a palette index, which the count below relies on.
    ASSERT_EQ(matched.BitsPerPixel, 8);
    EXPECT_EQ(std::count_if(matched.Pixels.begin(), matched.Pixels.end(), [](std::uint8_t v) { return v >= 254; }), 0);
}

TEST_F(KitTool, ErrorsAndUsage)
{
    ASSERT_EQ(Tool({"pig", "export", Pig(), Dir.File("x"), "--format", "png", "laser"}).Status, 0);
    // The content begins like a BMP but the file is named .gif. The expected message speaks of an
    // invalid GIF, so the name is not overruled by the first bytes.
    zev::test::WriteBytes(Dir.File("x/bm.gif"), zev::test::ToBytes("BM not a gif at all"));
    // A perfectly readable picture, so the build can only object to its name.
    zev::test::WriteBytes(Dir.File("x/nobody.png"), zev::test::ReadBytes(Dir.File("x/laser.png")));
    // Status 2 marks a command line the tool cannot accept, status 1 a well-formed command that
    // fails on its files or names. The --size rows put 4096 and 0 outside the range and 1 inside
    // it. The two rows that succeed come last because they rewrite laser in the sample PIG. The
    // string "2\xC3\x97" "3" is split because a hex escape would otherwise take the 3 as a further
    // digit.
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    } cases[] = {
        {{"pig", "export", Pig(), Dir.File("o"), "--format", "jpg"}, 2, "--format is one of"},
        {{"pig", "export", Pig(), Dir.File("o"), "--animations", "--format", "png"}, 2, "--animations writes GIF"},
        {{"pig", "export", Pig(), Dir.File("o"), "--animations", "--separate"}, 2, "not both"},
        {{"pig", "export", Pig(), Dir.File("o"), "--delay", "5"}, 2, "--delay goes with --animations"},
        {{"pig", "replace", Pig(), "door01", Dir.File("x/laser.png")}, 2, "door01 is an animation"},
        {{"pig", "replace", Pig(), "nosuch", Dir.File("x/laser.png")}, 1, "has no bitmap nosuch"},
        {{"pig", "replace", Pig(), "laser", Dir.File("x/bm.gif")}, 1, "is not a valid GIF file"},
        {{"pig", "replace", Pig(), "laser", Dir.File("x/laser.png"), "--size", "0x5"}, 2, "--size runs"},
        {{"pig", "replace", Pig(), "laser", Dir.File("x/laser.png"), "--offset", "a,b"}, 2, "--offset wants"},
        {{"pog", "build", Dir.File("p.pog"), "--pig", Pig(), Dir.File("x/nobody.png")}, 1, "is named after no bitmap"},
        {{"pog", "build", Dir.File("p.pog"), "--pig", Pig(), Dir.File("x/laser.png"), Dir.File("x/laser.png")},
         1, "replaces the same bitmap"},
        {{"pog", "build", Dir.File("p.pog"), Dir.File("x/laser.png")}, 2, "--pig PIG"},
        {{"pog", "build", Dir.File("p.pog"), "--pig", Pig(), "--match", "closest", Dir.File("x/laser.png")}, 2,
         "--match is nearest or perceptual"},
        {{"pig", "replace", Pig(), "laser", Dir.File("x/laser.png"), "--dither", "random"}, 2,
         "--dither is none, floyd-steinberg or ordered"},
        {{"pig", "replace", Pig(), "door01#x", Dir.File("x/laser.png")}, 2, "counts frames from 0"},
        {{"image", "quantize", Dir.File("x/laser.png"), Dir.File("q.jpg")}, 2, ".png, .pcx, .tga or .bmp"},
        {{"image", "quantize", Dir.File("x/none.png"), Dir.File("q.png")}, 1, "none.png"},
        // --size at its edges, and with the multiplication sign ("×") between the sides
        {{"pig", "replace", Pig(), "laser", Dir.File("x/laser.png"), "--size", "4096x1"}, 2, "--size runs"},
        {{"pig", "replace", Pig(), "laser", Dir.File("x/laser.png"), "--size", "1x0"}, 2, "--size runs"},
        {{"pig", "replace", Pig(), "laser", Dir.File("x/laser.png"), "--size", "1x1"}, 0, ""},
        {{"pig", "replace", Pig(), "laser", Dir.File("x/laser.png"), "--size", "2\xC3\x97" "3"}, 0, ""},
    };
    for (const auto& c : cases) {
        auto r = Tool(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Args[1] << " " << r.Err;
        EXPECT_TRUE(Contains(r.Err, c.Err)) << r.Err;
    }
    // The refused builds named p.pog as their output; none of them may leave a file there.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("p.pog")));
}

TEST(KitToolRealData, DemoAnimationsAndAPogOfPngs)
{
    ZEV_REQUIRE_REALDATA();
    const std::string pig = zev::test::RealDataFile("D2DEMO.PIG");
    // The palette is named as an entry inside a HOG: the archive's path, a colon and the entry
    // name.
    const std::string palette = zev::test::RealDataFile("D2DEMO.HOG") + ":groupa.256";
    zev::test::TempDir dir;
    auto e = RunProgram({ZEV_TOOL_PATH, "pig", "export", pig, dir.File("gif"), "--format", "gif", "--animations",
                         "--palette", palette});
    ASSERT_EQ(e.Status, 0) << e.Err;
    EXPECT_TRUE(Contains(e.Out, "394 files written")) << e.Out;
    EXPECT_GT(FrameCount(dir.File("gif/door22.gif")), 1u);

    // Short names drop a digit of door22, so its files arrive as door2_NN and are renamed before
    // the build. door2_03.png keeps "_03.png" from position 5 and becomes door22_03.png.
    auto png = RunProgram({ZEV_TOOL_PATH, "pig", "export", pig, dir.File("png"), "--format", "png", "--names", "short",
                           "--palette", palette, "rbot033", "door22"});
    ASSERT_EQ(png.Status, 0) << png.Err;
    // door2_NN would fit door12 as well as door22: the whole name says which.
    for (const auto& f : Files(dir.File("png")))
        if (f.rfind("door2_", 0) == 0)
            std::filesystem::rename(dir.File("png/" + f), dir.File("png/door22" + f.substr(5)));
    std::vector<std::string> argv{ZEV_TOOL_PATH, "pog", "build", dir.File("demo.pog"), "--pig", pig, "--palette",
                                  palette};
    // The folder is listed again, as the names changed in the loop above.
    for (const auto& f : Files(dir.File("png")))
        argv.push_back(dir.File("png/" + f));
    auto b = RunProgram(argv);
    ASSERT_EQ(b.Status, 0) << b.Err;
    auto list = RunProgram({ZEV_TOOL_PATH, "pog", "list", dir.File("demo.pog"), "--pig", pig});
    ASSERT_EQ(list.Status, 0) << list.Err;
    // The first eight elements of argv are the program, its options and the output; the rest are
    // pictures, and each has to end up as one bitmap.
    EXPECT_TRUE(Contains(list.Out, std::to_string(argv.size() - 8) + " bitmaps")) << list.Out;
    EXPECT_TRUE(Contains(list.Out, "rbot033")) << list.Out;
}

// A door's animated GIF, or a folder of its frames, replaces every frame; a GIF of another count is
// refused with both counts.
TEST(KitToolRealData, DoorAnimationsImportWhole)
{
    ZEV_REQUIRE_REALDATA();
    const std::string pig = zev::test::RealDataFile("D2DEMO.PIG");
    const std::string palette = zev::test::RealDataFile("D2DEMO.HOG") + ":groupa.256";
    zev::test::TempDir dir;
    // One animated GIF per door here, one file per frame in the next export, so that both ways of
    // handing over a whole animation are covered.
    ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "pig", "export", pig, dir.File("gif"), "--animations", "--palette", palette,
                          "door01", "door45"})
                  .Status,
              0);
    ASSERT_EQ(RunProgram({ZEV_TOOL_PATH, "pig", "export", pig, dir.File("frames"), "--palette", palette, "door05"})
                  .Status,
              0);
    // door45 (10 frames) in place of door01 (11) first: refused, and the door is as it was.
    struct Case {
        std::string Name, Picture;
        int Status;
        std::string Said;
    } cases[] = {
        {"door01", dir.File("gif/door45.gif"), 1, "door45.gif: has 10 frames, but door01 has 11"},
        {"door01", dir.File("gif/door01.gif"), 0, ": door01, all 11 frames replaced, now 64 x 64"},
        {"door05", dir.File("frames"), 0, ": door05, all 14 frames replaced, now 64 x 64"},
    };
    for (const Case& c : cases) {
        // Writing to new.pig leaves the source PIG unchanged, so it can serve as the expected
        // result for each case.
        auto r = RunProgram({ZEV_TOOL_PATH, "pig", "replace", pig, c.Name, c.Picture, "--palette", palette, "-o",
                             dir.File("new.pig")});
        EXPECT_EQ(r.Status, c.Status) << r.Err;
        // Success is reported on standard output and refusal on standard error; joining them lets
        // one column of expected text serve both.
        EXPECT_TRUE(Contains(r.Out + r.Err, c.Said)) << r.Out << r.Err;
        if (c.Status != 0)
            continue;
        // The range fits the 14 frames of door05, 64 to 77. door01 ends at 74, and for 75 to 77
        // both sides are empty and compare equal.
        for (int frame = 64; frame < 64 + 14; ++frame)
            EXPECT_EQ(PigPixels(dir.File("new.pig"), c.Name, frame), PigPixels(pig, c.Name, frame)) << frame;
    }
    // A single animated GIF counts as one bitmap for each of its frames.
    EXPECT_TRUE(Contains(RunProgram({ZEV_TOOL_PATH, "pog", "build", dir.File("door.pog"), "--pig", pig, "--palette",
                                     palette, dir.File("gif/door01.gif")})
                             .Out,
                         ": 11 bitmaps"));
}

// Every bitmap of the demo, exported in each format under the export's own names and built back
// into a POG, comes back as it was: the same size, pixels and transparency flags. The flags follow
// the pixels: a few demo door frames say see-through without a pixel of colour 254, and lose that.
TEST(KitToolRealData, ExportedDemoBitmapsBuildBackIdentically)
{
    ZEV_REQUIRE_REALDATA();
    const std::string pig = zev::test::RealDataFile("D2DEMO.PIG");
    const std::string palette = zev::test::RealDataFile("D2DEMO.HOG") + ":groupa.256";
    const zev::Bytes pigBytes = zev::test::ReadBytes(pig);
    zev::PigContents original = zev::ReadPigFile(pig);
    const zev::BitmapSource pigSource(pig, original.DataStart);
    for (const char* format : {"bmp", "png", "gif", "pcx", "tga"}) {
        SCOPED_TRACE(format);
        // A new folder for each format keeps one format's files out of the next build.
        zev::test::TempDir dir;
        auto e = RunProgram({ZEV_TOOL_PATH, "pig", "export", pig, dir.File("out"), "--format", format, "--palette",
                             palette});
        ASSERT_EQ(e.Status, 0) << e.Err;
        ASSERT_EQ(e.Out, "1710 files written to " + dir.File("out") + "\n");
        std::vector<std::string> argv{ZEV_TOOL_PATH, "pog", "build", dir.File("all.pog"), "--pig", pig, "--palette",
                                      palette};
        for (const auto& f : Files(dir.File("out")))
            argv.push_back(dir.File("out/" + f));
        auto b = RunProgram(argv);
        ASSERT_EQ(b.Status, 0) << b.Err;
        const zev::Bytes pog = zev::test::ReadBytes(dir.File("all.pog"));
        // Filled in by ParsePog and handed to the bitmap source below, which needs it to find the
        // pixel data in the POG.
        std::uint64_t start = 0;
        const zev::TextureList built = zev::ParsePog(pog, "all.pog", original.Bitmaps, &start);
        ASSERT_EQ(built.size(), original.Bitmaps.size());
        const auto pogSource = zev::BitmapSource::InMemory(std::make_shared<const zev::Bytes>(pog), start, "all.pog");
        std::size_t same = 0;
        for (const auto& t : built) {
            // oldIndex says which PIG bitmap an entry replaces, so the comparison does not depend
            // on the order in which the files were listed.
            const zev::Texture& was = *original.Bitmaps[t->oldIndex];
            const zev::Bytes pixels = zev::DecodeToRaw(pigSource, was, zev::GamePaletteData());
            const bool seeThrough = std::find(pixels.begin(), pixels.end(), zev::SeeThroughColour) != pixels.end();
            // The mask picks which flags must equal the original's. The see-through bit is left
            // out only when the original sets it without having a pixel of that colour; the next
            // condition then requires the rebuilt bitmap to have it clear. With such a pixel
            // present, the bit has to be set in both.
            const std::uint8_t flags =
                zev::TypeTransparent | ((was.type1 & zev::TypeSeeThrough) != 0 && !seeThrough ? 0 : zev::TypeSeeThrough);
            if (t->Width == was.Width && t->Height == was.Height && (t->type1 & flags) == (was.type1 & flags) &&
                (t->type1 & zev::TypeSeeThrough) == (seeThrough ? zev::TypeSeeThrough : 0) &&
                zev::DecodeToRaw(pogSource, *t, zev::GamePaletteData()) == pixels)
                ++same;
            else
                ADD_FAILURE() << was.Name << " frame " << int(was.frame) << " differs";
        }
        // The same number as the files exported, so each bitmap has to survive the round trip.
        EXPECT_EQ(same, 1710u);
    }
}

} // namespace

// hog show and txb: entries as pictures or text, texts to TXB and back.
#include "core/base/FileIo.h"
#include "core/content/TxbText.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/images/ImageKit.h"

#include "common/TestSupport.h"
#include "core/content/ContentFixtures.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

// The arguments start at the command, without the program's path. The folder is the one the tool
// runs in, which matters where hog show gets no output path and picks the name itself.
test::RunResult Tool(const std::vector<std::string>& args, const std::string& dir = {}) { return test::RunTool(args, dir); }

class ContentToolTest : public testing::Test {
protected:
    // Add changes the archive in memory only, so the HOG file is written once, after the last
    // entry. An entry added after that would be missing from the file the commands read.
    void SetUp() override
    {
        Add("moon.bbm", test::Bbm("PBM ", {}, {0, 1, 2, 3, 3, 2, 1, 0}));
        test::FontFields f;
        f.Flags = 2;
        // A row of 3 pixels fits in one byte, so the four glyph bytes are two rows for each of the
        // two glyphs: 0xA0 and 0x40 give 101 over 010, and 0xE0 twice gives 111 over 111.
        f.Widths = {3, 3};
        f.Glyphs = {0xA0, 0x40, 0xE0, 0xE0};
        Add("small.fnt", test::Font(f));
        Add("pal.256", Bytes(768 + 256, 7));
        Add("brief.txb", EncodeTxb("$S1\nHello\n"));
        Add("notes.txt", test::ToBytes("plain\r\ntext\r\n"));
        Add("data.raw", Bytes{1, 2, 3});
        WriteHogArchive(Hog, "", Archive);
    }
    // The file has to be on disk first, because the entry is made from its path. The tests then
    // ask for the entry by that file's name.
    void Add(const std::string& name, const Bytes& bytes)
    {
        test::WriteBytes(Dir.File(name), bytes);
        AddOrReplaceHogEntry(Archive, Dir.File(name));
    }
    test::TempDir Dir;
    HogArchive Archive;
    // Has to stay below Dir: members are initialized in the order they are declared, and this path
    // is built from Dir.
    std::string Hog = Dir.File("test.hog");
};

TEST_F(ContentToolTest, PicturesFontsAndPalettesBecomePngs)
{
    const struct {
        const char* Entry;
        int Width, Height;
    } cases[] = {{"moon.bbm", 4, 2}, {"small.fnt", 16 * 4 - 1, 2}, {"pal.256", 256, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        const std::string out = Dir.File(std::string(c.Entry) + ".png");
        const auto r = Tool({"hog", "show", Hog + ":" + c.Entry, out});
        ASSERT_EQ(r.Status, 0) << r.Err;
        const KitPicture p = ReadGraphicFile(out);
        EXPECT_EQ(p.Width, c.Width);
        EXPECT_EQ(p.Height, c.Height);
    }
    // This file is left by the loop's first case. A failed ASSERT in the loop ends the whole test,
    // so it exists here.
    const KitPicture moon = ReadGraphicFile(Dir.File("moon.bbm.png"));
    EXPECT_EQ(moon.Pixels, (std::vector<std::uint8_t>{0, 1, 2, 3, 3, 2, 1, 0}));
    // The palette has three bytes a colour, so index 3 * 3 + 1 = 10 is the middle component of
    // colour 3.
    EXPECT_EQ(moon.Palette[3 * 3 + 1], 6);
}

TEST_F(ContentToolTest, WithoutOutTheEntryNameWithPngInTheCurrentFolder)
{
    // A folder of its own, since Dir already holds the source files and the listing below must
    // show nothing but the output.
    test::TempDir work;
    const auto r = Tool({"hog", "show", Hog + ":moon.bbm"}, work.Path());
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "moon.bbm: 4 × 2 PBM picture, its own palette -> moon.png\n");
    EXPECT_EQ(test::ListDir(work.Path()), std::vector<std::string>{"moon.png"});
}

TEST_F(ContentToolTest, TextsToStandardOutputOrAFile)
{
    auto r = Tool({"hog", "show", Hog + ":brief.txb"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "$S1\nHello\n");
    r = Tool({"hog", "show", Hog + ":notes.txt", Dir.File("notes.out")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(test::ReadBytes(Dir.File("notes.out")), test::ToBytes("plain\r\ntext\r\n"));
}

TEST_F(ContentToolTest, RefusesWhatItCannotShow)
{
    const struct {
        std::vector<std::string> Args;
        int Status;
        // Empty for the two command line errors (status 2), whose text is then not compared. The
        // refusals with status 1 are compared whole.
        std::string Err;
    } cases[] = {
        {{"hog", "show", Hog + ":data.raw"}, 1,
         "zevtool: test.hog: \"data.raw\" is no picture, font, palette or text; hog extract writes it as it is\n"},
        {{"hog", "show", Hog + ":none.bbm"}, 1, "zevtool: test.hog: no entry named \"none.bbm\"\n"},
        {{"hog", "show", Hog}, 2, ""},
        {{"hog", "show", Hog + ":moon.bbm", Dir.File("x.bmp")}, 2, ""},
    };
    for (const auto& c : cases) {
        const auto r = Tool(c.Args);
        EXPECT_EQ(r.Status, c.Status) << c.Args.back() << r.Err;
        if (!c.Err.empty()) {
            EXPECT_EQ(r.Err, c.Err);
        }
    }
}

TEST(TxbTool, EncodeThenDecodeGivesTheTextWithLfLines)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("in.txt"), test::ToBytes("$S1\r\nBriefing\r\n"));
    auto r = Tool({"txb", "encode", dir.File("in.txt"), dir.File("b.txb")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The input has CR LF line ends, yet the result must equal the encoding of the LF text, so the
    // CRs are dropped before encoding.
    EXPECT_EQ(test::ReadBytes(dir.File("b.txb")), EncodeTxb("$S1\nBriefing\n"));
    r = Tool({"txb", "decode", dir.File("b.txb"), dir.File("out.txt")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), test::ToBytes("$S1\nBriefing\n"));
}

TEST(TxbTool, ACharacterTheFormatCannotHoldFailsAndWritesNothing)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("in.txt"), Bytes{'a', 0x8F});
    const auto r = Tool({"txb", "encode", dir.File("in.txt"), dir.File("b.txb")});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("character 0x8F cannot be stored"), std::string::npos) << r.Err;
    EXPECT_FALSE(IsRegularFile(dir.File("b.txb")));
}

TEST(TxbTool, DemoBriefingsDecodeAndEncodeBackByteForByte)
{
    ZEV_REQUIRE_REALDATA();
    test::TempDir dir;
    const std::string hog = test::RealDataFile("D2DEMO.HOG");
    const HogArchive a = ReadHogArchive(hog);
    for (const char* name : {"brief2.txb", "help.txb"}) {
        SCOPED_TRACE(name);
        const HogEntry* e = FindEntry(a.Entries, name);
        // Stops here if the entry is not in the archive, as the pointer is dereferenced below.
        ASSERT_TRUE(e);
        SaveHogEntryToFile(*e, a.Songs, hog, dir.File(name));
        ASSERT_EQ(Tool({"txb", "decode", dir.File(name), dir.File("t.txt")}).Status, 0);
        ASSERT_EQ(Tool({"txb", "encode", dir.File("t.txt"), dir.File("again.txb")}).Status, 0);
        EXPECT_EQ(test::ReadBytes(dir.File("again.txb")), test::ReadBytes(dir.File(name)));
    }
}

} // namespace
} // namespace zev

/*
 * Checks the path a picture file takes on its way into a game bitmap. AcceptImportFile decides by
 * name and header whether a file is taken, ReadBmpPicture and LoadImportPicture turn its bytes
 * into pixels, MakeImportDib scales or cuts them to the wanted size in game palette indices, and
 * ApplyImport puts the result into a Texture. The later tests chain these steps and add
 * SaveTexture in front, so a picture goes out to a file and must come back as the same indices.
 * Index 255 is the transparent colour throughout, and Pal is the palette shared by nearly all
 * tests.
 */
#include "core/images/ImageImport.h"

#include "common/TestSupport.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/gif/GifReader.h"
#include "core/images/BitmapCodec.h"
#include "core/images/ColourMatch.h"
#include "core/images/ImageExport.h"
#include "core/images/ImageFixtures.h"
#include "core/images/ImageKit.h"
#include "core/images/GamePaletteData.h"

#include <gtest/gtest.h>

#include <tuple>

#include <map>

namespace zev {
namespace {

using test::BmpSpec;
using test::MakeBmp;

// The palette the pictures of these tests are on.
const GamePaletteData Pal{FallbackPalette()};

// Builds a 2 x 2 picture of 8 bits a pixel with a table of 256 four-byte entries, all zero. Each
// file row is two indices and two bytes of padding, because BMP rows fill up to a multiple of
// four. The rows run bottom-up, so 1, 2 is the lower row and the pixels read back as 3, 4, 1, 2.
BmpSpec Paletted8(std::uint32_t headerSize = 40)
{
    BmpSpec s;
    s.HeaderSize = headerSize;
    s.Table.assign(1024, 0);
    s.Rows = {1, 2, 0, 0, 3, 4, 0, 0};
    return s;
}

// Keeps a temporary folder and the outcome of the last Accept call. Files written by Accept stay
// in Dir until the test ends, so a test can load by name what it has just offered.
class ImportTest : public ::testing::Test {
protected:
    // Writes the bytes under the given name, offers the file to AcceptImportFile and returns the
    // texts of the messages shown meanwhile. The verdict and the kind of the last message go into
    // Accepted and LastKind, which the next call overwrites, so check them before calling again.
    std::vector<std::string> Accept(const std::string& name, const Bytes& bytes)
    {
        const std::string path = Dir.File(name);
        test::WriteBytes(path, bytes);
        RecordingMessages rec;
        // The guard is declared after rec and is therefore destroyed first, so rec outlives the
        // time it receives messages.
        ScopedMessages guard(rec);
        Accepted = AcceptImportFile(path);
        // Without a message the kind falls back to Diagnostic, so a kind left from an earlier call
        // cannot pass for this one's.
        LastKind = rec.Items.empty() ? MsgKind::Diagnostic : rec.Items.back().first;
        return rec.Texts();
    }
    test::TempDir Dir;
    bool Accepted = false;
    MsgKind LastKind = MsgKind::Diagnostic;
};

// Each refused file ends with the general message, and a file whose type was recognised gets a
// specific one before it. The type follows the extension: BMP bytes named x.gif are refused as a
// bad GIF, while photo.jpg has an extension that is not taken and gets the general message alone.
TEST_F(ImportTest, RefusedFilesSayWhy)
{
    BmpSpec rle = Paletted8();
    rle.Compression = 1;
    BmpSpec core = Paletted8();
    core.HeaderSize = 64;
    BmpSpec bits2 = Paletted8();
    bits2.Bits = 2;
    Bytes shortened = MakeBmp(Paletted8());
    shortened.pop_back(); // shorter than its own file header says
    const std::string notImage(NotAnImageMessage);
    struct Case {
        const char* Name;
        Bytes File;
        std::vector<std::string> Messages;
    };
    // The messages are compared as a whole list, so their order and number matter too. GIF89 in
    // gif5.gif is one byte short of the six-byte signature.
    const std::vector<Case> cases{
        {"rle.bmp", MakeBmp(rle), {"Compressed images not supported", notImage}},
        {"x.gif", MakeBmp(Paletted8()), {Dir.File("x.gif") + " is not a valid GIF file", notImage}},
        {"short.bmp", Bytes(40, 'B'), {Dir.File("short.bmp") + " is not a valid BMP bitmap file", notImage}},
        {"header.bmp", MakeBmp(core), {Dir.File("header.bmp") + " is not a valid BMP bitmap file", notImage}},
        {"bits.bmp", MakeBmp(bits2), {Dir.File("bits.bmp") + " is not a valid BMP bitmap file", notImage}},
        {"cut.bmp", shortened, {Dir.File("cut.bmp") + " is not a valid BMP bitmap file", notImage}},
        {"gif5.gif", test::ToBytes("GIF89"), {Dir.File("gif5.gif") + " is not a valid GIF file", notImage}},
        {"photo.jpg", test::ToBytes("\xFF\xD8\xFF"), {notImage}},
    };
    for (const auto& c : cases) {
        // Accept has to run before the two checks below, as it sets the members they read.
        EXPECT_EQ(Accept(c.Name, c.File), c.Messages) << c.Name;
        EXPECT_FALSE(Accepted) << c.Name;
        EXPECT_EQ(LastKind, MsgKind::Problem) << c.Name; // the box captioned "Problem"
    }
}

// Acceptance and loading are checked separately: a header that AcceptImportFile lets through must
// also be one that LoadImportPicture can read. The shapes covered are the longer 108 and 124 byte
// headers, a negative height for top-down rows, and 16 and 32 bits with and without colour masks.
TEST_F(ImportTest, BmpFilesOfCurrentProgramsAreAccepted)
{
    BmpSpec v4 = Paletted8(108);
    BmpSpec v5 = Paletted8(124);
    BmpSpec topDown = Paletted8();
    topDown.Height = -2;
    BmpSpec argb;
    argb.HeaderSize = 124;
    argb.Bits = 32;
    argb.Compression = 3;
    argb.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Sixteen bytes are the four pixels of a 2 x 2 picture at four bytes each; the 16-bit picture
    // below needs eight, two rows of two pixels at two bytes.
    argb.Rows.assign(16, 0xFF);
    BmpSpec rgb565;
    rgb565.Bits = 16;
    rgb565.Compression = 3;
    rgb565.Masks = {0xF800, 0x07E0, 0x001F};
    rgb565.Rows.assign(8, 0);
    BmpSpec rgb32;
    rgb32.Bits = 32;
    rgb32.Rows.assign(16, 0);
    for (const auto& [name, spec] : std::map<std::string, BmpSpec>{
             {"v4.bmp", v4}, {"v5.bmp", v5}, {"top.bmp", topDown}, {"argb.bmp", argb}, {"565.bmp", rgb565},
             {"rgb32.bmp", rgb32}}) {
        EXPECT_TRUE(Accept(name, MakeBmp(spec)).empty()) << name;
        EXPECT_TRUE(Accepted) << name;
        // Loads the file that Accept has left in Dir under the same name.
        EXPECT_NO_THROW(LoadImportPicture(Dir.File(name), Pal)) << name;
    }
    // One byte of content is enough for these types, so they are accepted by extension without a
    // look at the content. The upper-case TGA shows that case does not matter.
    for (const char* name : {"a.pcx", "a.TGA", "a.png"}) {
        EXPECT_TRUE(Accept(name, {1}).empty());
        EXPECT_TRUE(Accepted);
    }
}

// Follows single bytes from the file to the pixels. BMP stores blue, green, red, while KitPicture
// holds red, green, blue with the top row first, so both the order in a pixel and the order of the
// rows may turn round on the way.
TEST_F(ImportTest, ModernBmpPixelsAndAlpha)
{
    // 2 x 2, top-down, 32-bit with an alpha mask: transparent, red / green, half-blue.
    BmpSpec argb;
    argb.HeaderSize = 124;
    argb.Bits = 32;
    argb.Compression = 3;
    argb.Height = -2;
    argb.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Each group of four is blue, green, red, alpha. The second group 0, 0, 0xFF, 0xFF becomes the
    // pixel 255, 0, 0 with alpha 255; alpha is split off into its own array, leaving 24 bits a
    // pixel.
    argb.Rows = {0, 0, 0, 0x00, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF, 0x80, 0, 0, 0xFF};
    const KitPicture p = ReadBmpPicture(MakeBmp(argb), "argb.bmp");
    ASSERT_EQ(p.BitsPerPixel, 24);
    EXPECT_EQ(p.Pixels, (Bytes{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0x80}));
    EXPECT_EQ(p.Alpha, (Bytes{0, 255, 255, 255}));

    // 16-bit 5-6-5, bottom-up: the first file row is the bottom one.
    BmpSpec rgb565;
    rgb565.Bits = 16;
    rgb565.Compression = 3;
    rgb565.Masks = {0xF800, 0x07E0, 0x001F};
    // Little-endian words: 0xF800 red and 0x07E0 green form the bottom row, 0x001F blue and 0xFFFF
    // white the top one. The result thus starts with blue and white, and a full 5-bit or 6-bit
    // value of 31 or 63 widens to 255.
    rgb565.Rows = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    const KitPicture q = ReadBmpPicture(MakeBmp(rgb565), "565.bmp");
    EXPECT_EQ(q.Pixels, (Bytes{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    EXPECT_TRUE(q.Alpha.empty());

    // 16 bits without masks are 5-5-5; 32 bits without masks ignore the fourth byte.
    BmpSpec rgb555;
    rgb555.Bits = 16;
    rgb555.Width = 1;
    rgb555.Height = 1;
    // The word 0x7C00 has its five red bits set under 5-5-5 and gives pure red; read as 5-6-5 it
    // would spill into green. Two bytes of padding complete the row.
    rgb555.Rows = {0x00, 0x7C, 0, 0};
    EXPECT_EQ(ReadBmpPicture(MakeBmp(rgb555), "555.bmp").Pixels, (Bytes{255, 0, 0}));
    BmpSpec rgb32;
    rgb32.Bits = 32;
    rgb32.Width = 1;
    rgb32.Height = 1;
    rgb32.Rows = {1, 2, 3, 0};
    const KitPicture r = ReadBmpPicture(MakeBmp(rgb32), "32.bmp");
    EXPECT_EQ(r.Pixels, (Bytes{3, 2, 1}));
    // The fourth byte is 0 here, so taking it for alpha would make the pixel fully transparent; an
    // empty array means the picture has no alpha.
    EXPECT_TRUE(r.Alpha.empty());

    // A paletted BMP with a 108-byte header keeps its table after the header.
    BmpSpec v4 = Paletted8(108);
    v4.Table[4 * 3 + 2] = 200; // red of colour 3
    const KitPicture v = ReadBmpPicture(MakeBmp(v4), "v4.bmp");
    EXPECT_EQ(v.Pixels, (Bytes{3, 4, 1, 2}));
    // Entry 3 starts at byte 12 of the file's table, with its red at byte 14. In the picture's
    // palette of three bytes a colour, red first, the same value sits at 3 * 3 = 9.
    EXPECT_EQ(v.Palette[9], 200);

    // Rows cut short are an error, not a read past the end.
    BmpSpec cut = rgb565;
    // Two rows of four bytes are needed, so five bytes end inside the second row.
    cut.Rows.resize(5);
    EXPECT_THROW(ReadBmpPicture(MakeBmp(cut), "cut.bmp"), FormatError);
}

// With Stretch set the source is the whole picture and the offsets play no part; without it the
// source is a window of the bitmap's size at the offsets. Right and bottom are exclusive. The
// destination is centred on 640 x 480: (640 - 64) / 2 = 288 and (480 - 64) / 2 = 208.
TEST_F(ImportTest, RectanglesAndSpinLimits)
{
    ImportSettings s;
    s.Width = 64;
    s.Height = 64;
    EXPECT_EQ(ImportSourceRect(s, 320, 200), (ImportRect{0, 0, 320, 200}));
    EXPECT_EQ(ImportDestRect(s), (ImportRect{288, 208, 352, 272}));
    s.Stretch = false;
    s.XOffset = 100;
    s.YOffset = 50;
    EXPECT_EQ(ImportSourceRect(s, 320, 200), (ImportRect{100, 50, 164, 114}));
    EXPECT_EQ(ClampImportWidth(700), 640);
    EXPECT_EQ(ClampImportWidth(0), 1);
    EXPECT_EQ(ClampImportHeight(481), 480);
    // Offsets may be negative, down to the full side, whereas widths stop at 1.
    EXPECT_EQ(ClampImportXOffset(-700), -640);
    EXPECT_EQ(ClampImportYOffset(-481), -480);
    EXPECT_EQ(ClampImportYOffset(12), 12);
}

// A 320 x 200 picture already on the game palette whose pixel at (x, y) tells where it came from.
ImportPicture Gradient()
{
    ImportPicture p;
    p.OnGamePalette = true;
    p.Picture.Width = 320;
    p.Picture.Height = 200;
    p.Picture.Pixels.resize(320 * 200);
    // The value rises by one each 5 columns and by three each 4 rows, so (17, 9) gives 3 + 2 * 3 =
    // 9. The highest is 63 + 147 = 210, so 255 cannot occur; the tests on transparency below rely
    // on that.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            p.Picture.Pixels[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint8_t>((x / 5 + y / 4 * 3) % 250);
    return p;
}

// Rows are stored top first without padding, so the index is y * width + x. The caller keeps x and
// y inside the picture, as nothing is checked here.
std::uint8_t At(const ImportPicture& p, int x, int y)
{
    return p.Picture.Pixels[static_cast<std::size_t>(y * p.Picture.Width + x)];
}

// Since the picture is marked as on the game palette, its indices must arrive unchanged, without a
// colour match in between.
TEST_F(ImportTest, StretchAndCutOutKeepIndices)
{
    const ImportPicture p = Gradient();
    ImportSettings s;
    s.Width = 64;
    s.Height = 64;
    const Dib stretched = MakeImportDib(p, s, Pal);
    EXPECT_EQ(stretched.Width(), 64u);
    // A stretched pixel takes the source pixel under its centre: column x reads (2 * x + 1) * 320
    // / (2 * 64), rounded down. Columns 0, 17 and 63 read 2, 87 and 317, and row 63 reads 198.
    for (unsigned y : {0u, 31u, 63u})
        for (unsigned x : {0u, 17u, 63u})
            EXPECT_EQ(stretched.TopRow(y)[x], At(p, static_cast<int>((2 * x + 1) * 320 / 128), static_cast<int>((2 * y + 1) * 200 / 128)));

    s.Stretch = false;
    s.XOffset = 100;
    s.YOffset = 50;
    const Dib cut = MakeImportDib(p, s, Pal);
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x)
            ASSERT_EQ(cut.TopRow(y)[x], At(p, 100 + static_cast<int>(x), 50 + static_cast<int>(y)));

    // Outside the picture: 255.
    s.XOffset = -10;
    // Column c reads picture column c - 10 and row r reads 190 + r. Column 9 is thus just left of
    // the picture and column 10 its first, while row 9 is its last row, 199, and row 10 lies below
    // it.
    s.YOffset = 190;
    const Dib edge = MakeImportDib(p, s, Pal);
    EXPECT_EQ(edge.TopRow(0)[9], 255);
    EXPECT_EQ(edge.TopRow(0)[10], At(p, 0, 190));
    EXPECT_EQ(edge.TopRow(9)[20], At(p, 10, 199));
    EXPECT_EQ(edge.TopRow(10)[20], 255);
}

// The bitmap's sides at their limits: 1 and 4095 are made, 0 and 4096 are refused naming the picture.
TEST_F(ImportTest, BitmapSidesAtTheirLimits)
{
    ImportPicture p = Gradient();
    p.Name = "pic.png";
    const std::vector<std::tuple<int, int, bool>> sizes = {
        {1, 1, true}, {4095, 1, true}, {1, 4095, true}, {0, 10, false}, {10, 0, false}, {4096, 1, false}, {1, 4096, false}};
    for (const auto& [w, h, made] : sizes) {
        ImportSettings s;
        s.Width = w;
        s.Height = h;
        // Names the size in each failure message, since the loop uses the same checks for all
        // sizes.
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        if (made) {
            EXPECT_EQ(MakeImportDib(p, s, Pal).Width(), static_cast<unsigned>(w));
            continue;
        }
        try {
            MakeImportDib(p, s, Pal);
            // Reached when no exception came. This records a failure without leaving the test, so
            // the remaining sizes are still tried.
            ADD_FAILURE() << "made";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), "pic.png: a bitmap of " + std::to_string(w) + " x " + std::to_string(h) +
                                                 " cannot be made (1 to 4095 a side)");
        }
    }
}

// A picture not marked as on the game palette is matched colour by colour. The last argument of
// NearestGameColour is 0 in the 24-bit expectations and 255 in the paletted ones, so the two kinds
// of picture do not share one way of matching.
TEST_F(ImportTest, ForeignColoursComeOntoTheGamePalette)
{
    ImportPicture rgb;
    rgb.Picture.Width = 3;
    rgb.Picture.Height = 1;
    rgb.Picture.BitsPerPixel = 24;
    // Bytes 30 to 32 of the table are colour 10, a colour the palette holds exactly. The third
    // pixel has a colour too, but its alpha of 0 decides and it becomes 255.
    rgb.Picture.Pixels = {Pal.RgbTable()[30], Pal.RgbTable()[31], Pal.RgbTable()[32], 1, 2, 3, 250, 0, 250};
    rgb.Picture.Alpha = {255, 255, 0};
    ImportSettings s;
    s.Width = 3;
    s.Height = 1;
    const Dib d = MakeImportDib(rgb, s, Pal);
    EXPECT_EQ(d.TopRow(0)[0], NearestGameColour(Pal, Pal.RgbTable()[30], Pal.RgbTable()[31], Pal.RgbTable()[32], 0));
    EXPECT_EQ(d.TopRow(0)[1], NearestGameColour(Pal, 1, 2, 3, 0));
    EXPECT_EQ(d.TopRow(0)[2], 255); // fully transparent

    ImportPicture pal;
    pal.Picture.Width = 2;
    pal.Picture.Height = 1;
    pal.Picture.Pixels = {0, 1};
    pal.Picture.Palette[0] = 255;                       // pure red
    pal.Picture.Palette[3] = pal.Picture.Palette[4] = 7; // a dark grey
    // The height stays 1 from the first half of the test.
    s.Width = 2;
    const Dib e = MakeImportDib(pal, s, Pal);
    EXPECT_EQ(e.TopRow(0)[0], NearestGameColour(Pal, 255, 0, 0, 255));
    // Red and green of colour 1 were set and its blue was not, so the colour looked up is 7, 7, 0.
    EXPECT_EQ(e.TopRow(0)[1], NearestGameColour(Pal, 7, 7, 0, 255));
}

// ApplyImport replaces size and data and derives the transparency flag from the pixels, but keeps
// the name, frame, type2, oldIndex and the other bit of type1 set here. A width of 300 is stored
// as 44 in rxsize plus 1 in the low half of rsize2, since 256 + 44 = 300.
TEST_F(ImportTest, ReplacementSetsSizeDataAndFlags)
{
    Texture t;
    t.SetName("door01");
    t.frame = 65;
    t.SetSize(64, 64);
    t.type1 = 0x40 | TypeTransparent | TypeCompressed;
    t.type2 = 77;
    t.oldIndex = 12;
    t.Offset = 5000;
    ImportPicture p = Gradient();
    ImportSettings s;
    s.Width = 300;
    s.Height = 10;
    ApplyImport(t, MakeImportDib(p, s, Pal));
    EXPECT_EQ(t.Width, 300);
    EXPECT_EQ(t.Height, 10);
    EXPECT_EQ(t.rxsize, 44);
    EXPECT_EQ(t.rysize, 10);
    EXPECT_EQ(t.rsize2, 1);
    // The old place in a file no longer applies, as the pixels are now in the texture's own Data.
    EXPECT_EQ(t.Offset, 0);
    EXPECT_EQ(t.Name, "door01");
    EXPECT_EQ(t.frame, 65);
    EXPECT_EQ(t.type2, 77);
    EXPECT_EQ(t.oldIndex, 12);
    EXPECT_EQ(t.type1 & 0x40, 0x40);
    EXPECT_EQ(t.type1 & TypeTransparent, 0); // no 255 in the gradient
    ASSERT_TRUE(t.Data);
    const Bytes raw = DecodeToRaw(BitmapSource(), t, Pal);
    // Row 0 of ten samples picture row 1 * 200 / 20 = 10, and column 0 of 300 samples column 0.
    EXPECT_EQ(raw[0], At(p, 0, 10));

    // When stretched, the first row is taken from picture row 10 and would miss this pixel, so the
    // cut-out below is needed to bring it in.
    p.Picture.Pixels[0] = 255;
    s.Stretch = false; // pixel (0, 0) lands in the bitmap
    ApplyImport(t, MakeImportDib(p, s, Pal));
    EXPECT_NE(t.type1 & TypeTransparent, 0);
    EXPECT_EQ(DecodeToRaw(BitmapSource(), t, Pal)[0], 255);
}

// What we export comes back as the same bitmap.
TEST_F(ImportTest, ExportedPicturesImportToTheSameBitmap)
{
    // Colours that appear once in the palette, plus the transparent one.
    std::vector<std::uint8_t> unique;
    // Pictures can come back by colour alone, so two indices of the same colour could not be told
    // apart. The inner loop runs to 255 while this one stops at 254, which drops colours that look
    // like the transparent one as well.
    for (int k = 0; k < 255; ++k) {
        bool alone = true;
        for (int j = 0; j < 256; ++j)
            if (j != k && std::equal(Pal.RgbTable().begin() + 3 * k, Pal.RgbTable().begin() + 3 * k + 3,
                                     Pal.RgbTable().begin() + 3 * j))
                alone = false;
        if (alone)
            unique.push_back(static_cast<std::uint8_t>(k));
    }
    // Guards the modulo below against an empty list and makes sure that the bitmap holds a wide
    // spread of colours.
    ASSERT_GT(unique.size(), 100u);
    auto t = std::make_unique<Texture>();
    t->SetName("fan");
    t->SetSize(33, 17);
    Bytes raw(33 * 17);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = unique[(i * 7) % unique.size()];
    // One transparent pixel among the others checks that each format carries transparency.
    raw[5] = 255;
    t->Data = raw;
    TextureList list;
    for (ExportFormat f : {ExportFormat::Bmp, ExportFormat::Gif, ExportFormat::Pcx, ExportFormat::Tga,
                           ExportFormat::Png}) {
        ExportOptions o;
        o.Format = f;
        const std::string path = Dir.File("fan" + ExportExtension(f));
        SaveTexture(*t, path, ImageRow::Bitmap, o, BitmapSource(), list, Pal, SaveMessage::Silent);
        // Importing into a copy leaves t as the source for the next format.
        Texture copy = *t;
        ApplyImport(copy, MakeImportDib(LoadImportPicture(path, Pal), ImportSettings::For(*t), Pal));
        EXPECT_EQ(DecodeToRaw(BitmapSource(), copy, Pal), raw) << ExportExtension(f);
        // t was not given the flag in this test, so it must come from the 255 found in the
        // imported pixels.
        EXPECT_NE(copy.type1 & TypeTransparent, 0) << ExportExtension(f);
    }
}

// The chunk lengths of a PNG file by type (the last of each type).
std::map<std::string, std::uint32_t> PngChunkLengths(const Bytes& png)
{
    std::map<std::string, std::uint32_t> out;
    // Chunks start after the 8-byte signature. Each is a big-endian length, four letters of type,
    // the data and a 4-byte checksum, hence 12 + n bytes: IHDR with 13 bytes at 8 leads to the
    // next chunk at 33. The condition keeps the eight header bytes read here inside the file, and
    // a file too short for one chunk gives an empty map.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                                (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
        out[std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8))] = n;
        at += 12 + std::size_t{n};
    }
    return out;
}

// A PNG where colour 255 shows has it first (a transparency chunk of one entry), every PNG's palette
// ends at its last colour in use, and both import to the same indices even where the palette holds
// one colour twice, colour 255 among them.
TEST_F(ImportTest, ExportedPngsKeepTheirIndicesWhateverTheirPaletteOrder)
{
    Rgb6Table six = FallbackPalette();
    // After this, two pairs of indices share a colour, so matching by colour would turn 200 into 7
    // or 255 into 0 without the picture looking any different.
    for (std::size_t c = 0; c < 3; ++c) {
        six[255 * 3 + c] = six[c];  // colour 255 looks like colour 0
        six[200 * 3 + c] = six[7 * 3 + c]; // and 200 like 7
    }
    const GamePaletteData game(six);
    struct Case {
        const char* What;
        Bytes Raw;
        // In the first case the highest ordinary colour is 200, so 0 to 200 make 201 entries, and
        // colour 255 in front makes 202. Without 255 the same picture has 201.
        std::uint32_t Palette; // entries
        bool SeeThroughChunk;
    } cases[] = {
        {"colour 255 among look-alikes", {0, 255, 7, 200, 3, 255, 0, 200, 9, 7, 4, 5}, 202, true},
        {"no colour 255: the game's order, up to the last colour used", {0, 7, 200, 3, 9, 7, 4, 5, 1, 1, 2, 2}, 201, false},
        {"only colour 255", Bytes(12, 255), 1, true},
        {"only colour 0", Bytes(12, 0), 1, false},
    };
    for (const auto& c : cases) {
        auto t = std::make_unique<Texture>();
        t->SetName("fan");
        t->SetSize(4, 3);
        t->Data = c.Raw;
        ExportOptions o;
        o.Format = ExportFormat::Png;
        const std::string path = Dir.File("fan.png");
        SaveTexture(*t, path, ImageRow::Bitmap, o, BitmapSource(), TextureList(), game, SaveMessage::Silent);
        const auto chunks = PngChunkLengths(test::ReadBytes(path));
        // A palette entry is three bytes, so 202 entries give a PLTE chunk of 606.
        EXPECT_EQ(chunks.at("PLTE"), 3 * c.Palette) << c.What;
        EXPECT_EQ(chunks.count("tRNS") ? chunks.at("tRNS") : 0u, c.SeeThroughChunk ? 1u : 0u) << c.What;
        Texture copy = *t;
        ApplyImport(copy, MakeImportDib(LoadImportPicture(path, game), ImportSettings::For(*t), game));
        EXPECT_EQ(DecodeToRaw(BitmapSource(), copy, game), c.Raw) << c.What;
    }
}

// The kind of error depends on what went wrong: a cut GIF raises the GIF reader's own exception,
// other bad content a FormatError, and a file that is not there an IoError.
TEST_F(ImportTest, BrokenPicturesAreErrors)
{
    EXPECT_THROW(LoadImportPictureBytes(test::ToBytes("GIF89a"), ".GIF", "x.gif", Pal), EGifException);
    EXPECT_THROW(LoadImportPictureBytes(test::ToBytes("BM"), ".BMP", "x.bmp", Pal), FormatError);
    EXPECT_THROW(LoadImportPictureBytes(test::ToBytes("nonsense here"), ".PCX", "x.pcx", Pal), FormatError);
    EXPECT_THROW(LoadImportPicture(Dir.File("gone.png"), Pal), IoError);
    ImportSettings tooBig;
    // Beyond the limit of 4095 a side.
    tooBig.Width = 5000;
    EXPECT_THROW(MakeImportDib(Gradient(), tooBig, Pal), FormatError);
}

} // namespace
} // namespace zev

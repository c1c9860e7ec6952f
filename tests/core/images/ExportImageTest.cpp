/*
 * Checks how game bitmaps are named, saved and read back in the five export formats. Bitmap makes
 * textures with repeatable pixels, Options picks the export settings, SaveTexture writes the
 * files, and ReadBackIndices turns a written file back into game palette indices to compare with
 * the source. Other tests cover the delay field and the messages, which frames make up an
 * animation, and a round trip of real game data. Tests that write files do so in a temporary
 * folder of their own, so they do not depend on each other.
 */
#include "core/images/ImageExport.h"

#include "common/TestSupport.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/gif/GifReader.h"
#include "core/images/BitmapCodec.h"
#include "core/images/ImageImport.h"
#include "core/images/ImageKit.h"
#include "core/images/PigFile.h"
#include "core/images/GamePaletteData.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <random>

namespace zev {
namespace {

// The palette the pictures of these tests are on.
const GamePaletteData Pal{FallbackPalette()};

// The same seed gives the same pixels on any platform, because the output of mt19937 is fixed by
// the C++ standard while that of the library's distributions is not. Different seeds let a test
// tell frames apart. Both sides must be at least 1, since the first pixel is written without a
// check.
std::unique_ptr<Texture> Bitmap(const std::string& name, int frame, unsigned w, unsigned h, unsigned seed)
{
    auto t = std::make_unique<Texture>();
    t->SetName(name);
    t->frame = static_cast<std::uint8_t>(frame);
    t->SetSize(w, h);
    Bytes raw(std::size_t{w} * h);
    std::mt19937 rng(seed);
    for (auto& b : raw)
        b = static_cast<std::uint8_t>(rng() % 256);
    // Puts colour 255 into each picture, so the handling of the transparent colour is exercised
    // whatever the random bytes are.
    raw[0] = 255;
    t->Data = std::move(raw);
    return t;
}

// The 8-bit rows of a BMP we wrote, top row first.
Bytes BmpPixels(const Bytes& bmp, unsigned w, unsigned h)
{
    // Reads the low two bytes of the little-endian pixel offset. That is enough for an 8-bit BMP
    // with a plain header, where 14 + 40 + 256 * 4 = 1078.
    const std::size_t offset = std::size_t{bmp.at(10)} | (std::size_t{bmp.at(11)} << 8);
    // BMP rows are padded to a multiple of four bytes: a width of 6 takes 8 bytes, a width of 700
    // takes 700. The padding is left out of the result.
    const std::size_t row = (w + 3) / 4 * 4;
    Bytes out;
    // The file stores the bottom row first, so the rows are taken from the last to the first.
    // Testing before the decrement lets y reach 0 without the unsigned value wrapping inside the
    // loop.
    for (unsigned y = h; y-- > 0;)
        out.insert(out.end(), bmp.begin() + static_cast<std::ptrdiff_t>(offset + y * row),
                   bmp.begin() + static_cast<std::ptrdiff_t>(offset + y * row + w));
    return out;
}

// Reads back any picture we export as 8-bit indices.
Bytes ReadBackIndices(const std::string& path, ExportFormat format, unsigned w, unsigned h)
{
    const Bytes file = test::ReadBytes(path);
    switch (format) {
    case ExportFormat::Bmp: return BmpPixels(file, w, h);
    case ExportFormat::Gif: return DecodeGif(file).Picture.Pixels;
    default: {
        // The game palette in its order or (a PNG where colour 255 shows) with colour 255 first,
        // as far as the picture needs it.
        KitPicture p = ReadGraphicFile(path);
        // Stays false when the picture has no alpha. Otherwise a pixel of index 0 with alpha 0
        // shows that the file's first colour is the see-through one, which helps to recognise the
        // palette order.
        bool firstSeeThrough = false;
        for (std::size_t i = 0; i < p.Alpha.size(); ++i)
            firstSeeThrough = firstSeeThrough || (p.Pixels[i] == 0 && p.Alpha[i] == 0);
        // The pixels mean something just in relation to the file's palette, so its order has to be
        // known before they can be compared with game indices.
        const GamePaletteOrder order =
            GamePaletteOrderOf(p.Palette, static_cast<std::size_t>(p.PaletteSize), Pal, firstSeeThrough);
        EXPECT_NE(order, GamePaletteOrder::None) << path;
        if (order == GamePaletteOrder::SeeThroughFirst)
            for (auto& v : p.Pixels)
                v = static_cast<std::uint8_t>(v + 255);
        // With colour 255 moved to the front, the other colours sit one place higher. Adding 255
        // in a byte subtracts 1 modulo 256: 0 becomes 255, 1 becomes 0 and 255 becomes 254.
        return p.Pixels;
    }
    }
}

ExportOptions Options(ExportFormat f, bool animations = true, bool separate = false)
{
    // Animation, separate frames and transparency are switched on for GIF alone; for the other
    // formats both boolean arguments have no effect.
    ExportOptions o;
    o.Format = f;
    o.Animations = f == ExportFormat::Gif && animations;
    o.Separate = f == ExportFormat::Gif && separate;
    o.Transparent = f == ExportFormat::Gif;
    return o;
}

// Holds no state. Each test builds its own list of textures, and its own folder where it needs
// one.
class ExportTest : public ::testing::Test {
protected:
};

TEST_F(ExportTest, NamesAndNumbers)
{
    // Names of up to five characters stay as they are. Longer ones keep the first four and the
    // last, so effect3 becomes effe3 and the digit that tells similar names apart survives.
    EXPECT_EQ(ShortenName("door1"), "door1");
    EXPECT_EQ(ShortenName("effect3"), "effe3");
    EXPECT_EQ(ShortenName("abcdef"), "abcdf");
    EXPECT_EQ(ShortenName(""), "");
    // Animation frames are numbered from 64 in the texture but from 1 in the text: 66 - 63 = 3.
    // The text has at least two digits and grows to three when needed, as 163 - 63 = 100 shows.
    EXPECT_EQ(FrameNumberText(64), "01");
    EXPECT_EQ(FrameNumberText(66), "03");
    EXPECT_EQ(FrameNumberText(163), "100");

    const auto door = Bitmap("door01", 0, 64, 64, 1);
    const auto effect = Bitmap("effect3", 66, 8, 8, 1);
    const auto abc = Bitmap("abc", 64, 8, 8, 1);
    const auto anim = Bitmap("effect3", 64, 8, 8, 1);
    struct Case {
        const Texture* T;
        ImageRow Row;
        ExportOptions O;
        std::string Name;
    };
    // A still and a whole animation in one GIF use the full name. A single frame, or an animation
    // that has to be split into files, uses the shortened name with the frame number, starting
    // with the first frame.
    const Case cases[] = {
        {door.get(), ImageRow::Bitmap, Options(ExportFormat::Gif), "door01.gif"},
        {door.get(), ImageRow::Bitmap, Options(ExportFormat::Png), "door01.png"},
        {effect.get(), ImageRow::Frame, Options(ExportFormat::Gif), "effe3_03.gif"},
        {abc.get(), ImageRow::Frame, Options(ExportFormat::Gif), "abc_01.gif"},
        {anim.get(), ImageRow::Animation, Options(ExportFormat::Gif), "effect3.gif"},
        {anim.get(), ImageRow::Animation, Options(ExportFormat::Gif, false, true), "effe3_01.gif"},
        {anim.get(), ImageRow::Animation, Options(ExportFormat::Bmp), "effe3_01.bmp"},
        {anim.get(), ImageRow::Animation, Options(ExportFormat::Tga), "effe3_01.tga"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuggestFileName(*c.T, c.Row, c.O), c.Name);

    // Names from a game file never lead out of the chosen folder.
    for (const char* bad : {"a/b", "x\\y"}) {
        // Both kinds of slash must be refused on any platform, as the name is put into a path.
        const auto t = Bitmap(bad, 0, 1, 1, 1);
        EXPECT_THROW(SuggestFileName(*t, ImageRow::Bitmap, Options(ExportFormat::Bmp), "groupa.pig"), FormatError) << bad;
    }
}

TEST_F(ExportTest, DelayAndMessages)
{
    // Text that is not a plain number gives 0, even when it begins with digits as 12x does.
    // Negative numbers also give 0, and larger ones are cut to 32760.
    const std::pair<const char*, const char*> delays[] = {
        {"abc", "0"}, {"", "0"}, {"0", "0"}, {"-5", "0"}, {"10", "10"}, {"32760", "32760"}, {"32761", "32760"},
        {"99999", "32760"}, {"12x", "0"},
    };
    for (auto [in, out] : delays)
        EXPECT_EQ(NormaliseDelay(in), out) << in;
    // The steps stay within the same 0 to 32760. Text out of range is brought back into it, so
    // 40000 stepped up gives 32760 and not 40001.
    EXPECT_EQ(SpinDelay("10", DelayStep::Up), "11");
    EXPECT_EQ(SpinDelay("32760", DelayStep::Up), "32760");
    EXPECT_EQ(SpinDelay("40000", DelayStep::Up), "32760");
    EXPECT_EQ(SpinDelay("0", DelayStep::Down), "0");
    EXPECT_EQ(SpinDelay("x", DelayStep::Down), "0");
    EXPECT_EQ(SpinDelay("5", DelayStep::Down), "4");
    EXPECT_EQ(ImagesSavedMessage(3), "3 images saved to disk.");
    EXPECT_EQ(ImagesSavedMessage(1), "1 image saved to disk.");
    EXPECT_EQ(ImagesSavedMessage(0), "0 images saved to disk.");
    EXPECT_EQ(FramesSavedMessage(5, "effe3"), "5 frames saved to disk (effe3_01 to effe3_05).");
    EXPECT_EQ(ConfirmFramesMessage(), "Please confirm saving all animation frames\rof this image.");
    // The format is found with or without the dot and in either case; an unknown extension gives
    // an empty result.
    EXPECT_EQ(ExportFormatFromText(".PNG"), ExportFormat::Png);
    EXPECT_EQ(ExportFormatFromText("tga"), ExportFormat::Tga);
    EXPECT_FALSE(ExportFormatFromText("jpg"));
    EXPECT_EQ(ExportFormatName(ExportFormat::Pcx), "PCX");
}

TEST_F(ExportTest, EverySinglePictureReadsBackWithItsIndices)
{
    test::TempDir dir;
    TextureList list;
    list.push_back(Bitmap("door01", 0, 64, 64, 3));
    list.push_back(Bitmap("wide", 0, 700, 3, 4)); // wider than GIF's old row limit, > 320 x 200 rule
    for (const auto& t : list) {
        for (ExportFormat f : {ExportFormat::Bmp, ExportFormat::Gif, ExportFormat::Pcx, ExportFormat::Tga,
                               ExportFormat::Png}) {
            const std::string path = dir.File(t->Name + ExportExtension(f));
            // The default BitmapSource has no file behind it; the pixels come from the texture's
            // own Data. One picture saved under the chosen name needs no report, so the message
            // stays empty even with Told.
            const SaveResult r = SaveTexture(*t, path, ImageRow::Bitmap, Options(f), BitmapSource(), list, Pal, SaveMessage::Told);
            EXPECT_EQ(r.Files, std::vector<std::string>{path});
            EXPECT_TRUE(r.Message.empty());
            EXPECT_EQ(ReadBackIndices(path, f, t->Width, t->Height), *t->Data) << path;
        }
    }
}

TEST_F(ExportTest, AnimationsAsOneLoopingGifOrAsFrames)
{
    test::TempDir dir;
    TextureList list;
    list.push_back(Bitmap("other", 0, 4, 4, 9));
    // Frames 64 to 68 land at list positions 1 to 5, after an unrelated still, so frame n of the
    // animation is list[n].
    for (int f = 0; f < 5; ++f)
        list.push_back(Bitmap("effect3", 64 + f, 6, 5, static_cast<unsigned>(f + 20)));
    const Texture& first = *list[1];

    // One looping GIF with the delay; nothing to report.
    ExportOptions gif = Options(ExportFormat::Gif);
    gif.Delay = 25;
    const std::string animPath = dir.File("effect3.gif");
    SaveResult r = SaveTexture(first, animPath, ImageRow::Animation, gif, BitmapSource(), list, Pal, SaveMessage::Told);
    EXPECT_EQ(r.Files, std::vector<std::string>{animPath});
    EXPECT_EQ(r.Frames, 5);
    EXPECT_TRUE(r.Message.empty());
    // Magick++ has to be initialised before its first use. Reading the GIF with a separate library
    // checks the delay and the loop count independently of our own reader.
    Magick::InitializeMagick(nullptr);
    std::vector<Magick::Image> frames;
    Magick::readImages(&frames, animPath);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[2].animationDelay(), 25u);
    EXPECT_EQ(frames[0].animationIterations(), 32760u);
    // DecodeGif is compared with the first frame here; the later frames are checked through the
    // separate files below.
    EXPECT_EQ(DecodeGif(test::ReadBytes(animPath)).Picture.Pixels, *first.Data);

    // Separate GIFs report the frames; the chosen name's base is shortened.
    ExportOptions separate = Options(ExportFormat::Gif, false, true);
    r = SaveTexture(first, dir.File("sep/effect3.gif").substr(0, 0) + dir.File("effect3x.gif"), ImageRow::Animation, separate,
                    BitmapSource(), list, Pal, SaveMessage::Told);
    // The base comes from the file name chosen, not from the texture: effect3x keeps effe and its
    // last character x.
    EXPECT_EQ(r.Base, "effex");
    EXPECT_EQ(r.Message, "5 frames saved to disk (effex_01 to effex_05).");
    ASSERT_EQ(r.Files.size(), 5u);
    EXPECT_EQ(r.Files[4], dir.File("effex_05.gif"));
    // Files are listed in frame order, so Files[3] is the fourth frame, number 67, which is
    // list[4].
    EXPECT_EQ(DecodeGif(test::ReadBytes(r.Files[3])).Picture.Pixels, *list[4]->Data);

    // BMP frames, no message; a chosen name with "_" sixth keeps its first five characters.
    r = SaveTexture(first, dir.File("robot_07.bmp"), ImageRow::Animation, Options(ExportFormat::Bmp), BitmapSource(), list, Pal, SaveMessage::Told);
    EXPECT_TRUE(r.Message.empty());
    ASSERT_EQ(r.Files.size(), 5u);
    // The 07 in the chosen name is dropped and numbering starts at 01. Plain shortening would have
    // given robo7, so the underscore in sixth place has to be noticed first.
    EXPECT_EQ(r.Files[0], dir.File("robot_01.bmp"));
    EXPECT_EQ(r.Files[4], dir.File("robot_05.bmp"));
    // A width of 6 is not a multiple of four, so this also covers rows with padding.
    EXPECT_EQ(BmpPixels(test::ReadBytes(r.Files[1]), 6, 5), *list[2]->Data);

    // Not interactive: no message even for separate images.
    EXPECT_TRUE(SaveTexture(first, dir.File("q.gif"), ImageRow::Animation, separate, BitmapSource(), list, Pal, SaveMessage::Silent).Message.empty());
}

TEST_F(ExportTest, AnimationFramesFollowTheNameList)
{
    TextureList list;
    list.push_back(Bitmap("Fan", 65, 2, 2, 1));
    list.push_back(Bitmap("fan", 64, 2, 2, 2));
    list.push_back(Bitmap("fan", 66, 2, 2, 3));
    list.push_back(Bitmap("fan", 68, 2, 2, 4)); // after a gap: not part of it
    list.push_back(Bitmap("fan", 66, 2, 2, 5)); // same key again: the later record stays
    list.push_back(Bitmap("door", 0, 2, 2, 6));
    // Frames are ordered by number, not by place in the list, and names match regardless of case.
    // This gives 64 from list[1], 65 from list[0] and 66 from list[4], which replaced list[2]. 67
    // is absent, so 68 is not reached.
    const auto frames = AnimationFrames(list, *list[1]);
    ASSERT_EQ(frames.size(), 3u);
    // The pointers themselves are compared: the result refers to the textures in the list, which
    // must outlive it.
    EXPECT_EQ(frames[0], list[1].get());
    EXPECT_EQ(frames[1], list[0].get());
    EXPECT_EQ(frames[2], list[4].get());
    EXPECT_TRUE(AnimationFrames(list, *list[5]).empty()); // a still starts no animation
}

TEST_F(ExportTest, FrameOfAnotherSizeKeepsTheAnimationWhole)
{
    test::TempDir dir;
    TextureList list;
    list.push_back(Bitmap("fan", 64, 4, 4, 1));
    list.push_back(Bitmap("fan", 65, 6, 2, 2));
    const std::string path = dir.File("fan.gif");
    SaveTexture(*list[0], path, ImageRow::Animation, Options(ExportFormat::Gif), BitmapSource(), list, Pal, SaveMessage::Silent);
    Magick::InitializeMagick(nullptr);
    std::vector<Magick::Image> frames;
    Magick::readImages(&frames, path);
    ASSERT_EQ(frames.size(), 2u);
    // The second frame is 6 wide but comes back 4 wide: the first frame sets the size for the
    // whole animation. A frame of another size is neither dropped nor allowed to end the animation
    // early.
    EXPECT_EQ(frames[1].columns(), 4u);
}

// Every bitmap of the demo, exported in each format, reads back to the same pixels.
TEST_F(ExportTest, RealDataEveryDemoBitmapRoundTrips)
{
    ZEV_REQUIRE_REALDATA();
    const std::string pigPath = test::RealDataFile("D2DEMO.PIG");
    const PigContents pig = ReadPigFile(pigPath);
    const BitmapSource source(pigPath, pig.DataStart);
    // Guards against passing for nothing: with an empty list the loop below would check no bitmap
    // at all.
    ASSERT_GT(pig.Bitmaps.size(), 100u);
    test::TempDir dir;
    RecordingMessages rec; // damaged demo bitmaps report through the codec; not our concern here
    // The guard works with rec, so it is declared after it and destroyed before it.
    ScopedMessages guard(rec);
    std::size_t checked = 0;
    for (const auto& t : pig.Bitmaps) {
        // The decoded pixels are the reference for all five formats, so a damaged bitmap is still
        // a fair test: what was decoded must come back unchanged.
        const Bytes raw = DecodeToRaw(source, *t, Pal);
        for (ExportFormat f : {ExportFormat::Bmp, ExportFormat::Gif, ExportFormat::Pcx, ExportFormat::Tga,
                               ExportFormat::Png}) {
            // The name depends on the format alone, so each bitmap overwrites the files of the one
            // before and the folder stays at five files. Each file must therefore be read back
            // before the next bitmap is saved.
            const std::string path = dir.File("b" + ExportExtension(f));
            // Saved as a still even if the bitmap belongs to an animation, so exactly one file is
            // written for each format.
            SaveTexture(*t, path, ImageRow::Bitmap, Options(f), source, pig.Bitmaps, Pal, SaveMessage::Silent);
            ASSERT_EQ(ReadBackIndices(path, f, t->Width, t->Height), raw) << t->Name << " " << ExportExtension(f);
        }
        ++checked;
    }
    EXPECT_EQ(checked, pig.Bitmaps.size());
}

} // namespace
} // namespace zev

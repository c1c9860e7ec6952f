/*
 * Checks the step that turns RGB pictures into indices of the 256-colour game palette, and the
 * import that relies on it. Small made-up pictures go through MatchAll, which runs a ColourMatcher
 * and hands back one index per pixel for the tests to compare with indices worked out by hand or
 * by a slower search. Several tests repeat this for the six pairs in AllOptions, so a new match or
 * dither rule has to be added there to be covered. The remaining tests look at the helpers: rule
 * names, linear light and colour error. The tests share constants alone and can run in any order.
 */
#include "core/images/ColourMatcher.h"

#include "core/images/BmpFile.h"
#include "core/images/ColourError.h"
#include "core/images/ColourMatch.h"
#include "core/images/ImageFixtures.h"
#include "core/images/ImageImport.h"
#include "core/images/PerceptualMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zev {
namespace {

const GamePaletteData Fallback{FallbackPalette()};

// Colours 0 … 253 a coarse grey ramp that stops short of white; 254 a violet between red and blue
// and 255 white: the special colours are the nearest for white and for a red-to-blue gradient.
GamePaletteData Tempting()
{
    Rgb6Table p{};
    for (std::size_t j = 0; j < SeeThroughColour; ++j) {
        // Just eight greys, repeated: index 9 gets 9 % 8 * 7 = 7, the same as index 1. The
        // brightest is 49 of 63, which leaves white closer to 255 than to any ordinary colour.
        const auto v = static_cast<std::uint8_t>(j % 8 * 7);
        p[3 * j] = p[3 * j + 1] = p[3 * j + 2] = v;
    }
    p[3 * 254] = 32;
    p[3 * 254 + 2] = 32;
    p[3 * 255] = p[3 * 255 + 1] = p[3 * 255 + 2] = 63;
    return GamePaletteData(p);
}

// Rgb holds three bytes per pixel, row by row without padding. Alpha is either empty, meaning
// there are no holes, or holds one byte per pixel.
struct Picture {
    unsigned Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb, Alpha;
};

std::vector<std::uint8_t> MatchAll(const ColourMatcher& m, const Picture& p)
{
    // The last argument of MatchPixels is the row stride of the output; passing the width packs
    // the rows, so out[y * Width + x] belongs to pixel (x, y).
    std::vector<std::uint8_t> out(std::size_t{p.Width} * p.Height, 7);
    m.MatchPixels(p.Rgb, p.Alpha, p.Width, p.Height, out, p.Width);
    return out;
}

// Each row runs from black to white. At 256 wide, column x has grey x; at 16 wide the steps are
// 17, giving 0, 17, 34 up to 255. The width must be at least 2, because the formula divides by
// width - 1.
Picture GreyRamp(unsigned width = 256, unsigned height = 16)
{
    Picture p{width, height, {}, {}};
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                p.Rgb.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
    return p;
}

Picture RedToBlue()
{
    // With 64 columns x * 4 stops at 252, so the bytes do not wrap. Column 32 is (127, 0, 128),
    // almost exactly the violet that Tempting puts at 254.
    Picture p{64, 4, {}, {}};
    for (unsigned y = 0; y < p.Height; ++y)
        for (unsigned x = 0; x < p.Width; ++x) {
            p.Rgb.push_back(static_cast<std::uint8_t>(255 - x * 4));
            p.Rgb.push_back(0);
            p.Rgb.push_back(static_cast<std::uint8_t>(x * 4));
        }
    return p;
}

const MatchOptions AllOptions[] = {
    {MatchRule::Nearest, DitherRule::None},          {MatchRule::Nearest, DitherRule::FloydSteinberg},
    {MatchRule::Nearest, DitherRule::Ordered},       {MatchRule::Perceptual, DitherRule::None},
    {MatchRule::Perceptual, DitherRule::FloydSteinberg}, {MatchRule::Perceptual, DitherRule::Ordered},
};

// Used as the trace text, so that a failure inside a loop over AllOptions tells which pair of
// rules was running.
std::string Describe(const MatchOptions& o) { return std::string(TextOf(o.Match)) + "/" + std::string(TextOf(o.Dither)); }

// Tempting makes 254 and 255 the best matches by colour, so a matcher that searched the whole
// palette would fail here. Index 255 may come from alpha 0 and from nothing else, and 254 may not
// come out at all.
TEST(ColourMatcherTest, SpecialColoursComeFromAlphaOnly)
{
    const GamePaletteData tempting = Tempting();
    // The old rule's findings: white was transparent, the violet see-through.
    EXPECT_NE(NearestGameColour(tempting, 255, 255, 255, 0), TransparentColour);
    EXPECT_NE(NearestGameColour(tempting, 128, 0, 128, 0), SeeThroughColour);
    Picture white{8, 8, std::vector<std::uint8_t>(8 * 8 * 3, 255), {}};
    Picture holes = GreyRamp(16, 4);
    holes.Alpha.assign(16 * 4, 255);
    // Pixels 0, 3, 6 and so on become holes, so holes and visible pixels alternate within the rows
    // that dithering works along.
    for (std::size_t i = 0; i < holes.Alpha.size(); i += 3)
        holes.Alpha[i] = 0;
    // Pixel 1 marks the boundary: alpha 1 still counts as visible and must get an ordinary colour.
    holes.Alpha[1] = 1; // faint but there
    for (const MatchOptions& o : AllOptions) {
        SCOPED_TRACE(Describe(o));
        const ColourMatcher m(tempting, o);
        for (const Picture* p : {&white, &holes}) {
            const auto out = MatchAll(m, *p);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const bool hole = !p->Alpha.empty() && p->Alpha[i] == 0;
                // Comparing two booleans checks both directions at once: a hole must give 255, and
                // a visible pixel must not.
                EXPECT_EQ(out[i] == TransparentColour, hole) << i;
                EXPECT_NE(out[i], SeeThroughColour) << i;
            }
        }
        const auto gradient = MatchAll(m, RedToBlue());
        EXPECT_EQ(std::count(gradient.begin(), gradient.end(), SeeThroughColour), 0);
        EXPECT_EQ(std::count(gradient.begin(), gradient.end(), TransparentColour), 0);
    }
}

TEST(ColourMatcherTest, PaletteColoursGiveTheirOwnIndices)
{
    // Every matchable colour of the palette, and one colour the palette holds twice.
    Rgb6Table six = FallbackPalette();
    // Index 200 becomes a copy of index 10, to pin down which of two equal colours wins. The test
    // also needs the other colours below 254 to differ from each other, or their own index would
    // not be the expected answer.
    six[3 * 200] = six[3 * 10];
    six[3 * 200 + 1] = six[3 * 10 + 1];
    six[3 * 200 + 2] = six[3 * 10 + 2];
    const GamePaletteData game(six);
    // One column per matchable colour, so pixel i shows palette entry i % 254. Three rows let any
    // error wrongly carried down by a dither show up as a changed index.
    Picture p{SeeThroughColour, 3, {}, {}};
    for (unsigned y = 0; y < p.Height; ++y)
        for (std::size_t j = 0; j < SeeThroughColour; ++j)
            for (std::size_t c = 0; c < 3; ++c)
                p.Rgb.push_back(game.RgbTable()[3 * j + c]);
    for (const MatchOptions& o : AllOptions) {
        SCOPED_TRACE(Describe(o));
        const auto out = MatchAll(ColourMatcher(game, o), p);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::size_t j = i % SeeThroughColour;
            // The lower of two equal indices wins, so column 200 must give 10. This holds for the
            // dithered rules too: a colour the palette has exactly must not be disturbed.
            EXPECT_EQ(out[i], j == 200 ? 10 : j) << i;
        }
    }
}

TEST(ColourMatcherTest, DitheringBeatsTheNearestColourOnAGreyRamp)
{
    const Picture ramp = GreyRamp();
    // Matches the ramp with one pair of rules and returns its mean error. The two counts make sure
    // that a low error was not reached by using the special colours.
    const auto errorOf = [&](const MatchOptions& o) {
        const auto out = MatchAll(ColourMatcher(Fallback, o), ramp);
        EXPECT_EQ(std::count(out.begin(), out.end(), SeeThroughColour), 0);
        EXPECT_EQ(std::count(out.begin(), out.end(), TransparentColour), 0);
        return MeanColourError(ramp.Rgb, {}, ramp.Width, ramp.Height, out, ramp.Width, Fallback).Seen;
    };
    for (MatchRule rule : {MatchRule::Nearest, MatchRule::Perceptual}) {
        SCOPED_TRACE(TextOf(rule));
        // The undithered error of the same match rule is the yardstick, so each rule is compared
        // with itself and not with the other one.
        const double plain = errorOf({rule, DitherRule::None});
        EXPECT_LT(errorOf({rule, DitherRule::FloydSteinberg}), plain);
        EXPECT_LT(errorOf({rule, DitherRule::Ordered}), plain);
    }
}

TEST(ColourMatcherTest, NearestWithoutDitherIsThePlainRule)
{
    // The byte sequence steps by 37 modulo 256, so the first pixel is (0, 37, 74) and the second
    // (111, 148, 185). As 37 and 256 share no factor, each byte value turns up.
    Picture p{97, 13, {}, {}};
    for (std::size_t i = 0; i < std::size_t{p.Width} * p.Height * 3; ++i)
        p.Rgb.push_back(static_cast<std::uint8_t>(i * 37 % 256));
    // No options are given here, so this also pins the defaults of ColourMatcher to the nearest
    // colour without dithering.
    const auto out = MatchAll(ColourMatcher(Fallback), p);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], NearestGameColour(Fallback, p.Rgb[3 * i], p.Rgb[3 * i + 1], p.Rgb[3 * i + 2], 0)) << i;
}

// The rule written out as plainly as it reads, against the matcher's faster search.
std::uint8_t PlainNearest(const GamePaletteData& game, int red, int green, int blue, std::uint8_t defaultIndex)
{
    // Distances are taken on halved channels, rounded up: 0 stays 0, 1 and 2 both become 1, and
    // 255 becomes 128. Colours that differ by one can therefore tie.
    const auto halve = [](int v) { return (v + 1) / 2; };
    // This is also a limit: a colour at squared distance 32768 or more is not accepted. White
    // against black gives 3 * 128 * 128 = 49152, so a palette of nothing but black returns
    // defaultIndex for white.
    int best = 32768;
    std::uint8_t result = defaultIndex;
    for (std::size_t j = 0; j < SeeThroughColour; ++j) {
        const int dr = halve(red) - halve(game.RgbTable()[3 * j]), dg = halve(green) - halve(game.RgbTable()[3 * j + 1]),
                  db = halve(blue) - halve(game.RgbTable()[3 * j + 2]);
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the first of several equally near colours; a faster search
        // has to settle ties the same way.
        if (d < best) {
            best = d;
            result = static_cast<std::uint8_t>(j);
        }
    }
    return result;
}

TEST(ColourMatcherTest, FastSearchFindsWhatTheWholeScanFinds)
{
    Rgb6Table scattered{}, sparse{};
    // A fixed seed gives the same scattered palette on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps around by definition.
    std::uint32_t seed = 12345;
    for (auto& v : scattered) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 21, since the low bits of such a generator repeat quickly, and keeps
        // the value within the 0 to 63 of a palette channel.
        v = static_cast<std::uint8_t>(seed >> 16 & 63);
    }
    sparse[3 * 40] = 63; // everything else black: far colours keep the default
    sparse[3 * 41 + 1] = 20;
    const GamePaletteData palettes[] = {Fallback, Tempting(), GamePaletteData(scattered), GamePaletteData(sparse)};
    for (std::size_t k = 0; k < std::size(palettes); ++k) {
        SCOPED_TRACE(k);
        // The odd steps reach even and odd channel values, which matters because of the halving.
        // They give 24 * 37 * 51 = 45288 colours per palette.
        for (int r = 0; r < 256; r += 11)
            for (int g = 1; g < 256; g += 7)
                for (int b = 2; b < 256; b += 5)
                    ASSERT_EQ(NearestGameColour(palettes[k], static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                static_cast<std::uint8_t>(b), 77),
                              PlainNearest(palettes[k], r, g, b, 77))
                        << r << "," << g << "," << b;
    }
}

TEST(ColourMatcherTest, RuleNamesReadBack)
{
    for (const MatchOptions& o : AllOptions) {
        EXPECT_EQ(MatchRuleFromText(TextOf(o.Match)), o.Match);
        EXPECT_EQ(DitherRuleFromText(TextOf(o.Dither)), o.Dither);
    }
    // A spelling written out here catches a change that the loop above would miss, namely one made
    // to the writing and the reading of names together.
    EXPECT_EQ(DitherRuleFromText("Floyd-Steinberg"), DitherRule::FloydSteinberg);
    EXPECT_FALSE(MatchRuleFromText("closest"));
    EXPECT_FALSE(DitherRuleFromText(""));
}

TEST(ColourMatcherTest, LinearLightRoundsToTheNearestByte)
{
    for (unsigned v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        ASSERT_EQ(ByteOfLinear(LinearOfByte(b)), b);
        // The switch from one byte to the next lies in the middle of their linear values, not of
        // the bytes. The factors 0.9999 and 1.0001 step off the exact tie, where float rounding
        // could decide either way. 255 is left out because it has no next byte.
        if (v < 255) { // just either side of the middle between two bytes
            const float mid = (LinearOfByte(b) + LinearOfByte(static_cast<std::uint8_t>(v + 1))) / 2;
            ASSERT_EQ(ByteOfLinear(mid * 0.9999f), b);
            ASSERT_EQ(ByteOfLinear(mid * 1.0001f), v + 1);
        }
    }
    // Values outside the range are clamped to its ends instead of wrapping around.
    EXPECT_EQ(ByteOfLinear(-0.5f), 0);
    EXPECT_EQ(ByteOfLinear(2.0f), 255);
}

TEST(ColourMatcherTest, ColourErrorIsZeroOnlyForTheSameColours)
{
    // a and b are separate arrays with equal content, while c differs by 2 in red alone, a
    // difference that must count but stay small.
    const std::uint8_t a[3] = {10, 200, 30}, b[3] = {10, 200, 30}, c[3] = {12, 200, 30};
    EXPECT_DOUBLE_EQ(Ciede2000(a, b), 0.0);
    EXPECT_GT(Ciede2000(a, c), 0.0);
    EXPECT_LT(Ciede2000(a, c), 2.0);
    // A published pair (Sharma, Wu and Dalal's table, pair 1 in sRGB terms is not given; this one is
    // black against white, about 100).
    const std::uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    // Both colours are neutral, so just lightness counts: the difference is 100, and at a mean
    // lightness of 50 its weight is 1. The tolerance leaves room for rounding in the conversion
    // from sRGB.
    EXPECT_NEAR(Ciede2000(black, white), 100.0, 0.5);
}

// Import: a paletted picture on the game palette keeps every index, 254 and 255 and colours the
// palette holds twice among them; any other palette goes through the matcher.
TEST(ColourMatcherTest, ImportKeepsIndicesOfPicturesOnTheGamePalette)
{
    const GamePaletteData tempting = Tempting();
    ImportPicture p;
    p.Picture.Width = 4;
    p.Picture.Height = 1;
    p.Picture.Pixels = {254, 255, 9, 1}; // 9 has the colour of 1
    p.Picture.Palette = tempting.RgbTable();
    p.Picture.PaletteSize = 256;
    ImportSettings s;
    // The target size equals the picture size, so no scaling can mix pixels and change the
    // indices.
    s.Width = 4;
    s.Height = 1;
    for (const MatchOptions& o : AllOptions) {
        SCOPED_TRACE(Describe(o));
        const Dib d = MakeImportDib(p, s, ColourMatcher(tempting, o));
        // Index 9 is the telling one: a search by colour would turn it into 1, the first index
        // with that grey. Getting 9 back shows that the indices were copied.
        EXPECT_EQ(std::vector<std::uint8_t>(d.TopRow(0).begin(), d.TopRow(0).begin() + 4),
                  (std::vector<std::uint8_t>{254, 255, 9, 1}));
    }
    // One colour changed: the table is foreign, and 254's violet and 255's white find others.
    p.Picture.Palette[3] = 1;
    const Dib d = MakeImportDib(p, s, tempting);
    EXPECT_NE(d.TopRow(0)[0], SeeThroughColour);
    EXPECT_NE(d.TopRow(0)[1], TransparentColour);

    // The same through a classic 8-bit BMP.
    test::BmpSpec bmp;
    bmp.Width = 4;
    bmp.Height = 1;
    // A BMP colour table stores blue, green, red and a zero byte for each entry, hence the
    // reversed channels.
    for (std::size_t k = 0; k < 256; ++k)
        bmp.Table.insert(bmp.Table.end(), {tempting.RgbTable()[3 * k + 2], tempting.RgbTable()[3 * k + 1],
                                           tempting.RgbTable()[3 * k], 0});
    bmp.Rows = {254, 255, 9, 1};
    const auto read = ReadImportBmp(test::MakeBmp(bmp), "own.bmp", tempting);
    // The result may hold something other than a Dib, and std::get would then throw, so the test
    // stops here first.
    ASSERT_TRUE(std::holds_alternative<Dib>(read));
    const Dib& own = std::get<Dib>(read);
    EXPECT_EQ(std::vector<std::uint8_t>(own.TopRow(0).begin(), own.TopRow(0).begin() + 4),
              (std::vector<std::uint8_t>{254, 255, 9, 1}));
}

} // namespace
} // namespace zev

/*
 * Reads a picture file into a KitPicture and turns it into an 8-bit bitmap on the game palette
 * that can replace a record. The path is AcceptImportFile, LoadImportPicture, MakeImportDib and
 * then ApplyImport, with ImportSettings choosing the size and the part of the picture used.
 * ForEachSampled alone decides which source pixel lands on which target pixel, so MakeImportDib
 * and SampleImportPicture agree on geometry and on what is left out. GamePaletteOrderOf lets a
 * picture already in game colours keep its indices instead of being matched again.
 */
#include "core/images/ImageImport.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/gif/GifReader.h"
#include "core/images/BmpFile.h"
#include "core/images/ColourMatch.h"
#include "core/images/ImageKit.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace zev {

namespace {

// The dot is part of the four characters, so only three-letter extensions can match: "a.jpeg"
// gives "JPEG".
std::string ExtOfLastFour(std::string_view path) { return UpperCase(RightStr(path, 4)); }

// Calls use(x, y, i) for every target pixel that a visible source pixel i lands on: nearest pixel
// by the pixel centre; pixels outside the picture and fully transparent ones are left out.
template <typename Use>
void ForEachSampled(const KitPicture& p, const ImportSettings& s, Use use)
{
    const auto width = static_cast<unsigned>(s.Width);
    const auto height = static_cast<unsigned>(s.Height);
    const ImportRect src = ImportSourceRect(s, p.Width, p.Height);
    const std::int64_t srcW = src.Width();
    const std::int64_t srcH = src.Height();
    std::vector<std::int64_t> columns(width);
    // This is (x + 0.5) * srcW / width in whole numbers, in 64 bits so the product has room. Four
    // source columns on two targets pick 1 and 3; two on four pick 0, 0, 1, 1. Without stretching
    // both widths are equal and it comes to Left + x.
    for (unsigned x = 0; x < width; ++x)
        columns[x] = src.Left + (2 * std::int64_t{x} + 1) * srcW / (2 * std::int64_t{width});
    const bool hasAlpha = !p.Alpha.empty();
    for (unsigned y = 0; y < height; ++y) {
        const std::int64_t sy = src.Top + (2 * std::int64_t{y} + 1) * srcH / (2 * std::int64_t{height});
        // Offsets can put the source rectangle partly or wholly outside the picture; such rows are
        // skipped here and such columns below.
        if (sy < 0 || sy >= p.Height)
            continue;
        for (unsigned x = 0; x < width; ++x) {
            const std::int64_t sx = columns[x];
            if (sx < 0 || sx >= p.Width)
                continue;
            // Counts pixels, not bytes, row by row from the top; for a picture of three bytes per
            // pixel the caller multiplies by 3.
            const auto i = static_cast<std::size_t>(sy) * static_cast<std::size_t>(p.Width) + static_cast<std::size_t>(sx);
            // Only alpha 0 counts as transparent; a half-transparent pixel is used with its full
            // colour.
            if (hasAlpha && p.Alpha[i] == 0)
                continue;
            use(x, y, i);
        }
    }
}

// Tells whether entry 0 is used as the transparent colour, which is what PngPicture writes. A
// picture without alpha gives false, as the loop then never runs.
bool FirstEntrySeeThrough(const KitPicture& p)
{
    for (std::size_t i = 0; i < p.Alpha.size() && i < p.Pixels.size(); ++i)
        if (p.Pixels[i] == 0 && p.Alpha[i] == 0)
            return true;
    return false;
}

} // namespace

bool GifCheck(const std::string& path) { return IsGifFile(path); }

bool AcceptImportFile(const std::string& path)
{
    const std::string ext = ExtOfLastFour(path);
    bool ok = false;
    if (ext == ".BMP")
        ok = BmpCheck(path);
    else if (ext == ".GIF")
        ok = GifCheck(path);
    else
        ok = ext == ".PCX" || ext == ".TGA" || ext == ".PNG";
    if (!ok)
        ReportMessage(MsgKind::Problem, NotAnImageMessage);
    return ok;
}

ImportPicture LoadImportPictureBytes(std::span<const std::uint8_t> bytes, std::string_view extUpper,
                                     std::string_view name, const GamePaletteData& game, bool ownColours)
{
    ImportPicture result;
    result.Name = std::string(name);
    if (extUpper == ".BMP" && ownColours) {
        result.Picture = ReadBmpPicture(bytes, name);
    } else if (extUpper == ".BMP") {
        auto bmp = ReadImportBmp(bytes, name, game);
        // ReadImportBmp returns one of two kinds. Only the Dib has indices that are game colours
        // already, so only here may OnGamePalette be set; the flag makes MakeImportDib skip the
        // palette comparison.
        if (const Dib* dib = std::get_if<Dib>(&bmp)) {
            result.Picture = PictureFromDib(*dib);
            result.OnGamePalette = true;
        } else {
            result.Picture = std::move(std::get<KitPicture>(bmp));
        }
    } else if (extUpper == ".GIF") {
        result.Picture = DecodeGif(bytes, name).Picture;
    } else {
        result.Picture = ReadGraphicBytes(bytes, extUpper, name);
    }
    // Checked once for all readers, so callers get a picture with pixels or an exception.
    if (result.Picture.Empty())
        ThrowFormat(name, "the picture is empty");
    return result;
}

ImportPicture LoadImportPicture(const std::string& path, const GamePaletteData& game, bool ownColours)
{
    const Bytes bytes = ReadWholeFile(path);
    return LoadImportPictureBytes(bytes, ExtOfLastFour(path), FileNamePart(path), game, ownColours);
}

GamePaletteOrder GamePaletteOrderOf(std::span<const std::uint8_t> rgb, std::size_t entries,
                                    const GamePaletteData& game, bool firstSeeThrough)
{
    // Keeps the comparisons below inside both tables, and an empty palette from matching
    // everything.
    if (entries == 0 || entries > PaletteColours || rgb.size() < 3 * entries)
        return GamePaletteOrder::None;
    const auto& table = game.RgbTable();
    const auto bytes = static_cast<std::ptrdiff_t>(3 * entries);
    const auto last = static_cast<std::ptrdiff_t>(3 * (PaletteColours - 1));
    // Where colour 255 and colour 0 look alike, the see-through pixels tell the orders apart.
    const bool shifted = std::equal(rgb.begin(), rgb.begin() + 3, table.begin() + last) &&
                         std::equal(rgb.begin() + 3, rgb.begin() + bytes, table.begin());
    if (shifted && firstSeeThrough)
        return GamePaletteOrder::SeeThroughFirst;
    // Tested before falling back to the shifted order, so a palette that fits both ways and has no
    // transparent pixels of entry 0 counts as Same. A short palette matches too, as only its own
    // entries are compared.
    if (std::equal(rgb.begin(), rgb.begin() + bytes, table.begin()))
        return GamePaletteOrder::Same;
    return shifted ? GamePaletteOrder::SeeThroughFirst : GamePaletteOrder::None;
}

ImportSettings ImportSettings::For(const Texture& target)
{
    ImportSettings s;
    s.Width = target.Width;
    s.Height = target.Height;
    return s;
}

int ClampImportWidth(int v) { return std::clamp(v, 1, ImportAreaWidth); }
int ClampImportHeight(int v) { return std::clamp(v, 1, ImportAreaHeight); }
int ClampImportXOffset(int v) { return std::clamp(v, -ImportAreaWidth, ImportAreaWidth); }
int ClampImportYOffset(int v) { return std::clamp(v, -ImportAreaHeight, ImportAreaHeight); }

ImportRect ImportSourceRect(const ImportSettings& s, int pictureWidth, int pictureHeight)
{
    if (s.Stretch)
        return {0, 0, pictureWidth, pictureHeight};
    // May reach outside the picture: width 64 at offset -10 covers columns -10 to 53, and
    // ForEachSampled leaves out the first ten.
    return {s.XOffset, s.YOffset, s.XOffset + s.Width, s.YOffset + s.Height};
}

ImportRect ImportDestRect(const ImportSettings& s)
{
    // A 64 x 64 bitmap is placed at 288, 208.
    const int left = (ImportAreaWidth - s.Width) / 2;
    const int top = (ImportAreaHeight - s.Height) / 2;
    return {left, top, left + s.Width, top + s.Height};
}

Dib MakeImportDib(const ImportPicture& picture, const ImportSettings& s, const GamePaletteData& game)
{
    return MakeImportDib(picture, s, ColourMatcher(game));
}

Dib MakeImportDib(const ImportPicture& picture, const ImportSettings& s, const ColourMatcher& matcher)
{
    const GamePaletteData& game = matcher.Palette();
    const KitPicture& p = picture.Picture;
    // Must come before the casts below, which would turn a negative side into a huge unsigned one.
    if (s.Width < 1 || s.Height < 1 || s.Width > static_cast<int>(MaxBitmapSide) ||
        s.Height > static_cast<int>(MaxBitmapSide))
        ThrowFormat(picture.Name, "a bitmap of " + std::to_string(s.Width) + " x " + std::to_string(s.Height) +
                                      " cannot be made (1 to " + std::to_string(MaxBitmapSide) + " a side)");
    const auto width = static_cast<unsigned>(s.Width);
    const auto height = static_cast<unsigned>(s.Height);
    // Pixels that ForEachSampled leaves out keep the value MakeDib8 gave them, so the rule that
    // they become 255 rests on its fill.
    Dib dib = MakeDib8(width, height, game.ColorTable());
    if (p.Empty())
        return dib;

    const bool paletted = p.BitsPerPixel == 8;
    const GamePaletteOrder order =
        !paletted ? GamePaletteOrder::None
        : picture.OnGamePalette
            ? GamePaletteOrder::Same
            : GamePaletteOrderOf(p.Palette, static_cast<std::size_t>(std::max(p.PaletteSize, 0)), game,
                                 FirstEntrySeeThrough(p));
    const bool onGame = order != GamePaletteOrder::None;
    // Adding 255 modulo 256 takes one off, undoing PngPicture's shift: 0 becomes 255, 1 becomes 0,
    // 5 becomes 4.
    const unsigned shift = order == GamePaletteOrder::SeeThroughFirst ? 255 : 0;
    // The plain rule matches a paletted picture entry by entry; far colours become transparent.
    const bool plain = matcher.Options() == MatchOptions{};
    // Worked out once for each possible index, so the pixel loop only looks colours up.
    std::array<std::uint8_t, 256> map{};
    if (paletted) {
        const NearestMatcher& nearest = game.Matcher();
        for (std::size_t k = 0; k < 256; ++k)
            map[k] = onGame ? static_cast<std::uint8_t>((k + shift) & 255)
                            : plain ? nearest.Match(p.Palette[k * 3], p.Palette[k * 3 + 1], p.Palette[k * 3 + 2],
                                                    TransparentColour)
                                    : matcher.Match(p.Palette[k * 3], p.Palette[k * 3 + 1], p.Palette[k * 3 + 2]);
    }
    if (!onGame && !plain) {
        // The other rules see the sampled picture whole, so a dither spreads over it as it will stand.
        const ImportSample sample = SampleImportPicture(picture, s);
        std::vector<std::uint8_t> indices(std::size_t{width} * height);
        matcher.MatchPixels(sample.Rgb, sample.Alpha, width, height, indices, width);
        // `indices` is packed and runs from the top, whereas the DIB is stored bottom up in rows
        // of RowBytes, so it is copied row by row through TopRow.
        for (unsigned y = 0; y < height; ++y)
            std::copy_n(&indices[std::size_t{y} * width], width, dib.TopRow(y).begin());
        return dib;
    }
    const NearestMatcher& nearest = game.Matcher();
    const std::size_t rowBytes = dib.RowBytes();
    ForEachSampled(p, s, [&](unsigned x, unsigned y, std::size_t i) {
        // With height 3 the top row, y = 0, goes to stored row 2. The step is RowBytes rather than
        // width because DIB rows are padded to four bytes.
        std::uint8_t& target = dib.Pixels[(height - 1 - y) * rowBytes + x]; // rows from the bottom
        if (paletted) {
            target = map[p.Pixels[i]];
        } else {
            const std::uint8_t* c = &p.Pixels[i * 3];
            target = nearest.Match(c[0], c[1], c[2], 0);
        }
    });
    return dib;
}

ImportSample SampleImportPicture(const ImportPicture& picture, const ImportSettings& s)
{
    const KitPicture& p = picture.Picture;
    ImportSample out;
    out.Width = static_cast<unsigned>(std::max(s.Width, 0));
    out.Height = static_cast<unsigned>(std::max(s.Height, 0));
    // The zeros are the result for pixels that ForEachSampled leaves out: black with alpha 0.
    out.Rgb.assign(std::size_t{out.Width} * out.Height * 3, 0);
    out.Alpha.assign(std::size_t{out.Width} * out.Height, 0);
    if (p.Empty())
        return out;
    const bool paletted = p.BitsPerPixel == 8;
    ForEachSampled(p, s, [&](unsigned x, unsigned y, std::size_t i) {
        const std::size_t o = std::size_t{y} * out.Width + x;
        // A paletted pixel is looked up in the picture's own palette, not the game's, so a matcher
        // sees the true source colours.
        const std::uint8_t* c = paletted ? &p.Palette[std::size_t{p.Pixels[i]} * 3] : &p.Pixels[i * 3];
        std::copy(c, c + 3, &out.Rgb[3 * o]);
        out.Alpha[o] = 255;
    });
    return out;
}

void ApplyImport(Texture& target, const Dib& importDib)
{
    // Encoding comes before any change to the record, so an exception from it leaves `target` as
    // it was.
    EncodedBitmap encoded = EncodeBitmap(importDib);
    target.Offset = 0;
    target.SetSize(importDib.Width(), importDib.Height());
    target.Data = std::move(encoded.Block);
    // The old type1 is passed in so that its other bits survive; only the encoder's flags are
    // replaced.
    target.type1 = encoded.ApplyFlags(target.type1);
}

} // namespace zev

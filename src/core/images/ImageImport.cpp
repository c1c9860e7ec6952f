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

std::string ExtOfLastFour(std::string_view path) { return UpperCase(RightStr(path, 4)); }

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
    if (extUpper == ".BMP" && ownColours) {
        result.Picture = ReadBmpPicture(bytes, name);
    } else if (extUpper == ".BMP") {
        auto bmp = ReadImportBmp(bytes, name, game);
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
    if (result.Picture.Empty())
        ThrowFormat(name, "the picture is empty");
    return result;
}

ImportPicture LoadImportPicture(const std::string& path, const GamePaletteData& game, bool ownColours)
{
    const Bytes bytes = ReadWholeFile(path);
    return LoadImportPictureBytes(bytes, ExtOfLastFour(path), FileNamePart(path), game, ownColours);
}

bool IsGamePalette(std::span<const std::uint8_t> rgb, std::size_t entries, const GamePaletteData& game)
{
    if (entries == 0 || entries > PaletteColours || rgb.size() < 3 * entries)
        return false;
    return std::equal(rgb.begin(), rgb.begin() + static_cast<std::ptrdiff_t>(3 * entries), game.RgbTable().begin());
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
    return {s.XOffset, s.YOffset, s.XOffset + s.Width, s.YOffset + s.Height};
}

ImportRect ImportDestRect(const ImportSettings& s)
{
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
    if (s.Width < 1 || s.Height < 1 || s.Width > static_cast<int>(MaxBitmapSide) ||
        s.Height > static_cast<int>(MaxBitmapSide))
        ThrowFormat("", "a bitmap of " + std::to_string(s.Width) + " x " + std::to_string(s.Height) +
                            " cannot be made");
    const auto width = static_cast<unsigned>(s.Width);
    const auto height = static_cast<unsigned>(s.Height);
    Dib dib = MakeDib8(width, height, game.ColorTable());
    if (p.Empty())
        return dib;

    const ImportRect src = ImportSourceRect(s, p.Width, p.Height);
    const std::int64_t srcW = src.Width();
    const std::int64_t srcH = src.Height();
    const bool paletted = p.BitsPerPixel == 8;
    const bool onGame =
        paletted && (picture.OnGamePalette ||
                     IsGamePalette(p.Palette, static_cast<std::size_t>(std::max(p.PaletteSize, 0)), game));
    // The plain rule matches a paletted picture entry by entry; far colours become transparent.
    const bool plain = matcher.Options() == MatchOptions{};
    std::array<std::uint8_t, 256> map{};
    if (paletted) {
        const NearestMatcher& nearest = game.Matcher();
        for (std::size_t k = 0; k < 256; ++k)
            map[k] = onGame ? static_cast<std::uint8_t>(k)
                            : plain ? nearest.Match(p.Palette[k * 3], p.Palette[k * 3 + 1], p.Palette[k * 3 + 2],
                                                    TransparentColour)
                                    : matcher.Match(p.Palette[k * 3], p.Palette[k * 3 + 1], p.Palette[k * 3 + 2]);
    }
    const bool direct = onGame || (paletted && plain) || (plain && !paletted);
    // For the other rules the picture is sampled first, so a dither sees the pixels as they will stand.
    std::vector<std::uint8_t> rgb, alpha;
    if (!direct) {
        rgb.assign(std::size_t{width} * height * 3, 0);
        alpha.assign(std::size_t{width} * height, 0);
    }
    // Source columns for every target column, by the pixel centre.
    std::vector<std::int64_t> columns(width);
    for (unsigned x = 0; x < width; ++x)
        columns[x] = src.Left + (2 * std::int64_t{x} + 1) * srcW / (2 * std::int64_t{width});
    const bool hasAlpha = !p.Alpha.empty();
    const NearestMatcher& nearest = game.Matcher();
    for (unsigned y = 0; y < height; ++y) {
        auto row = dib.TopRow(y);
        const std::int64_t sy = src.Top + (2 * std::int64_t{y} + 1) * srcH / (2 * std::int64_t{height});
        if (sy < 0 || sy >= p.Height)
            continue; // already 255
        for (unsigned x = 0; x < width; ++x) {
            const std::int64_t sx = columns[x];
            if (sx < 0 || sx >= p.Width)
                continue;
            const auto i = static_cast<std::size_t>(sy) * static_cast<std::size_t>(p.Width) + static_cast<std::size_t>(sx);
            if (hasAlpha && p.Alpha[i] == 0)
                continue;
            if (direct) {
                if (paletted) {
                    row[x] = map[p.Pixels[i]];
                } else {
                    const std::uint8_t* c = &p.Pixels[i * 3];
                    row[x] = nearest.Match(c[0], c[1], c[2], 0);
                }
                continue;
            }
            const std::size_t o = std::size_t{y} * width + x;
            const std::uint8_t* c = paletted ? &p.Palette[std::size_t{p.Pixels[i]} * 3] : &p.Pixels[i * 3];
            std::copy(c, c + 3, &rgb[3 * o]);
            alpha[o] = 255;
        }
    }
    if (!direct) {
        std::vector<std::uint8_t> indices(std::size_t{width} * height);
        matcher.MatchPixels(rgb, alpha, width, height, indices, width);
        for (unsigned y = 0; y < height; ++y)
            std::copy_n(&indices[std::size_t{y} * width], width, dib.TopRow(y).begin());
    }
    return dib;
}

void ApplyImport(Texture& target, const Dib& importDib)
{
    EncodedBitmap encoded = EncodeBitmap(importDib);
    target.Offset = 0;
    target.SetSize(importDib.Width(), importDib.Height());
    target.Data = std::move(encoded.Block);
    target.type1 = encoded.ApplyFlags(target.type1);
}

} // namespace zev

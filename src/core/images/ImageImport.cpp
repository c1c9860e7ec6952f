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

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitFields = 3;
constexpr std::int64_t MaxBmpSide = 32768;

struct BmpHeaders {
    std::uint32_t FileSize = 0;
    std::uint32_t PixelOffset = 0;
    std::uint32_t HeaderSize = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint16_t BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t ClrUsed = 0;
};

BmpHeaders ReadHeaders(ByteReader& r)
{
    BmpHeaders h;
    r.Require(54, "BMP headers");
    if (r.U16() != 0x4D42)
        r.FailAt("not a BMP file (no \"BM\" at its start)", 0);
    h.FileSize = r.U32();
    r.U32();
    h.PixelOffset = r.U32();
    h.HeaderSize = r.U32();
    h.Width = r.S32();
    h.Height = r.S32();
    r.U16(); // planes
    h.BitCount = r.U16();
    h.Compression = r.U32();
    r.Skip(12); // image size, resolution
    h.ClrUsed = r.U32();
    r.U32();
    return h;
}

bool KnownHeaderSize(std::uint32_t size) { return size == 40 || size == 108 || size == 124; }

bool ReadableLayout(const BmpHeaders& h)
{
    if (h.Compression == BiRgb)
        return h.BitCount == 1 || h.BitCount == 4 || h.BitCount == 8 || h.BitCount == 16 || h.BitCount == 24 ||
               h.BitCount == 32;
    return h.Compression == BiBitFields && (h.BitCount == 16 || h.BitCount == 32);
}

// What the classic reader takes as it is.
bool ClassicBmp(const BmpHeaders& h)
{
    return h.HeaderSize == 40 && h.Compression == BiRgb &&
           (h.BitCount == 1 || h.BitCount == 4 || h.BitCount == 8 || h.BitCount == 24);
}

struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;
    explicit Channel(std::uint32_t mask = 0) : Mask(mask)
    {
        if (mask != 0) {
            Shift = std::countr_zero(mask);
            const std::uint32_t bits = static_cast<std::uint32_t>(std::popcount(mask >> Shift));
            Max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        }
    }
    std::uint8_t Of(std::uint32_t pixel) const
    {
        if (Mask == 0)
            return 0;
        const std::uint64_t v = (pixel & Mask) >> Shift;
        return static_cast<std::uint8_t>((v * 255 + Max / 2) / Max);
    }
};

std::string ExtOfLastFour(std::string_view path) { return UpperCase(RightStr(path, 4)); }

} // namespace

bool BmpCheckBytes(std::span<const std::uint8_t> bytes, const std::string& path)
{
    bool valid = false;
    bool compressed = false;
    if (bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M') {
        ByteReader r(bytes, path);
        const BmpHeaders h = ReadHeaders(r);
        if (h.FileSize <= bytes.size() && KnownHeaderSize(h.HeaderSize)) {
            if (h.Compression != BiRgb && h.Compression != BiBitFields)
                compressed = true;
            else
                valid = ReadableLayout(h);
        }
    }
    if (compressed) {
        ReportMessage(MsgKind::Information, CompressedBmpMessage);
        return false;
    }
    if (!valid)
        ReportMessage(MsgKind::Information, path + " is not a valid BMP bitmap file");
    return valid;
}

bool BmpCheck(const std::string& path)
{
    if (!IsRegularFile(path)) {
        ReportMessage(MsgKind::Information, path + " is not a valid BMP bitmap file");
        return false;
    }
    return BmpCheckBytes(ReadWholeFile(path), path);
}

bool GifCheck(const std::string& path) { return IsGIFFile(path); }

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
        ReportMessage(MsgKind::Warning, NotAnImageMessage);
    return ok;
}

KitPicture ReadBmpPicture(std::span<const std::uint8_t> bytes, std::string_view name)
{
    ByteReader r(bytes, std::string(name));
    const BmpHeaders h = ReadHeaders(r);
    if (!KnownHeaderSize(h.HeaderSize))
        ThrowFormat(name, "information header of " + std::to_string(h.HeaderSize) + " bytes is not supported", 14);
    if (h.Compression != BiRgb && h.Compression != BiBitFields)
        ThrowFormat(name, std::string(CompressedBmpMessage), 30);
    if (!ReadableLayout(h))
        ThrowFormat(name, std::to_string(h.BitCount) + "-bit pixels are not supported", 28);
    const std::int64_t height = std::abs(static_cast<std::int64_t>(h.Height));
    if (h.Width <= 0 || h.Width > MaxBmpSide || height == 0 || height > MaxBmpSide)
        ThrowFormat(name, "picture size " + std::to_string(h.Width) + " x " + std::to_string(h.Height) +
                              " is outside 1 ... " + std::to_string(MaxBmpSide),
                    18);
    const bool topDown = h.Height < 0;
    const auto width = static_cast<std::size_t>(h.Width);
    const auto rows = static_cast<std::size_t>(height);
    const unsigned bits = h.BitCount;

    // Bit fields: in the larger headers they are part of the header, after a 40-byte one they follow it.
    Channel red, green, blue, alpha;
    if (bits == 16 && h.Compression == BiRgb) {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    } else if (bits == 32 && h.Compression == BiRgb) {
        red = Channel(0x00FF0000);
        green = Channel(0x0000FF00);
        blue = Channel(0x000000FF);
    } else if (h.Compression == BiBitFields) {
        r.Seek(14 + 40);
        red = Channel(r.U32());
        green = Channel(r.U32());
        blue = Channel(r.U32());
        if (h.HeaderSize >= 108)
            alpha = Channel(r.U32());
    }

    KitPicture out;
    out.Width = h.Width;
    out.Height = static_cast<int>(height);
    r.Seek(14 + h.HeaderSize);
    if (h.Compression == BiBitFields && h.HeaderSize == 40)
        r.Skip(12);
    if (bits <= 8) {
        std::size_t entries = std::size_t{1} << bits;
        if (h.ClrUsed != 0 && h.ClrUsed < entries)
            entries = h.ClrUsed;
        r.Require(4 * entries, "BMP colour table");
        for (std::size_t k = 0; k < entries; ++k) {
            auto e = r.Bytes(4);
            out.Palette[k * 3] = e[2];
            out.Palette[k * 3 + 1] = e[1];
            out.Palette[k * 3 + 2] = e[0];
        }
        out.PaletteSize = static_cast<int>(entries);
        out.BitsPerPixel = 8;
    } else {
        out.BitsPerPixel = 24;
    }
    if (h.PixelOffset >= r.Position() && h.PixelOffset <= bytes.size())
        r.Seek(h.PixelOffset);
    const std::size_t rowBytes = DIBRowBytes(std::uint64_t{width} * bits);
    if (r.Remaining() / rowBytes < rows)
        r.Fail("pixel rows run past the end of the file");

    out.Pixels.resize(width * rows * out.BytesPerPixel());
    if (alpha.Mask != 0)
        out.Alpha.assign(width * rows, 255);
    bool anyTransparent = false;
    for (std::size_t i = 0; i < rows; ++i) {
        auto in = r.Bytes(rowBytes);
        const std::size_t y = topDown ? i : rows - 1 - i;
        std::uint8_t* o = out.Pixels.data() + y * width * out.BytesPerPixel();
        for (std::size_t x = 0; x < width; ++x) {
            switch (bits) {
            case 1: o[x] = static_cast<std::uint8_t>((in[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: o[x] = static_cast<std::uint8_t>(x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 15); break;
            case 8: o[x] = in[x]; break;
            case 24:
                o[x * 3] = in[x * 3 + 2];
                o[x * 3 + 1] = in[x * 3 + 1];
                o[x * 3 + 2] = in[x * 3];
                break;
            default: {
                const std::uint32_t px = bits == 16 ? GetU16LE(&in[x * 2]) : GetU32LE(&in[x * 4]);
                o[x * 3] = red.Of(px);
                o[x * 3 + 1] = green.Of(px);
                o[x * 3 + 2] = blue.Of(px);
                if (alpha.Mask != 0) {
                    const std::uint8_t a = alpha.Of(px);
                    out.Alpha[y * width + x] = a;
                    anyTransparent = anyTransparent || a != 255;
                }
                break;
            }
            }
        }
    }
    // Many writers fill the alpha channel with zeros they never meant: all-transparent is no picture.
    if (!anyTransparent || std::all_of(out.Alpha.begin(), out.Alpha.end(), [](std::uint8_t a) { return a == 0; }))
        out.Alpha.clear();
    return out;
}

ImportPicture LoadImportPictureBytes(std::span<const std::uint8_t> bytes, std::string_view extUpper,
                                     std::string_view name, const GamePaletteData& game)
{
    ImportPicture result;
    if (extUpper == ".BMP") {
        ByteReader r(bytes, std::string(name));
        const BmpHeaders h = ReadHeaders(r);
        if (ClassicBmp(h)) {
            const std::optional<Dib> dib = DescDIBFromBytes(bytes, std::string(name), game);
            if (!dib)
                ThrowFormat(name, "the bitmap cannot be read");
            result.Picture = PictureFromDib(*dib);
            result.OnGamePalette = true;
        } else {
            result.Picture = ReadBmpPicture(bytes, name);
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

ImportPicture LoadImportPicture(const std::string& path, const GamePaletteData& game)
{
    const Bytes bytes = ReadWholeFile(path);
    return LoadImportPictureBytes(bytes, ExtOfLastFour(path), FileNamePart(path), game);
}

ImportSettings ImportSettings::For(const TTexture& target)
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
    const ColourMatcher& match = game.Matcher();
    std::array<std::uint8_t, 256> map{};
    if (p.BitsPerPixel == 8) {
        for (std::size_t k = 0; k < 256; ++k)
            map[k] = picture.OnGamePalette
                         ? static_cast<std::uint8_t>(k)
                         : match.Match(p.Palette[k * 3], p.Palette[k * 3 + 1], p.Palette[k * 3 + 2], TransparentColour);
    }
    // Source columns for every target column, by the pixel centre.
    std::vector<std::int64_t> columns(width);
    for (unsigned x = 0; x < width; ++x)
        columns[x] = src.Left + (2 * std::int64_t{x} + 1) * srcW / (2 * std::int64_t{width});
    const bool hasAlpha = !p.Alpha.empty();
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
            if (p.BitsPerPixel == 8) {
                row[x] = map[p.Pixels[i]];
            } else {
                const std::uint8_t* c = &p.Pixels[i * 3];
                row[x] = match.Match(c[0], c[1], c[2], 0);
            }
        }
    }
    return dib;
}

void ApplyImport(TTexture& target, const Dib& importDib)
{
    EncodedBitmap encoded = EncodeBitmap(importDib);
    target.Offset = 0;
    target.SetSize(importDib.Width(), importDib.Height());
    target.Data = std::move(encoded.Block);
    target.type1 = encoded.ApplyFlags(target.type1);
}

} // namespace zev

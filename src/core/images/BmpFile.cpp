/*
 * Converts between BMP files and pictures in memory. Writing puts a file header in front of a
 * DIB's own header, colour table and pixels. Reading goes in a fixed order: parse the headers,
 * check them against the limits of the chosen reader, then decode the pixels. The two pixel
 * functions don't test width, height or bit count again, so a caller must run the matching check
 * first. The import reader picks between them by the headers alone, while the BmpCheck functions
 * judge only the headers and the stored file size.
 */
#include "core/images/BmpFile.h"

#include "core/base/Limits.h"
#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/images/BitmapCodec.h"
#include "core/images/ColourMatch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace zev {

Bytes DibToBmpBytes(const Dib& dib)
{
    ByteWriter w;
    // The pixels follow the two headers and the colour table directly. With a full table of 256
    // four-byte entries the offset is 14 + 40 + 1024 = 1078.
    const auto pixelOffset = static_cast<std::uint32_t>(BitmapFileHeaderSize + BitmapInfoHeaderSize + dib.ColourTable.size());
    w.U16(0x4D42); // "BM"
    w.U32(static_cast<std::uint32_t>(pixelOffset + dib.Pixels.size()));
    w.U16(0);
    w.U16(0);
    w.U32(pixelOffset);
    AppendInfoHeader(w.Buffer, dib.Header);
    w.Bytes(dib.ColourTable);
    w.Bytes(dib.Pixels);
    // Buffer is a member of a local object, so without the explicit move it would be copied on
    // return.
    return std::move(w.Buffer);
}

void TextureToBmpFile(const BitmapSource& source, const std::string& fileName, const Texture& texture,
                      const GamePaletteData& game)
{
    WriteExportFile(fileName, DibToBmpBytes(TextureToDib(source, texture, game)));
}

namespace {

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitFields = 3;
constexpr std::string_view NotBmpMessage = "not a BMP file (no \"BM\" at its start)";

// Where the checked fields lie, for the messages.
constexpr std::uint64_t HeaderSizeAt = 14;
// These offsets count from the start of the file: the width is 4 bytes into the information
// header, which itself begins at byte 14, hence 18.
constexpr std::uint64_t WidthAt = 18;
constexpr std::uint64_t BitCountAt = 28;
constexpr std::uint64_t CompressionAt = 30;

bool KnownHeaderSize(std::uint32_t size) { return size == 40 || size == 108 || size == 124; }

// Tells whether compression and bit count fit together. Bit fields go only with 16 or 32 bits, so
// a 24-bit file that claims bit fields is turned down, though 24 bits uncompressed is accepted.
bool ReadableLayout(const BitmapInfoHeader& h)
{
    if (h.Compression == BiRgb)
        return h.BitCount == 1 || h.BitCount == 4 || h.BitCount == 8 || h.BitCount == 16 || h.BitCount == 24 ||
               h.BitCount == 32;
    return h.Compression == BiBitFields && (h.BitCount == 16 || h.BitCount == 32);
}

bool ClassicBitCount(unsigned bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// The height is widened before its sign is dropped, because the positive of -2147483648 doesn't
// fit in 32 bits.
std::int64_t AbsHeight(const BitmapInfoHeader& h) { return std::abs(static_cast<std::int64_t>(h.Height)); }

// Prints the height as stored, so a top-down picture shows its negative height in the message.
[[noreturn]] void ThrowSize(std::string_view name, const BitmapInfoHeader& h, std::int64_t maxSide)
{
    ThrowFormat(name, "picture size " + std::to_string(h.Width) + " x " + std::to_string(h.Height) +
                          " is outside 1 ... " + std::to_string(maxSide),
                WidthAt);
}

// The file header and the information header's first 40 bytes, as stored; nothing checked but
// that the 54 bytes are there.
struct BmpHeaders {
    bool StartsWithBm = false;
    std::uint32_t FileSize = 0;
    std::uint32_t PixelOffset = 0;
    BitmapInfoHeader Info;
};

BmpHeaders ParseBmpHeaders(std::span<const std::uint8_t> bytes, std::string_view name)
{
    ByteReader r(bytes, std::string(name));
    r.Require(BitmapFileHeaderSize + BitmapInfoHeaderSize, "BMP headers");
    BmpHeaders h;
    h.StartsWithBm = HasSignature(FileKind::Bmp, bytes);
    // The signature was tested on the raw bytes above; this read only moves past it.
    r.U16();
    h.FileSize = r.U32();
    r.U32(); // reserved
    h.PixelOffset = r.U32();
    BitmapInfoHeader& i = h.Info;
    i.Size = r.U32();
    i.Width = r.S32();
    // The height is read signed because its sign carries the row order: negative means the top row
    // comes first.
    i.Height = r.S32();
    i.Planes = r.U16();
    i.BitCount = r.U16();
    i.Compression = r.U32();
    i.SizeImage = r.U32();
    i.XPelsPerMeter = r.S32();
    i.YPelsPerMeter = r.S32();
    i.ClrUsed = r.U32();
    i.ClrImportant = r.U32();
    return h;
}

// What the classic reader takes as it is: the 40-byte header, uncompressed 1, 4, 8 or 24 bits.
bool IsClassicBmp(const BmpHeaders& h)
{
    return h.Info.Size == BitmapInfoHeaderSize && h.Info.Compression == BiRgb && ClassicBitCount(h.Info.BitCount);
}

// The limits of the reader onto the game palette. False: a bit count it does not take (said once
// the rest has passed).
bool CheckClassicLimits(const BmpHeaders& h, std::string_view name)
{
    // Everything but the bit count throws. The bit count comes back as the result, so that a
    // caller can answer it with a message instead of an error.
    const BitmapInfoHeader& i = h.Info;
    if (!h.StartsWithBm)
        ThrowFormat(name, NotBmpMessage);
    if (i.Size != BitmapInfoHeaderSize)
        ThrowFormat(name, "information header of " + std::to_string(i.Size) + " bytes is not supported", HeaderSizeAt);
    if (i.Compression != BiRgb)
        ThrowFormat(name, CompressedBmpMessage, CompressionAt);
    const std::int64_t height = AbsHeight(i);
    if (i.Width <= 0 || i.Width > static_cast<std::int32_t>(MaxBitmapSide) || height == 0 || height > MaxBitmapSide)
        ThrowSize(name, i, MaxBitmapSide);
    return ClassicBitCount(i.BitCount);
}

// The limits of the reader of pictures in their own colours.
void CheckPictureLimits(const BmpHeaders& h, std::string_view name)
{
    const BitmapInfoHeader& i = h.Info;
    if (!h.StartsWithBm)
        ThrowFormat(name, NotBmpMessage, 0);
    if (!KnownHeaderSize(i.Size))
        ThrowFormat(name, "information header of " + std::to_string(i.Size) + " bytes is not supported", HeaderSizeAt);
    if (i.Compression != BiRgb && i.Compression != BiBitFields)
        ThrowFormat(name, CompressedBmpMessage, CompressionAt);
    // This comes after the compression test, so a failure here can be blamed on the bit count.
    if (!ReadableLayout(i))
        ThrowFormat(name, std::to_string(i.BitCount) + "-bit pixels are not supported", BitCountAt);
    const std::int64_t height = AbsHeight(i);
    if (i.Width <= 0 || i.Width > MaxPictureSide || height == 0 || height > MaxPictureSide)
        ThrowSize(name, i, MaxPictureSide);
}

// The classic pixel path: every colour brought onto the game palette.
Dib ClassicPixels(std::span<const std::uint8_t> bytes, const BmpHeaders& h, const std::string& name,
                  const GamePaletteData& game)
{
    const BitmapInfoHeader& src = h.Info;
    const unsigned bits = src.BitCount;
    const bool topDown = src.Height < 0;
    const auto width = static_cast<unsigned>(src.Width);
    const auto height = static_cast<unsigned>(AbsHeight(src));
    ByteReader r(bytes, name);
    r.Seek(BitmapFileHeaderSize + BitmapInfoHeaderSize);

    // Colour map. A table shorter than the bit count allows (colours-used field) is read as it
    // stands, so the pixels behind it are not taken for colours.
    std::array<std::uint8_t, 256> map{};
    // A pixel may hold an index beyond a short table, and such pixels become 255. In an 8-bit file
    // with 16 colours, a pixel of 20 does so.
    map.fill(255);
    // 24-bit pixels carry their own colours, so no table is read for them. Otherwise the count is
    // two to the power of the bits, 16 for 4 bits, unless the header names a smaller non-zero one.
    std::size_t entries = bits == 24 ? 0 : std::size_t{1} << bits;
    if (entries != 0 && src.ClrUsed != 0 && src.ClrUsed < entries)
        entries = src.ClrUsed;
    r.Require(4 * entries, "BMP colour table");
    const NearestMatcher& match = game.Matcher();
    // A table that is the game palette itself (our own exports) keeps its indices: matching would
    // turn colours the palette holds twice, and 254 and 255, into others.
    std::array<std::uint8_t, PaletteBytes> table{};
    for (std::size_t k = 0; k < entries; ++k) {
        // An entry is stored as blue, green, red and a fourth byte that is ignored; the table is
        // kept as red, green, blue to compare with the game palette.
        auto e = r.Bytes(4);
        table[3 * k] = e[2];
        table[3 * k + 1] = e[1];
        table[3 * k + 2] = e[0];
    }
    // Only the entries read are compared, so a short table equal to the start of the game palette
    // also keeps its indices. The whole table must be read before this can be decided, hence the
    // second loop.
    const bool own = entries > 0 && std::equal(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(3 * entries),
                                               game.RgbTable().begin());
    for (std::size_t k = 0; k < entries; ++k)
        map[k] = own ? static_cast<std::uint8_t>(k) : match.Match(table[3 * k], table[3 * k + 1], table[3 * k + 2], 255);
    // The pixels start where the file header says, when that lies behind the colour table.
    if (h.PixelOffset >= r.Position() && h.PixelOffset <= bytes.size())
        r.Seek(h.PixelOffset);
    // Rows in a BMP are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and
    // fill 16. The width is widened first so that the product can't overflow.
    const std::size_t srcRow = DibRowBytes(std::uint64_t{width} * bits);
    // Dividing what remains by the row size avoids multiplying rows by bytes. The divisor isn't
    // zero, because the limits demand a width of at least 1.
    if (r.Remaining() / srcRow < height)
        ThrowFormat(name, "pixel rows run past the end of the file", r.FileOffset());

    Dib out = MakeDib8(width, height, game.ColorTable());
    const std::size_t outRow = out.RowBytes();
    // The result keeps its rows bottom-up, as most BMP files do, so those rows go across in order.
    // In a top-down file of 3 rows, the first goes to row 2.
    for (unsigned i = 0; i < height; ++i) {
        auto in = r.Bytes(srcRow);
        // File order is bottom-up unless the height is negative.
        std::uint8_t* o = out.Pixels.data() + static_cast<std::size_t>(topDown ? height - 1 - i : i) * outRow;
        switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit of its byte: pixel 0 is shifted by 7, and
            // pixel 9 is in byte 1, shifted by 6.
            for (unsigned x = 0; x < width; ++x)
                o[x] = map[(in[x / 8] >> (7 - x % 8)) & 1];
            break;
        case 4:
            // The left pixel of each pair is in the upper four bits.
            for (unsigned x = 0; x < width; ++x)
                o[x] = map[(x % 2 == 0) ? in[x / 2] >> 4 : in[x / 2] & 15];
            break;
        case 8:
            for (unsigned x = 0; x < width; ++x)
                o[x] = map[in[x]];
            break;
        // Only 24 bits gets here, since both callers have ruled out other counts. There is no
        // table to translate, so each pixel is matched by itself.
        default:
            for (unsigned x = 0; x < width; ++x)
                o[x] = match.Match(in[3 * x + 2], in[3 * x + 1], in[3 * x], 0);
            break;
        }
    }
    return out;
}

// Takes one colour out of a packed pixel and stretches it to 0 ... 255. The mask 0x7C00 gives a
// shift of 10 and a maximum of 31, so a stored 16 becomes (16 * 255 + 15) / 31 = 132.
struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint32_t Max = 0;
    explicit Channel(std::uint32_t mask = 0) : Mask(mask)
    {
        if (mask != 0) {
            Shift = std::countr_zero(mask);
            const std::uint32_t bits = static_cast<std::uint32_t>(std::popcount(mask >> Shift));
            // Shifting a 32-bit one by 32 is undefined, so a mask of all 32 bits gets its maximum
            // directly.
            Max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
        }
    }
    std::uint8_t Of(std::uint32_t pixel) const
    {
        // A channel without a mask has a maximum of 0, so this also keeps the division below from
        // dividing by zero.
        if (Mask == 0)
            return 0;
        // 64 bits are needed because a wide mask times 255 would overflow 32. Adding half the
        // maximum rounds to the nearest value.
        const std::uint64_t v = (pixel & Mask) >> Shift;
        return static_cast<std::uint8_t>((v * 255 + Max / 2) / Max);
    }
};

// The other pixel path: the picture in its own colours (its colour table, or 24-bit colours).
KitPicture PicturePixels(std::span<const std::uint8_t> bytes, const BmpHeaders& hs, std::string_view name)
{
    const BitmapInfoHeader& h = hs.Info;
    ByteReader r(bytes, std::string(name));
    const std::int64_t height = AbsHeight(h);
    const bool topDown = h.Height < 0;
    const auto width = static_cast<std::size_t>(h.Width);
    const auto rows = static_cast<std::size_t>(height);
    const unsigned bits = h.BitCount;

    // Bit fields: in the larger headers they are part of the header, after a 40-byte one they follow it.
    Channel red, green, blue, alpha;
    // Uncompressed 16-bit pixels have a fixed layout of five bits per colour, with the top bit
    // unused. Uncompressed 32-bit pixels have a fourth byte, which is ignored here because alpha
    // keeps its empty mask.
    if (bits == 16 && h.Compression == BiRgb) {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    } else if (bits == 32 && h.Compression == BiRgb) {
        red = Channel(0x00FF0000);
        green = Channel(0x0000FF00);
        blue = Channel(0x000000FF);
    } else if (h.Compression == BiBitFields) {
        // The red mask is at byte 54 in both layouts, so one seek serves them. Only the larger
        // headers have an alpha mask behind the other three.
        r.Seek(14 + 40);
        red = Channel(r.U32());
        green = Channel(r.U32());
        blue = Channel(r.U32());
        if (h.Size >= 108)
            alpha = Channel(r.U32());
    }

    KitPicture out;
    out.Width = h.Width;
    out.Height = static_cast<int>(height);
    r.Seek(14 + h.Size);
    // Steps over the three four-byte masks that follow the short header, so that the position is
    // right if the stored pixel offset isn't used.
    if (h.Compression == BiBitFields && h.Size == 40)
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
        // Pixels of 1 and 4 bits are widened to one index per byte, so the result is an 8-bit
        // picture whatever the table's size.
        out.BitsPerPixel = 8;
    } else {
        out.BitsPerPixel = 24;
    }
    // An offset that points back into the headers or table, or past the end, is ignored, and the
    // pixels are then read from right behind what has been parsed.
    if (hs.PixelOffset >= r.Position() && hs.PixelOffset <= bytes.size())
        r.Seek(hs.PixelOffset);
    const std::size_t rowBytes = DibRowBytes(std::uint64_t{width} * bits);
    if (r.Remaining() / rowBytes < rows)
        r.Fail("pixel rows run past the end of the file");

    out.Pixels.resize(width * rows * out.BytesPerPixel());
    // The alpha plane exists only when the file names an alpha mask. Without one it stays empty,
    // and so does the picture's idea of transparency.
    if (alpha.Mask != 0)
        out.Alpha.assign(width * rows, 255);
    bool anyTransparent = false;
    for (std::size_t i = 0; i < rows; ++i) {
        auto in = r.Bytes(rowBytes);
        // The result is top-down and without row padding, the reverse of the classic path: in a
        // bottom-up file of 3 rows, the first row read goes to row 2.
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
                // Only 16 and 32 bits reach this case, as the limits let no other count through.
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

} // namespace

std::optional<Dib> DescDibFromBytes(std::span<const std::uint8_t> bytes, const std::string& name,
                                    const GamePaletteData& game)
{
    const BmpHeaders h = ParseBmpHeaders(bytes, name);
    // A file that breaks another limit has thrown by now; only an unsupported bit count leads to
    // the message and an empty result.
    if (!CheckClassicLimits(h, name)) {
        ReportMessage(MsgKind::Problem, "Strange bitmap format (DescDIBFromFile)");
        return std::nullopt;
    }
    return ClassicPixels(bytes, h, name, game);
}

KitPicture ReadBmpPicture(std::span<const std::uint8_t> bytes, std::string_view name)
{
    const BmpHeaders h = ParseBmpHeaders(bytes, name);
    CheckPictureLimits(h, name);
    return PicturePixels(bytes, h, name);
}

std::variant<Dib, KitPicture> ReadImportBmp(std::span<const std::uint8_t> bytes, std::string_view name,
                                            const GamePaletteData& game)
{
    const BmpHeaders h = ParseBmpHeaders(bytes, name);
    if (!h.StartsWithBm)
        ThrowFormat(name, NotBmpMessage, 0);
    if (IsClassicBmp(h)) {
        // The result can be ignored, because IsClassicBmp has already accepted the bit count; what
        // this call adds is the size limit.
        CheckClassicLimits(h, name);
        return ClassicPixels(bytes, h, std::string(name), game);
    }
    CheckPictureLimits(h, name);
    return PicturePixels(bytes, h, name);
}

bool BmpCheckBytes(std::span<const std::uint8_t> bytes, const std::string& path)
{
    bool valid = false;
    bool compressed = false;
    // ParseBmpHeaders requires all 54 bytes, so shorter input is kept from it and ends in the
    // ordinary "not valid" message.
    if (bytes.size() >= BitmapFileHeaderSize + BitmapInfoHeaderSize) {
        const BmpHeaders h = ParseBmpHeaders(bytes, path);
        // The stored size may be smaller than the real one, so extra bytes at the end are
        // tolerated, while a file cut short is not.
        if (h.StartsWithBm && h.FileSize <= bytes.size() && KnownHeaderSize(h.Info.Size)) {
            if (h.Info.Compression != BiRgb && h.Info.Compression != BiBitFields)
                compressed = true;
            else
                valid = ReadableLayout(h.Info);
        }
    }
    // Returning here keeps a compressed file from getting the general message as well.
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

std::optional<Dib> DescDibFromFile(const std::string& path, const GamePaletteData& game)
{
    // Messages and errors from the decoding name only the file, without its folder.
    Bytes bytes = ReadWholeFile(path);
    return DescDibFromBytes(bytes, FileNamePart(path), game);
}

} // namespace zev

/*
 * Decodes GIF data to pictures, writes a picture as a BMP and keeps an image object that reports
 * its changes. DecodeGif returns the first image as stored; DecodeGifFrames collects the images
 * and then paints them onto one canvas, giving a full picture per image. Both walk the blocks with
 * a Cursor, take colour tables through ReadTable and leave the pixels to DecodeImageData, which
 * returns interlaced rows in stream order for its caller to sort. Malformed data ends in an
 * EGifException, which the GifImage loaders let pass.
 */
#include "core/gif/GifReader.h"

#include "core/base/FileIo.h"
#include "core/base/Messages.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace zev {

EGifException::EGifException(std::string_view file, std::string text)
    : FormatError(Describe(file, text)), Message(std::move(text))
{
}

EGifException::EGifException(std::string_view file, std::string text, std::uint64_t offset)
    : FormatError(DescribeAt(file, text, offset)), Message(std::move(text))
{
}

namespace {

constexpr int MaxCodes = 4096;

// Bounds-checked reading of the block structure; running out is "GIF data ends early".
class Cursor {
public:
    Cursor(std::span<const std::uint8_t> data, std::string_view name) : Data(data), Name(name) {}

    std::size_t Position() const { return Pos; }
    bool AtEnd() const { return Pos >= Data.size(); }
    std::uint8_t Peek() const
    {
        Need(1);
        return Data[Pos];
    }
    std::uint8_t U8()
    {
        Need(1);
        return Data[Pos++];
    }
    std::uint16_t U16()
    {
        Need(2);
        const auto v = static_cast<std::uint16_t>(Data[Pos] | (Data[Pos + 1] << 8));
        Pos += 2;
        return v;
    }
    std::span<const std::uint8_t> Bytes(std::size_t n)
    {
        Need(n);
        auto s = Data.subspan(Pos, n);
        Pos += n;
        return s;
    }
    void Skip(std::size_t n) { Bytes(n); }
    [[noreturn]] void Fail(std::string text) const { throw EGifException(Name, std::move(text), Pos); }
    [[noreturn]] void Fail(std::string text, std::size_t at) const { throw EGifException(Name, std::move(text), at); }
    // Every sub-block's bytes up to the zero-size terminator; `cut` tells whether the data ended first.
    std::vector<std::uint8_t> SubBlocks(bool& cut)
    {
        // The blocks are joined because an LZW code may start in one and end in the next. Data
        // that ends early is reported through cut, with the bytes found so far, so that
        // DecodeImageData can still accept a picture that was complete by then.
        std::vector<std::uint8_t> out;
        cut = false;
        for (;;) {
            if (AtEnd()) {
                cut = true;
                return out;
            }
            const std::size_t n = Data[Pos++];
            if (n == 0)
                return out;
            const std::size_t take = std::min(n, Data.size() - Pos);
            out.insert(out.end(), Data.begin() + static_cast<std::ptrdiff_t>(Pos),
                       Data.begin() + static_cast<std::ptrdiff_t>(Pos + take));
            Pos += take;
            if (take < n) {
                cut = true;
                return out;
            }
        }
    }

private:
    // Pos does not pass Data.size(), so the subtraction cannot wrap, while Pos + n might overflow
    // for a large n.
    void Need(std::size_t n) const
    {
        if (n > Data.size() - Pos)
            throw EGifException(Name, "GIF data ends early", Data.size());
    }

    std::span<const std::uint8_t> Data;
    std::string_view Name;
    std::size_t Pos = 0;
};

// The low three bits give the size: 7 means 2^8 = 256 colours in 768 bytes, which just fills
// Palette, and 0 means 2. Entries beyond count turn black, so nothing of an earlier table remains.
void ReadTable(Cursor& in, std::uint8_t packed, KitPicture& picture)
{
    const std::size_t count = std::size_t{1} << ((packed & 7) + 1);
    auto table = in.Bytes(count * 3);
    picture.Palette.fill(0);
    std::memcpy(picture.Palette.data(), table.data(), table.size());
    picture.PaletteSize = static_cast<int>(count);
}

// The string table, with each string's length and first pixel so strings are written straight
// into the picture, last pixel first.
struct StringTable {
    // A string is its Prefix code's string plus the pixel in Suffix; codes below the clear code
    // are single pixels and end the chain.
    std::array<std::uint16_t, MaxCodes> Prefix{};
    std::array<std::uint8_t, MaxCodes> Suffix{};
    std::array<std::uint8_t, MaxCodes> First{};
    std::array<std::uint16_t, MaxCodes> Length{};
};

// Joins the image's sub-blocks, reads LZW codes from them and appends each code's string to out.
// It returns only when exactly width × height pixels are there at the end code or the end of the
// data; too many or too few throw. Most errors point at dataStart, since positions in the joined
// bytes are not file offsets.
void DecodeImageData(Cursor& in, int minBits, std::size_t width, std::size_t height, std::vector<std::uint8_t>& out)
{
    const std::size_t dataStart = in.Position();
    bool cut = false;
    const std::vector<std::uint8_t> data = in.SubBlocks(cut);
    const std::size_t total = width * height;
    // The picture grows with what the data yields: a few bytes claiming 65 535 × 65 535 pixels
    // must not allocate 4 GB before they turn out to hold nothing.
    out.clear();
    auto room = [&](std::size_t needed) {
        if (needed > out.size())
            out.resize(std::min(total, std::max(needed, out.size() * 2 + 65536)));
    };

    auto table = std::make_unique<StringTable>();
    // With minBits 8, clear is 256, end is 257, the first free code is 258 and codes start 9 bits
    // wide. The pixel codes set up below outlast clear codes, as a reset just moves nextFree back
    // to 258.
    const int clear = 1 << minBits;
    const int end = clear + 1;
    for (int c = 0; c < clear; ++c) {
        table->Suffix[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        table->First[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        table->Length[static_cast<std::size_t>(c)] = 1;
    }

    int codeWidth = minBits + 1;
    int nextFree = end + 1;
    int limit = 1 << codeWidth;
    int prev = -1;
    std::size_t pos = 0;
    std::uint64_t acc = 0;
    int accBits = 0;
    std::size_t at = 0;

    // Writes a string back to front, following Prefix down to a pixel code. The length test comes
    // before room and the writes, so p stays inside out.
    auto put = [&](int code) {
        const std::size_t len = table->Length[static_cast<std::size_t>(code)];
        if (len > total - pos)
            in.Fail("GIF image data has more rows than the image height", dataStart);
        room(pos + len);
        std::uint8_t* p = out.data() + pos + len - 1;
        pos += len;
        while (code >= clear) {
            *p-- = table->Suffix[static_cast<std::size_t>(code)];
            code = table->Prefix[static_cast<std::size_t>(code)];
        }
        *p = static_cast<std::uint8_t>(code);
    };

    for (;;) {
        while (accBits < codeWidth && at < data.size()) {
            acc |= static_cast<std::uint64_t>(data[at++]) << accBits;
            accBits += 8;
        }
        int code = end; // the data running out reads as the end code
        if (accBits >= codeWidth) {
            code = static_cast<int>(acc & ((1u << codeWidth) - 1u));
            acc >>= codeWidth;
            accBits -= codeWidth;
        }
        if (code == clear) {
            codeWidth = minBits + 1;
            nextFree = end + 1;
            limit = 1 << codeWidth;
            prev = -1;
            continue;
        }
        if (code == end) {
            // A full picture is accepted even when the data was cut off, which is why this test
            // precedes the one for cut. After the last pixel the loop still runs, so a further
            // pixel code fails in put.
            if (pos == total)
                return;
            if (cut)
                in.Fail("GIF data ends early", in.Position());
            if (prev < 0)
                in.Fail("Bad GIF code", dataStart);
            in.Fail("GIF image data ends after " + std::to_string(pos / width) + " of " + std::to_string(height) +
                        " rows",
                    dataStart);
        }
        // A full table is kept as it is until a clear code comes (a deferred clear): codes go on
        // at 12 bits and add no strings.
        if (prev < 0) {
            // The first code after a clear has no string before it, so it must be a pixel; a code
            // not yet in the table counts as 0. No string is added for it.
            if (code >= nextFree)
                code = 0;
            put(code);
            prev = code;
            continue;
        }
        std::uint8_t firstPixel = 0;
        if (code < nextFree) {
            put(code);
            firstPixel = table->First[static_cast<std::size_t>(code)];
        } else if (code == nextFree) {
            // The code names the string about to be added, which is the previous one plus its own
            // first pixel: after 5 7 it gives 5 7 5.
            firstPixel = table->First[static_cast<std::size_t>(prev)];
            put(prev);
            if (pos == total)
                in.Fail("GIF image data has more rows than the image height", dataStart);
            room(pos + 1);
            out[pos++] = firstPixel;
        } else {
            in.Fail("Bad GIF code", dataStart);
        }
        // The new string is the previous one plus the first pixel of the current one. It must be
        // added before prev moves on to the current code.
        if (nextFree < MaxCodes) {
            const auto n = static_cast<std::size_t>(nextFree);
            const auto p = static_cast<std::size_t>(prev);
            table->Prefix[n] = static_cast<std::uint16_t>(prev);
            table->Suffix[n] = firstPixel;
            table->First[n] = table->First[p];
            table->Length[n] = static_cast<std::uint16_t>(table->Length[p] + 1);
            ++nextFree;
        }
        // With minBits 2, codes start 3 bits wide and strings at 6. The second and third codes
        // after a clear add 6 and 7, nextFree reaches limit 8, and the fourth code is read with 4
        // bits. At 12 bits the width stays.
        if (nextFree == limit) {
            if (codeWidth < 12) {
                ++codeWidth;
                limit <<= 1;
            }
        }
        prev = code;
    }
}

} // namespace

// Reads to the end of the first image and ignores what follows. The global colour table is
// required even when the image brings its own, which then replaces it; extensions, and with them
// transparency, are skipped.
GifDecoded DecodeGif(std::span<const std::uint8_t> data, std::string_view name)
{
    Cursor in(data, name);
    GifDecoded result;
    KitPicture& picture = result.Picture;
    picture.BitsPerPixel = 8;

    if (!HasSignature(FileKind::Gif, data))
        in.Fail("Invalid GIF file format", 0);
    auto header = in.Bytes(6);
    result.Version = header[4] == '9' ? GifFormatVersion::v89a : GifFormatVersion::v87a;

    in.U16(); // screen width and height: the image descriptor's size is what counts
    in.U16();
    const std::uint8_t screenPacked = in.U8();
    in.U8();
    in.U8();
    if ((screenPacked & 0x80) == 0)
        in.Fail("GIF color table not found");
    ReadTable(in, screenPacked, picture);

    while (in.Peek() == 0x21) {
        in.Skip(2);
        bool cut = false;
        in.SubBlocks(cut);
        if (cut)
            in.Fail("GIF data ends early");
    }
    if (in.U8() != 0x2C)
        in.Fail("Bad GIF image data", in.Position() - 1);
    in.U16();
    in.U16();
    const std::uint16_t width = in.U16();
    const std::uint16_t height = in.U16();
    const std::uint8_t packed = in.U8();
    if (packed & 0x80)
        ReadTable(in, packed, picture);
    result.Interlaced = (packed & 0x40) != 0;
    if (width > MaxPictureSide || height > MaxPictureSide ||
        std::int64_t{width} * std::int64_t{height} > MaxPicturePixels)
        in.Fail("GIF picture of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels is too large (at most " + std::to_string(MaxPictureSide) + " pixels a side and " +
                    GroupDigits(static_cast<std::uint64_t>(MaxPicturePixels)) + " pixels)",
                in.Position() - 5);
    picture.Width = width;
    picture.Height = height;
    if (picture.Empty())
        return result;

    const std::size_t codeSizeAt = in.Position();
    const int minBits = in.U8();
    if (minBits < 2 || minBits > 9)
        in.Fail("Bad GIF code size", codeSizeAt);

    std::vector<std::uint8_t> stream;
    DecodeImageData(in, minBits, width, height, stream);
    if (!result.Interlaced) {
        picture.Pixels = std::move(stream);
        return result;
    }
    // Row k of the stream goes to the next row of the current pass: with 8 rows the stream holds
    // rows 0, 4, 2, 6, 1, 3, 5, 7. The four passes meet each row once.
    picture.Pixels.resize(stream.size());
    const std::size_t w = width;
    std::size_t k = 0;
    static constexpr std::size_t Starts[] = {0, 4, 2, 1};
    static constexpr std::size_t Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::size_t row = Starts[pass]; row < height; row += Steps[pass], ++k)
            std::memcpy(picture.Pixels.data() + row * w, stream.data() + k * w, w);
    return result;
}

namespace {

// The rows of an interlaced image in top-to-bottom order.
std::vector<std::uint8_t> Deinterlace(const std::vector<std::uint8_t>& stream, std::size_t width, std::size_t height)
{
    std::vector<std::uint8_t> out(stream.size());
    std::size_t k = 0;
    static constexpr std::size_t Starts[] = {0, 4, 2, 1};
    static constexpr std::size_t Steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::size_t row = Starts[pass]; row < height && (k + 1) * width <= stream.size(); row += Steps[pass], ++k)
            std::memcpy(out.data() + row * width, stream.data() + k * width, width);
    return out;
}

// One image as read, kept until the blocks have been read through, because a colour table of its
// own in any image decides the format of the frames.
struct GifImageBlock {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<std::uint8_t> Indices;
    std::array<std::uint8_t, 768> Table{};
    bool OwnTable = false;
    int Transparent = -1;
    int Disposal = 0;
};

} // namespace

// Works in two rounds: the blocks are read into images, then each image is painted on a canvas
// that carries over between frames, and a copy of the canvas becomes the frame. Reading ends at
// the trailer byte 0x3B or, without one, at the end of the data.
std::vector<KitPicture> DecodeGifFrames(std::span<const std::uint8_t> data, std::string_view name)
{
    Cursor in(data, name);
    if (!HasSignature(FileKind::Gif, data))
        in.Fail("Invalid GIF file format", 0);
    in.Skip(6);
    const int screenWidth = in.U16();
    const int screenHeight = in.U16();
    const std::uint8_t screenPacked = in.U8();
    in.U8();
    in.U8();
    KitPicture global;
    if (screenPacked & 0x80)
        ReadTable(in, screenPacked, global);
    if (screenWidth > MaxPictureSide || screenHeight > MaxPictureSide ||
        std::int64_t{screenWidth} * screenHeight > MaxPicturePixels)
        in.Fail("GIF screen of " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
                " pixels is too large");

    std::vector<GifImageBlock> images;
    // A graphic control extension applies to the next image alone, so both values wait here and
    // are reset once an image has taken them.
    int transparent = -1, disposal = 0;
    while (!in.AtEnd()) {
        const std::uint8_t kind = in.U8();
        if (kind == 0x3B)
            break;
        if (kind == 0x21) {
            const std::uint8_t label = in.U8();
            bool cut = false;
            const std::vector<std::uint8_t> body = in.SubBlocks(cut);
            if (cut)
                in.Fail("GIF data ends early");
            if (label == 0xF9 && body.size() >= 4) {
                disposal = (body[0] >> 2) & 7;
                transparent = (body[0] & 1) ? body[3] : -1;
            }
            continue;
        }
        if (kind != 0x2C)
            in.Fail("Bad GIF image data", in.Position() - 1);
        GifImageBlock image;
        image.Left = in.U16();
        image.Top = in.U16();
        image.Width = in.U16();
        image.Height = in.U16();
        const std::uint8_t packed = in.U8();
        image.Table = global.Palette;
        if (packed & 0x80) {
            KitPicture local;
            ReadTable(in, packed, local);
            // A local table equal to the global one does not count as its own, so a file that
            // merely repeats the table stays 8-bit. Without a global table there is nothing to
            // share.
            image.OwnTable = !(screenPacked & 0x80) || local.Palette != global.Palette;
            image.Table = local.Palette;
        } else if (!(screenPacked & 0x80)) {
            in.Fail("GIF color table not found");
        }
        if (std::int64_t{image.Width} * image.Height > MaxPicturePixels)
            in.Fail("GIF image too large");
        const int minBits = in.U8();
        if (minBits < 2 || minBits > 9)
            in.Fail("Bad GIF code size", in.Position() - 1);
        DecodeImageData(in, minBits, static_cast<std::size_t>(image.Width), static_cast<std::size_t>(image.Height),
                        image.Indices);
        image.Indices.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height), 0);
        if (packed & 0x40)
            image.Indices = Deinterlace(image.Indices, static_cast<std::size_t>(image.Width),
                                        static_cast<std::size_t>(image.Height));
        image.Transparent = transparent;
        image.Disposal = disposal;
        transparent = -1;
        disposal = 0;
        images.push_back(std::move(image));
    }
    if (images.empty())
        in.Fail("GIF holds no image");

    // One differing table turns all frames to 24-bit, because the canvas mixes pixels of several
    // images and an index could then mean two colours.
    const bool trueColour = std::any_of(images.begin(), images.end(), [](const GifImageBlock& i) { return i.OwnTable; });
    const std::size_t w = static_cast<std::size_t>(screenWidth), h = static_cast<std::size_t>(screenHeight);
    const std::size_t bpp = trueColour ? 3 : 1;
    std::vector<std::uint8_t> canvas(w * h * bpp, 0), alpha(w * h, 0);
    std::vector<KitPicture> frames;
    for (const GifImageBlock& image : images) {
        // Copied before painting, as disposal 3 puts back what was there before this image; other
        // images skip the cost.
        const std::vector<std::uint8_t> savedCanvas = image.Disposal == 3 ? canvas : std::vector<std::uint8_t>{};
        const std::vector<std::uint8_t> savedAlpha = image.Disposal == 3 ? alpha : std::vector<std::uint8_t>{};
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) {
                const int sx = image.Left + x, sy = image.Top + y;
                if (sx >= screenWidth || sy >= screenHeight)
                    continue;
                const std::uint8_t v = image.Indices[static_cast<std::size_t>(y * image.Width + x)];
                if (v == image.Transparent)
                    continue;
                const std::size_t at = static_cast<std::size_t>(sy) * w + static_cast<std::size_t>(sx);
                if (trueColour)
                    std::memcpy(&canvas[3 * at], &image.Table[3 * std::size_t{v}], 3);
                else
                    canvas[at] = v;
                alpha[at] = 255;
            }
        KitPicture frame;
        frame.Width = screenWidth;
        frame.Height = screenHeight;
        frame.BitsPerPixel = trueColour ? 24 : 8;
        frame.Pixels = canvas;
        if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 255; }))
            frame.Alpha = alpha;
        if (!trueColour) {
            frame.Palette = global.Palette;
            frame.PaletteSize = global.PaletteSize;
        }
        frames.push_back(std::move(frame));
        // The frame is already stored, so disposal shapes just the canvas for the next one.
        // Disposal 2 clears the image's area in alpha and leaves the old colours beneath; values
        // other than 2 and 3 keep the canvas.
        if (image.Disposal == 2) {
            for (int y = std::max(0, image.Top); y < std::min(screenHeight, image.Top + image.Height); ++y)
                for (int x = std::max(0, image.Left); x < std::min(screenWidth, image.Left + image.Width); ++x)
                    alpha[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = 0;
        } else if (image.Disposal == 3) {
            canvas = savedCanvas;
            alpha = savedAlpha;
        }
    }
    return frames;
}

// Expects one index a byte, as DecodeGif gives; Alpha is dropped. A 14-byte file header, a 40-byte
// info header and 256 colours of 4 bytes come first, so the pixels start at 14 + 40 + 1024 = 1078.
std::vector<std::uint8_t> GifPictureToBmp(const KitPicture& picture)
{
    const auto width = static_cast<std::uint32_t>(picture.Width);
    const auto height = static_cast<std::uint32_t>(picture.Height);
    // BMP rows are padded to a multiple of 4: a width of 5 takes 8 bytes, 3 of them zeros.
    const std::uint32_t rowBytes = (width + 3) / 4 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(1078 + std::size_t{rowBytes} * height);
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(1078 + rowBytes * height);
    u32(0);
    u32(1078);
    u32(40);
    u32(width);
    u32(height);
    u16(1);
    u16(8);
    u32(0);
    u32(0);
    u32(143);
    u32(143);
    u32(0);
    u32(0);
    for (std::size_t i = 0; i < 256; ++i) {
        out.push_back(picture.Palette[i * 3 + 2]);
        out.push_back(picture.Palette[i * 3 + 1]);
        out.push_back(picture.Palette[i * 3]);
        out.push_back(0);
    }
    // A positive height means rows from the bottom up. Testing y-- > 0 lets the unsigned counter
    // stop after row 0 and copes with a height of 0.
    for (std::uint32_t y = height; y-- > 0;) {
        const auto* row = picture.Pixels.data() + std::size_t{y} * width;
        out.insert(out.end(), row, row + width);
        out.insert(out.end(), rowBytes - width, 0);
    }
    return out;
}

// Each test runs only if the one before held, so the 6 signature bytes are asked for just when the
// file is long enough. A refusal, whatever its cause, is reported with the same message.
bool IsGifFile(const std::string& path)
{
    bool ok = HasExtension(path, ".GIF");
    if (ok) {
        const auto size = RegularFileSize(path);
        ok = size && *size >= 6;
    }
    if (ok) {
        const Bytes head = ReadFileHead(path, 6);
        ok = HasSignature(FileKind::Gif, head);
    }
    if (!ok)
        ReportMessage(MsgKind::Information, path + " is not a valid GIF file");
    return ok;
}

// Returns false, without reading or calling OnChange, when path is the one last given. Another
// path counts as a change: one that is no regular .GIF file leaves the picture empty and still
// calls OnChange.
bool GifImage::LoadFromFile(const std::string& path)
{
    if (path == LastName)
        return false;
    LastName = path;
    Decoded = GifDecoded{};
    if (HasExtension(path, ".GIF") && IsRegularFile(path)) {
        const Bytes data = ReadWholeFile(path);
        Decoded = DecodeGif(data, FileNamePart(path));
    }
    if (OnChange)
        OnChange();
    return true;
}

void GifImage::LoadFromBytes(std::span<const std::uint8_t> data, std::string_view name)
{
    // Emptied first so that a throw from DecodeGif leaves no old picture behind; OnChange is not
    // called in that case.
    Decoded = GifDecoded{};
    Decoded = DecodeGif(data, name);
    if (OnChange)
        OnChange();
}

} // namespace zev

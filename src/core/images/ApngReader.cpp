/*
 * Splits a PNG into chunks and builds the animation's frames on one canvas. DecodeApngFrames first
 * collects frame controls, their compressed data and the shared chunks, then wraps each frame's
 * data as a still PNG, has ReadGraphicBytes decode it, blends it in and keeps a copy of the
 * canvas. Canvas and alpha carry over from one frame to the next, so frames must be handled in
 * file order.
 */
#include "core/images/ApngReader.h"

#include "core/base/Error.h"
#include "core/images/ImageKit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace zev {

namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t Big32(const std::uint8_t* p)
{
    // The upper bytes are widened to unsigned before the shift: a bare byte becomes an int, and
    // 0x89 << 24 does not fit in one.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The CRC-32 that ends every PNG chunk. The table, built on the first call, holds the effect of
// eight single-bit steps for each byte value, so the loop takes a byte at a time.
std::uint32_t Crc(std::span<const std::uint8_t> bytes)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Data is a view into the bytes given to Chunks, so a chunk is valid only as long as they are.
struct Chunk {
    std::string Type;
    std::span<const std::uint8_t> Data;
};

// Lists the chunks up to and including IEND, or until too few bytes are left for another; a
// missing IEND is no error here.
std::vector<Chunk> Chunks(std::span<const std::uint8_t> bytes, std::string_view name)
{
    if (bytes.size() < 8 || !std::equal(Signature, Signature + 8, bytes.begin()))
        ThrowFormat(name, "not a PNG file");
    std::vector<Chunk> out;
    std::size_t at = 8;
    // An empty chunk still takes 12 bytes: length, type and CRC of 4 each.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = Big32(&bytes[at]);
        // The loop condition keeps this subtraction from wrapping. In a file of 50 bytes with `at`
        // 8, the longest length accepted is 30.
        if (length > bytes.size() - at - 12)
            ThrowFormat(name, "a PNG chunk runs past the end of the file", at);
        out.push_back({std::string(reinterpret_cast<const char*>(&bytes[at + 4]), 4), bytes.subspan(at + 8, length)});
        at += 12 + length;
        if (out.back().Type == "IEND")
            break;
    }
    return out;
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data)
{
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so it starts here.
    const std::size_t from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc(std::span<const std::uint8_t>(out).subspan(from)));
}

// Dispose says what happens to the canvas after the frame is kept: 1 clears the frame's area, 2
// puts back what was there before, 0 leaves it. Blend 1 lays the frame over the canvas, 0
// replaces.
struct FrameControl {
    std::uint32_t Width = 0, Height = 0, Left = 0, Top = 0;
    std::uint8_t Dispose = 0, Blend = 0;
    std::vector<std::uint8_t> Data; // the frame's compressed image data
};

} // namespace

// Whichever of acTL and IDAT comes first decides. The whole file is split before the search, so a
// broken chunk length gives false even after an acTL.
bool IsApng(std::span<const std::uint8_t> bytes)
{
    try {
        for (const Chunk& c : Chunks(bytes, ""))
            if (c.Type == "acTL")
                return true;
            else if (c.Type == "IDAT")
                return false;
    } catch (const Error&) {
    }
    return false;
}

std::vector<KitPicture> DecodeApngFrames(std::span<const std::uint8_t> bytes, std::string_view name)
{
    const std::vector<Chunk> chunks = Chunks(bytes, name);
    if (chunks.empty() || chunks[0].Type != "IHDR" || chunks[0].Data.size() != 13)
        ThrowFormat(name, "a PNG file starts with its header");
    const std::span<const std::uint8_t> header = chunks[0].Data;
    const std::uint32_t canvasWidth = Big32(&header[0]), canvasHeight = Big32(&header[4]);
    if (canvasWidth == 0 || canvasHeight == 0 || canvasWidth > MaxPictureSide || canvasHeight > MaxPictureSide ||
        std::int64_t{canvasWidth} * canvasHeight > MaxPicturePixels)
        ThrowFormat(name, "the animation is too large");
    // What every frame's own PNG needs besides its data: palette, transparency, colour information.
    std::vector<const Chunk*> shared;
    std::vector<FrameControl> frames;
    bool seenData = false;
    std::array<bool, 256> clear{}; // palette entries the transparency chunk makes fully transparent
    for (const Chunk& c : chunks) {
        if (c.Type == "fcTL") {
            if (c.Data.size() < 26)
                ThrowFormat(name, "a frame control chunk is too short");
            FrameControl f;
            // Bytes 0 to 3 are the sequence number and 20 to 23 the frame's delay; neither is
            // used.
            f.Width = Big32(&c.Data[4]);
            f.Height = Big32(&c.Data[8]);
            f.Left = Big32(&c.Data[12]);
            f.Top = Big32(&c.Data[16]);
            f.Dispose = c.Data[24];
            f.Blend = c.Data[25];
            // Left and Top are tested first so that the subtractions cannot wrap. On a canvas 100
            // wide, a frame at Left 60 may be at most 40 wide.
            if (f.Width == 0 || f.Height == 0 || f.Left > canvasWidth || f.Top > canvasHeight ||
                f.Width > canvasWidth - f.Left || f.Height > canvasHeight - f.Top)
                ThrowFormat(name, "a frame lies outside the animation");
            frames.push_back(std::move(f));
        } else if (c.Type == "IDAT") {
            seenData = true;
            // Image data before any frame control is the default image, not a frame.
            if (!frames.empty() && frames.size() == 1)
                frames.back().Data.insert(frames.back().Data.end(), c.Data.begin(), c.Data.end());
        } else if (c.Type == "fdAT") {
            if (frames.empty() || c.Data.size() < 4)
                ThrowFormat(name, "frame data without its frame control chunk");
            // The first 4 bytes are a sequence number; what follows continues the compressed
            // stream just as IDAT data would.
            frames.back().Data.insert(frames.back().Data.end(), c.Data.begin() + 4, c.Data.end());
        } else if (!seenData && c.Type != "IHDR" && c.Type != "acTL" && c.Type != "IEND") {
            // The pointers stay good because `chunks` is const and lives until the function
            // returns.
            shared.push_back(&c);
            if (c.Type == "tRNS" && header[9] == 3)
                for (std::size_t k = 0; k < c.Data.size(); ++k)
                    clear[k] = c.Data[k] == 0;
        }
    }
    if (frames.empty())
        ThrowFormat(name, "the animation has no frames");

    // Colour type 3 means palette indices, one byte a pixel; otherwise the canvas holds three
    // colour bytes a pixel. Alpha has its own plane in both cases.
    const bool paletted = header[9] == 3;
    const std::size_t w = canvasWidth, h = canvasHeight, bpp = paletted ? 1 : 3;
    std::vector<std::uint8_t> canvas(w * h * bpp, 0), alpha(w * h, 0);
    std::vector<KitPicture> out;
    KitPicture first;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const FrameControl& f = frames[n];
        std::vector<std::uint8_t> png(Signature, Signature + 8);
        std::vector<std::uint8_t> ihdr(header.begin(), header.end());
        // Only the size changes; depth, colour type and the rest stay. A width of 300 is written
        // as 0, 0, 1, 44.
        for (int k = 0; k < 4; ++k) {
            ihdr[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(f.Width >> (24 - 8 * k));
            ihdr[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(f.Height >> (24 - 8 * k));
        }
        PutChunk(png, "IHDR", ihdr);
        // These go before the image data, where a PNG reader expects palette and transparency.
        for (const Chunk* c : shared)
            PutChunk(png, c->Type, c->Data);
        PutChunk(png, "IDAT", f.Data);
        PutChunk(png, "IEND", {});
        const KitPicture p = ReadGraphicBytes(png, ".PNG", std::string(name) + " frame " + std::to_string(n + 1));
        // The loops below index the picture by the frame's size and pixel form, so one that was
        // read differently must stop here.
        if ((p.BitsPerPixel == 8) != paletted || p.Width != static_cast<int>(f.Width) ||
            p.Height != static_cast<int>(f.Height))
            ThrowFormat(name, "frame " + std::to_string(n + 1) + " does not read as its header says");
        if (n == 0)
            first = p;
        // Has to be taken before the frame is drawn; for the other dispose codes the copy is
        // spared.
        const std::vector<std::uint8_t> savedCanvas = f.Dispose == 2 ? canvas : std::vector<std::uint8_t>{};
        const std::vector<std::uint8_t> savedAlpha = f.Dispose == 2 ? alpha : std::vector<std::uint8_t>{};
        for (std::size_t y = 0; y < f.Height; ++y)
            for (std::size_t x = 0; x < f.Width; ++x) {
                // On a canvas 100 wide with the frame 10 wide at Left 5, Top 2, pixel x 3, y 1 is
                // 13 in the frame and 308 on the canvas.
                const std::size_t i = y * f.Width + x, at = (f.Top + y) * w + f.Left + x;
                if (paletted) {
                    const std::uint8_t v = p.Pixels[i];
                    if (clear[v] && f.Blend == 1)
                        continue;
                    canvas[at] = v;
                    // Alpha is all or nothing for paletted frames: a palette entry that is only
                    // partly transparent counts as opaque.
                    alpha[at] = clear[v] ? 0 : 255;
                    continue;
                }
                const unsigned a = p.Alpha.empty() ? 255u : p.Alpha[i];
                if (f.Blend == 1 && a < 255) { // over what is there
                    const unsigned below = alpha[at];
                    // Colours are stored unweighted, so each is weighted by its alpha and the sum
                    // divided by the total. With a 128 over an opaque pixel, total is 128 + 127 =
                    // 255, and 200 over 100 gives (25600 + 12700) / 255 = 150. A total of 0 gives
                    // black and avoids the division.
                    const unsigned total = a + below * (255 - a) / 255;
                    for (std::size_t c = 0; c < 3; ++c)
                        canvas[3 * at + c] = static_cast<std::uint8_t>(
                            total == 0 ? 0
                                       : (p.Pixels[3 * i + c] * a + canvas[3 * at + c] * below * (255 - a) / 255) / total);
                    alpha[at] = static_cast<std::uint8_t>(total);
                } else {
                    std::memcpy(&canvas[3 * at], &p.Pixels[3 * i], 3);
                    alpha[at] = static_cast<std::uint8_t>(a);
                }
            }
        // The copy is made before the dispose step, which only prepares the canvas for the next
        // frame.
        KitPicture frame;
        frame.Width = static_cast<int>(w);
        frame.Height = static_cast<int>(h);
        frame.BitsPerPixel = paletted ? 8 : 24;
        frame.Pixels = canvas;
        // An empty Alpha stands for a fully opaque picture, as it does when a frame is read above.
        if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 255; }))
            frame.Alpha = alpha;
        if (paletted) {
            // All frames were built with the same shared palette chunk, so the first one's palette
            // serves for each.
            frame.Palette = first.Palette;
            frame.PaletteSize = first.PaletteSize;
        }
        out.push_back(std::move(frame));
        if (f.Dispose == 1) {
            // Clearing the alpha is enough: the old colours stay, but a later 24-bit blend weights
            // them by 0.
            for (std::size_t y = 0; y < f.Height; ++y)
                std::fill_n(&alpha[(f.Top + y) * w + f.Left], f.Width, std::uint8_t{0});
        } else if (f.Dispose == 2) {
            canvas = savedCanvas;
            alpha = savedAlpha;
        }
    }
    return out;
}

} // namespace zev

// Our GIF encoder and decoder side by side with giflib on the same pictures: every bitmap of the
// demo PIG (when the real data is there) and a 40-frame 320 x 200 animation. Byte counts are
// reported as counters, so bench/gif-ratios.sh can print time and size ratios.
#include "core/base/FileIo.h"
#include "core/gif/GifReader.h"
#include "core/gif/GifWriter.h"
#include "core/images/BitmapCodec.h"
#include "core/images/PigFile.h"
#include "core/images/GamePaletteData.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using zev::Bytes;

// Pixels holds Width x Height x Frames palette indices, one byte each, row by row.
struct Picture {
    std::uint16_t Width, Height;
    Bytes Pixels; // frames one after another
    int Frames = 1;
};

const zev::GamePaletteData& GamePalette()
{
    static const zev::GamePaletteData palette(zev::FallbackPalette());
    return palette;
}

// Flattens the game palette into red, green, blue triples, so index i starts at byte 3 * i. Both
// encoders call this for each picture, so its cost falls on both sides.
zev::GifPalette Palette()
{
    zev::GifPalette p{};
    std::copy(GamePalette().RgbTable().begin(), GamePalette().RgbTable().end(), p.begin());
    return p;
}

// Returns an empty list when the PIG is absent. The callers test for that to skip a case or to
// fall back to a made-up pattern.
std::vector<Picture> DemoBitmaps()
{
    std::vector<Picture> out;
    const std::string path = std::string(ZEV_REALDATA_DIR) + "/d2demo/D2DEMO.PIG";
    if (!std::filesystem::exists(path))
        return out;
    auto file = std::make_shared<const Bytes>(zev::ReadWholeFile(path));
    zev::PigContents pig = zev::ParsePigHeaders(*file, "D2DEMO.PIG");
    const auto source = zev::BitmapSource::InMemory(file, pig.DataStart, "D2DEMO.PIG");
    for (const auto& t : pig.Bitmaps)
        out.push_back({t->Width, t->Height, zev::DecodeToRaw(source, *t, GamePalette())});
    return out;
}

// 40 frames of 320 x 200: demo bitmaps tiled and scrolling, or a moving pattern without them.
Picture Animation(const std::vector<Picture>& bitmaps)
{
    Picture a{320, 200, {}, 40};
    a.Pixels.resize(std::size_t{320} * 200 * 40);
    for (int f = 0; f < 40; ++f)
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                std::uint8_t v;
                if (!bitmaps.empty()) {
                    // Each 64 x 64 cell shows one bitmap, in five columns and four rows, the last
                    // row only 8 lines high. The pixel at x 130, y 70 lies in column 2, row 1 and
                    // so takes bitmap 307; the modulo wraps the index when there are fewer.
                    const Picture& b = bitmaps[static_cast<std::size_t>(300 + (x / 64) + 5 * (y / 64)) % bitmaps.size()];
                    // The bitmap repeats to fill its cell, and its content moves 3 pixels left and
                    // 1 up with each frame.
                    const int bx = (x + f * 3) % b.Width;
                    const int by = (y + f) % b.Height;
                    v = b.Pixels[static_cast<std::size_t>(by * b.Width + bx)];
                } else {
                    // Division binds tighter than the XOR, so this combines the numbers of 8-pixel
                    // columns and rows. In frame 0, x 16 and y 8 give 2 ^ 1 = 3, hence colour 21.
                    // Values stay below 200.
                    v = static_cast<std::uint8_t>(((x + f * 4) / 8 ^ y / 8) * 7 % 200);
                }
                a.Pixels[(static_cast<std::size_t>(f) * 200 + static_cast<std::size_t>(y)) * 320 + static_cast<std::size_t>(x)] = v;
            }
    return a;
}

// Decoded on first use and kept, so every case works on the same pictures.
const std::vector<Picture>& Bitmaps()
{
    static const std::vector<Picture> b = DemoBitmaps();
    return b;
}

const Picture& Anim()
{
    static const Picture a = Animation(Bitmaps());
    return a;
}

// giflib's output callback: UserData is the pointer given to EGifOpen. Returning n reports the
// whole block as written; giflib takes another count as a write error.
int WriteToVector(GifFileType* gif, const GifByteType* bytes, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

// Writes the picture with one global colour map and every frame at full size, nothing cropped to
// the part that changed.
Bytes GiflibEncode(const Picture& p, bool loop, int delay)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    // Selects GIF89a, the version that defines the extension blocks written below.
    EGifSetGifVersion(gif, true);
    const zev::GifPalette pal = Palette();
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {pal[static_cast<std::size_t>(i) * 3], pal[static_cast<std::size_t>(i) * 3 + 1],
                      pal[static_cast<std::size_t>(i) * 3 + 2]};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, p.Width, p.Height, 8, 0, map);
    if (loop) {
        // The customary looping extension: an 11-byte application identifier, then a block whose
        // last two bytes are the repeat count, low byte first.
        static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType count[] = {1, 0xF8, 0x7F};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, app);
        EGifPutExtensionBlock(gif, 3, count);
        EGifPutExtensionTrailer(gif);
    }
    const std::size_t frame = std::size_t{p.Width} * p.Height;
    for (int f = 0; f < p.Frames; ++f) {
        // The delay is in hundredths of a second, low byte first, so 10 means a tenth of a second.
        // The last byte is the transparent index. This block must come before the image it applies
        // to.
        const GifByteType gce[] = {0x09, static_cast<GifByteType>(delay & 0xFF), static_cast<GifByteType>(delay >> 8), 255};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        // The null map makes the frame use the global one.
        EGifPutImageDesc(gif, 0, 0, p.Width, p.Height, false, nullptr);
        // giflib takes one row per call, through a pointer that is not const, hence the cast.
        for (int y = 0; y < p.Height; ++y)
            EGifPutLine(gif, const_cast<GifPixelType*>(p.Pixels.data() + static_cast<std::size_t>(f) * frame +
                                                       static_cast<std::size_t>(y) * p.Width),
                        p.Width);
    }
    EGifCloseFile(gif, &error);
    // giflib keeps its own copy of the map, so closing the file does not free this one.
    GifFreeMapObject(map);
    return out;
}

// Takes the same palette, delay and loop choice as GiflibEncode, so that the sizes can be
// compared.
Bytes OurEncode(const Picture& p, bool loop, int delay)
{
    return zev::EncodeGif(p.Pixels, Palette(), p.Width, p.Height, 1, 255, static_cast<std::uint16_t>(delay),
                         loop ? zev::GifLoop::Forever : zev::GifLoop::Once);
}

// A read position in a file held in memory. Data is borrowed and must outlive the decoding; Pos
// never passes its end.
struct Reader {
    const Bytes* Data;
    std::size_t Pos;
};

// Hands over at most what is left: with 10 bytes remaining and 256 asked for, it copies and
// returns 10. At the end it returns 0, which giflib sees as a short read.
int ReadFromVector(GifFileType* gif, GifByteType* bytes, int n)
{
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), r->Data->size() - r->Pos);
    std::memcpy(bytes, r->Data->data() + r->Pos, take);
    r->Pos += take;
    return static_cast<int>(take);
}

// Decodes the whole file but returns the pixel count of the first image only, or 0 when there is
// none.
std::size_t GiflibDecode(const Bytes& file)
{
    Reader r{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&r, ReadFromVector, &error);
    DGifSlurp(gif);
    const std::size_t n = gif->ImageCount > 0 ? static_cast<std::size_t>(gif->SavedImages[0].ImageDesc.Width) *
                                                    static_cast<std::size_t>(gif->SavedImages[0].ImageDesc.Height)
                                              : 0;
    // Closing frees SavedImages, so the size has to be read before this.
    DGifCloseFile(gif, &error);
    return n;
}

// The pictures of a case: the demo bitmaps one file each, or the animation as one file.
template <bool Ours>
void EncodeBitmaps(benchmark::State& state)
{
    if (Bitmaps().empty()) {
        state.SkipWithError("real game data not found");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Starting from zero in each iteration makes the counter the size of one pass, however
        // many iterations run.
        bytes = 0;
        for (const auto& b : Bitmaps())
            bytes += (Ours ? OurEncode(b, false, 0) : GiflibEncode(b, false, 0)).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Needs no skip, since Anim() has a pattern to show without the demo data.
template <bool Ours>
void EncodeAnimation(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = (Ours ? OurEncode(Anim(), true, 10) : GiflibEncode(Anim(), true, 10)).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Decoding reads the same files for both: giflib's output for the bitmaps, and the animation's
// frames as single-frame files (DGifSlurp reads every frame, our reader only the first).
const std::vector<Bytes>& DecodeFiles()
{
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> f;
        for (const auto& b : Bitmaps())
            f.push_back(GiflibEncode(b, false, 0));
        return f;
    }();
    return files;
}

// Cuts the animation into its 40 frames and encodes each as a file of its own. A frame is 64000
// bytes, so frame 1 covers bytes 64000 to 127999.
const std::vector<Bytes>& AnimFrameFiles()
{
    static const std::vector<Bytes> files = [] {
        std::vector<Bytes> f;
        const std::size_t frame = 320 * 200;
        for (int i = 0; i < 40; ++i) {
            Picture one{320, 200, Bytes(Anim().Pixels.begin() + static_cast<std::ptrdiff_t>(i * frame),
                                        Anim().Pixels.begin() + static_cast<std::ptrdiff_t>((i + 1) * frame)), 1};
            f.push_back(GiflibEncode(one, false, 0));
        }
        return f;
    }();
    return files;
}

template <bool Ours, bool AnimationFrames>
void Decode(benchmark::State& state)
{
    // Fetching the files here builds them before the timed loop. Only the bitmap list can be
    // empty; the animation always gives 40 files.
    const auto& files = AnimationFrames ? AnimFrameFiles() : DecodeFiles();
    if (files.empty()) {
        state.SkipWithError("real game data not found");
        return;
    }
    std::size_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        // Our count is the size of the decoded buffer, giflib's comes from the image's stated
        // width and height.
        for (const auto& f : files)
            pixels += Ours ? zev::DecodeGif(f).Picture.Pixels.size() : GiflibDecode(f);
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

// Each case is registered twice, the part after the slash telling whose code runs.
BENCHMARK_TEMPLATE(EncodeBitmaps, true)->Name("EncodeDemoBitmaps/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(EncodeBitmaps, false)->Name("EncodeDemoBitmaps/giflib")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(EncodeAnimation, true)->Name("EncodeAnimation40x320x200/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(EncodeAnimation, false)->Name("EncodeAnimation40x320x200/giflib")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Decode, true, false)->Name("DecodeDemoBitmaps/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Decode, false, false)->Name("DecodeDemoBitmaps/giflib")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Decode, true, true)->Name("DecodeAnimationFrames/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Decode, false, true)->Name("DecodeAnimationFrames/giflib")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The sample bitmaps: a small groupa.pig with a bitmap in every image category (stills and
// animations, compressed and not, transparent and see-through pixels, one of 640 x 480, one 256
// pixels wide) and a hoard.ham of the game's fixed size.
#include "tool/Commands.h"

#include "core/base/ByteWriter.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/images/BitmapCodec.h"
#include "core/images/HoardHam.h"
#include "core/images/PigRebuild.h"
#include "core/base/Recognisers.h"

#include <cmath>
#include <functional>

namespace zev::tool {

namespace {

using PixelFn = std::function<std::uint8_t(unsigned x, unsigned y)>;

Bytes Paint(unsigned w, unsigned h, const PixelFn& f)
{
    Bytes p(std::size_t{w} * h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            p[std::size_t{y} * w + x] = f(x, y);
    return p;
}

void Add(TextureList& list, const std::string& name, std::uint8_t frame, unsigned w, unsigned h, const Bytes& pixels,
         bool compress)
{
    auto t = std::make_unique<Texture>();
    t->SetName(name);
    t->frame = frame;
    t->SetSize(w, h);
    EncodedBitmap e = EncodePixels(pixels, w, h);
    if (compress && e.Compressed) {
        t->Data = e.Block;
        t->type1 = e.ApplyFlags(0);
    } else {
        t->Data = pixels;
        EncodedBitmap plain = e;
        plain.Compressed = false;
        t->type1 = plain.ApplyFlags(0);
    }
    t->type2 = pixels[pixels.size() / 2];
    list.push_back(std::move(t));
}

double Dist(unsigned x, unsigned y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

void MakeGroupaPig(const std::string& path)
{
    TextureList list;
    // Items: a spinning power-up, five frames, on a transparent background.
    for (unsigned f = 0; f < 5; ++f)
        Add(list, "pwr01", static_cast<std::uint8_t>(64 + f), 16, 16, Paint(16, 16, [f](unsigned x, unsigned y) {
                double d = Dist(x, y, 7.5, 7.5);
                if (d > 7.5)
                    return std::uint8_t{255};
                unsigned band = (x + f * 3) % 16 < 8 ? 0 : 1;
                return static_cast<std::uint8_t>(d < 3 ? 215 : 30 + band * 6 + static_cast<unsigned>(d));
            }), true);
    // Weapons: stored uncompressed.
    Add(list, "laser", 0, 32, 32, Paint(32, 32, [](unsigned x, unsigned y) {
            return static_cast<std::uint8_t>((x * 7 + y * 13) % 200);
        }), false);
    // Cockpit: 640 x 480 (size bits above 255), its window transparent.
    Add(list, "cockpit", 0, 640, 480, Paint(640, 480, [](unsigned x, unsigned y) {
            if (y < 300 && x > 60 && x < 580)
                return std::uint8_t{255};
            return static_cast<std::uint8_t>(216 + (x / 40 + y / 40) % 30);
        }), true);
    // Floors and ceilings: see-through holes.
    Add(list, "ceil014", 0, 64, 64, Paint(64, 64, [](unsigned x, unsigned y) {
            if ((x / 8 + y / 8) % 4 == 0)
                return std::uint8_t{254};
            return static_cast<std::uint8_t>(43 + (x ^ y) % 5);
        }), false);
    // Walls and doors: a door opening over four frames, and a wall 256 pixels wide.
    for (unsigned f = 0; f < 4; ++f)
        Add(list, "door01", static_cast<std::uint8_t>(64 + f), 64, 64, Paint(64, 64, [f](unsigned x, unsigned y) {
                unsigned gap = f * 10;
                if (x >= 32 - gap && x < 32 + gap)
                    return std::uint8_t{255};
                return static_cast<std::uint8_t>(x == 0 || y == 0 || x == 63 || y == 63 ? 216 : 86 + (y / 16) % 3);
            }), true);
    Add(list, "rock01", 0, 256, 32, Paint(256, 32, [](unsigned x, unsigned y) {
            return static_cast<std::uint8_t>(72 + ((x / 4) * 7 + (y / 4) * 3) % 6);
        }), true);
    // Robot textures.
    Add(list, "rbot012", 0, 64, 64, Paint(64, 64, [](unsigned x, unsigned y) {
            return static_cast<std::uint8_t>(220 + (x % 9 == 0 ? 20 : (y / 8) % 10));
        }), true);
    // Effects: an explosion of three frames.
    for (unsigned f = 0; f < 3; ++f)
        Add(list, "exp03", static_cast<std::uint8_t>(64 + f), 32, 32, Paint(32, 32, [f](unsigned x, unsigned y) {
                double d = Dist(x, y, 15.5, 15.5);
                if (d > 5 + 5.0 * f)
                    return std::uint8_t{255};
                return static_cast<std::uint8_t>(d < 3 ? 215 : 180 + static_cast<unsigned>(d) % 6);
            }), true);
    // Other: a name the description tables do not know.
    Add(list, "sample", 0, 16, 16, Paint(16, 16, [](unsigned x, unsigned y) {
            return static_cast<std::uint8_t>(x * 16 + y);
        }), true);

    MainPig pig;
    pig.PigList = std::move(list);
    RebuildMainPig(pig, path);
}

void WritePalette(ByteWriter& w, unsigned shift)
{
    for (unsigned i = 0; i < 256; ++i) {
        w.U8(static_cast<std::uint8_t>((i >> 2) & 63));
        w.U8(static_cast<std::uint8_t>(((i >> 2) + shift) & 63));
        w.U8(static_cast<std::uint8_t>(63 - (i >> 2)));
    }
}

void WriteSound(ByteWriter& w, std::uint32_t samples, double hz, double rate)
{
    w.U32(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        w.U8(static_cast<std::uint8_t>(128 + 60 * std::sin(2 * 3.14159265358979 * hz * i / rate)));
}

void MakeHoardHam(const std::string& path)
{
    ByteWriter w;
    // The orb animation: eight frames of 64 x 64.
    const unsigned frames = 8, side = 64;
    w.U16(frames);
    w.U16(side);
    w.U16(side);
    WritePalette(w, 0);
    for (unsigned f = 0; f < frames; ++f) {
        Bytes p = Paint(side, side, [f](unsigned x, unsigned y) {
            double d = Dist(x, y, 31.5, 31.5);
            if (d > 28)
                return std::uint8_t{255};
            return static_cast<std::uint8_t>((static_cast<unsigned>(d * 8) + f * 24) % 250);
        });
        w.Bytes(p);
    }
    w.Buffer.resize(HoardSecondBitmap, 0);
    // Two small icons; they and their palettes fill the place before the sounds.
    w.U16(12);
    w.U16(12);
    WritePalette(w, 20);
    w.Bytes(Paint(12, 12, [](unsigned x, unsigned y) { return static_cast<std::uint8_t>(x == y || x == 11 - y ? 200 : 255); }));
    w.U16(10);
    w.U16(10);
    WritePalette(w, 40);
    w.Bytes(Paint(10, 10, [](unsigned x, unsigned y) { return static_cast<std::uint8_t>((x + y) * 12); }));
    w.Buffer.resize(HoardSoundDataStart, 0);
    // Three pairs, 11 kHz then 22 kHz, exactly filling the file.
    for (auto [n, hz] : {std::pair{11025u, 440.0}, std::pair{8000u, 660.0}, std::pair{18112u, 330.0}}) {
        WriteSound(w, n, hz, 11025);
        WriteSound(w, 2 * n, hz, 22050);
    }
    w.Buffer.resize(HamFileSize, 0);
    WriteWholeFile(path, w.Buffer);
}

} // namespace

void MakeSamplePig(const std::string& dir)
{
    MakeGroupaPig(JoinPath(dir, "groupa.pig"));
    MakeHoardHam(JoinPath(dir, "hoard.ham"));
}

} // namespace zev::tool

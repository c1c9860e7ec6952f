/*
 * Reads a hoard animation file into textures and sounds. The layout is fixed: an animation with
 * its palette at the start, two single bitmaps from a set offset, and the sounds from another.
 * Sizes are checked against those offsets before pixels are read, and a bad size raises a format
 * error that names the bitmap or the frame count. The file loader first filters by type and exact
 * length, then hands the bytes to the parser.
 */
#include "core/images/HoardHam.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/base/Recognisers.h"

namespace zev {

namespace {

// Consumes 768 bytes and scales 6-bit components to 8 bits, 63 becoming 252.
RgbPalette ReadPalette(ByteReader& r)
{
    auto p = r.Array<768>();
    RgbPalette out{};
    for (std::size_t i = 0; i < p.size(); ++i)
        out[i] = static_cast<std::uint8_t>(p[i] * 4);
    return out;
}

void CheckSide(const std::string& file, const char* bitmap, unsigned w, unsigned h, std::uint64_t at)
{
    // The records keep only the low 8 bits of the size (no size bits), so larger sides cannot be shown.
    if (w > 255 || h > 255)
        ThrowFormat(file, std::string(bitmap) + " is " + std::to_string(w) + " x " + std::to_string(h) +
                              "; hoard bitmaps are at most 255 x 255", at);
}

} // namespace

HoardData ParseHoardHam(std::span<const std::uint8_t> bytes, const std::string& name)
{
    ByteReader r(bytes, name);
    HoardData hoard;
    r.Require(6 + 768, "hoard animation header");
    const unsigned frames = r.U16();
    const unsigned w1 = r.U16();
    const unsigned h1 = r.U16();
    CheckSide(name, "hoard001", w1, h1, 2);
    // Frames are numbered from FirstFrame, so the last one, FirstFrame + frames - 1, must still
    // fit in a byte.
    if (frames > 256 - FirstFrame)
        ThrowFormat(name, "hoard001 has " + std::to_string(frames) + " frames; at most " +
                              std::to_string(256 - FirstFrame) + " fit the frame byte", 0);
    const std::uint64_t frameBytes = std::uint64_t{w1} * h1;
    // 774 is the 6-byte size header plus the 768-byte palette, which leaves the rest up to the
    // second bitmap for frames. The product is 64-bit, and the checks above keep it small.
    if (frames * frameBytes > HoardSecondBitmap - 774)
        ThrowFormat(name, std::to_string(frames) + " frames of " + std::to_string(w1) + " x " + std::to_string(h1) +
                              " do not fit before offset " + GroupDigits(HoardSecondBitmap), 0);
    // One palette precedes all the frames and serves each of them.
    RgbPalette pal1 = ReadPalette(r);
    r.Require(static_cast<std::size_t>(frames * frameBytes), "hoard001 frames");
    for (unsigned i = 0; i < frames; ++i) {
        hoard.Bitmaps.push_back(std::make_unique<Texture>(Texture::CreateHoard(
            r, "hoard001", static_cast<std::uint8_t>(FirstFrame + i), static_cast<std::uint8_t>(w1),
            static_cast<std::uint8_t>(h1), 0, TypeTransparent, 0, &pal1, HoardBitmapDataStart)));
        // Moves on by one frame's pixels, so the next texture starts at the next frame.
        r.Skip(static_cast<std::size_t>(frameBytes));
    }

    if (r.Size() < HoardSecondBitmap)
        r.Fail("the second hoard bitmap starts beyond the end of the file");
    // The seek is absolute because the frames may end before this offset, leaving a gap.
    r.Seek(static_cast<std::size_t>(HoardSecondBitmap));
    std::uint64_t end = HoardSecondBitmap;
    for (const char* bitmapName : {"hoard002", "hoard003"}) {
        r.Require(4 + 768, "hoard bitmap header");
        // Taken before the size is read, so an error points at the start of this bitmap's header.
        const std::uint64_t at = r.FileOffset();
        const unsigned w = r.U16();
        const unsigned h = r.U16();
        CheckSide(name, bitmapName, w, h, at);
        // `end` carries over from the first bitmap to the second, which follows it directly, so
        // the limit applies to both together. A 64 × 64 bitmap adds 4 + 768 + 4096 = 4868 bytes.
        end += 4 + 768 + std::uint64_t{w} * h;
        if (end > HoardSoundDataStart)
            ThrowFormat(name, std::string(bitmapName) + " of " + std::to_string(w) + " x " + std::to_string(h) +
                                  " does not fit before the sounds at offset " + GroupDigits(HoardSoundDataStart), at);
        RgbPalette pal = ReadPalette(r);
        r.Require(std::size_t{w} * h, bitmapName);
        hoard.Bitmaps.push_back(std::make_unique<Texture>(
            Texture::CreateHoard(r, bitmapName, 0, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h), 0,
                                  TypeTransparent, 0, &pal, HoardBitmapDataStart)));
        r.Skip(std::size_t{w} * h);
    }

    if (r.Size() < HoardSoundDataStart)
        r.Fail("the sounds start beyond the end of the file");
    hoard.Sounds = ReadHoardSounds(r, HoardSoundDataStart);
    return hoard;
}

std::optional<HoardData> LoadHoardHam(const std::string& path)
{
    if (!IsHamFile(path))
        return std::nullopt;
    auto size = RegularFileSize(path);
    // A file of another type or length is simply not a hoard file and gives no value; one that
    // passes both tests but has bad contents makes the parser throw.
    if (!size || *size != HamFileSize)
        return std::nullopt;
    Bytes bytes = ReadWholeFile(path);
    HoardData hoard = ParseHoardHam(bytes, FileNamePart(path));
    // The parser knows only the file name, so the full path is filled in here.
    hoard.Path = path;
    return hoard;
}

} // namespace zev

/*
 * Turns game bitmaps into picture files and works out the names they are saved under. SaveTexture
 * is the entry: a single bitmap or frame goes straight to WriteOne, while an animation row first
 * collects its records through AnimationFrames and then either joins the decoded frames into one
 * GIF stream or sends each to WriteOne under a numbered name. Pixels come from DecodeToRaw as game
 * colour indices; the PNG path reorders them in PngPicture, and the importer has to recognise that
 * order. SaveResult gathers the written names and the frame count along the way.
 */
#include "core/images/ImageExport.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/gif/GifWriter.h"
#include "core/images/BitmapCodec.h"
#include "core/images/BmpFile.h"
#include "core/images/ImageKit.h"
#include "core/base/ImageKitPicture.h"

#include <algorithm>
#include <array>

namespace zev {

std::string ExportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Bmp: return ".bmp";
    case ExportFormat::Gif: return ".gif";
    case ExportFormat::Pcx: return ".pcx";
    case ExportFormat::Tga: return ".tga";
    case ExportFormat::Png: return ".png";
    }
    // Reached only by a value outside the enumerators.
    return ".bmp";
}

std::string ExportFormatName(ExportFormat format) { return UpperCase(ExportExtension(format).substr(1)); }

std::optional<ExportFormat> ExportFormatFromText(std::string_view text)
{
    // Only one leading dot is dropped, so "..gif" matches nothing.
    if (!text.empty() && text.front() == '.')
        text.remove_prefix(1);
    for (ExportFormat f : {ExportFormat::Bmp, ExportFormat::Gif, ExportFormat::Pcx, ExportFormat::Tga, ExportFormat::Png})
        if (EqualsNoCase(text, ExportFormatName(f)))
            return f;
    return std::nullopt;
}

std::string ShortenName(std::string_view s)
{
    if (s.size() <= 5)
        return std::string(s);
    // Different names can shorten alike: "effect3" and "effect13" both give "effe3". The size test
    // above also keeps back() away from an empty string.
    return std::string(s.substr(0, 4)) + s.back();
}

std::string FrameNumberText(int frame) { return IntToStrZero(frame - 63, 2); }

std::string NormaliseDelay(std::string_view text)
{
    const long v = StrToIntOrZero(text);
    if (v <= 0) // not a number, 0, or below the spin button's range
        return "0";
    if (v > MaxExportDelay)
        return std::to_string(MaxExportDelay);
    return std::to_string(v);
}

std::string SpinDelay(std::string_view text, DelayStep step)
{
    // Normalising first means the step starts from a value in range: "abc" stepped up gives "1",
    // "40000" stepped down gives "32759".
    long v = StrToIntOrZero(NormaliseDelay(text));
    if (step == DelayStep::Up && v <= MaxExportDelay - 1)
        ++v;
    else if (step == DelayStep::Down && v > 0)
        --v;
    return std::to_string(v);
}

std::string SuggestFileName(const Texture& texture, ImageRow row, const ExportOptions& options,
                            std::string_view source)
{
    const std::string ext = ExportExtension(options.Format);
    std::string name;
    // With "effect3" and PNG, frame 66 gives "effe3_03.png" and an animation saved frame by frame
    // gives "effe3_01.png", the name of its first file. SaveTexture takes the "_01" off again to
    // find the base.
    if (row == ImageRow::Frame)
        name = ShortenName(texture.Name) + "_" + FrameNumberText(texture.frame) + ext;
    else if (row == ImageRow::Animation && !options.OneAnimatedFile())
        name = ShortenName(texture.Name) + "_01" + ext;
    else
        name = texture.Name + ext;
    CheckPlainFileName(name, source);
    return name;
}

std::string EngineFileName(const Texture& texture, ImageRow row, const ExportOptions& options, std::string_view source)
{
    std::string name = texture.Name;
    // Frame 66 of "robot" becomes "robot#2"; a record numbered below FirstFrame keeps its plain
    // name even on a frame row.
    if (row == ImageRow::Frame && texture.frame >= FirstFrame)
        name += "#" + std::to_string(texture.frame - FirstFrame);
    name += ExportExtension(options.Format);
    CheckPlainFileName(name, source);
    return name;
}

namespace {

struct NameKey {
    std::string Key; // upper-cased name and three-digit frame
    // Not owned: it points into the caller's TextureList, as do the pointers AnimationFrames
    // returns, so that list must outlive them.
    const Texture* Record;
};

// The zero padding makes text order equal number order; without it frame 100 would sort before
// frame 99.
std::string KeyOf(const Texture& t) { return UpperCase(t.Name) + IntToStrZero(t.frame, 3); }

} // namespace

std::vector<const Texture*> AnimationFrames(const TextureList& bitmaps, const Texture& first)
{
    // Built in list order; a later record with the same key replaces the earlier one.
    std::vector<NameKey> byName;
    byName.reserve(bitmaps.size());
    for (const auto& t : bitmaps)
        byName.push_back({KeyOf(*t), t.get()});
    // The sort must be stable: equal keys stay in list order, so the loop below, which overwrites
    // on a repeated key, ends with the last record of the list.
    std::stable_sort(byName.begin(), byName.end(), [](const NameKey& a, const NameKey& b) { return a.Key < b.Key; });
    std::vector<NameKey> unique;
    for (auto& e : byName) {
        if (!unique.empty() && unique.back().Key == e.Key)
            unique.back() = e;
        else
            unique.push_back(e);
    }
    std::vector<const Texture*> frames;
    const std::string key = KeyOf(first);
    auto it = std::lower_bound(unique.begin(), unique.end(), key,
                               [](const NameKey& e, const std::string& k) { return e.Key < k; });
    // Also the way out when `first` is not in the list at all.
    if (it == unique.end() || it->Key != key)
        return frames;
    // The count starts at FirstFrame whatever `first` is, so a still or a later frame such as 65
    // fails the first test and gives an empty list. A gap ends the walk: 64, 65, 67 gives two
    // frames.
    int expected = FirstFrame;
    for (; it != unique.end() && it->Record->frame == expected; ++it, ++expected)
        frames.push_back(it->Record);
    return frames;
}

KitPicture TexturePicture(const BitmapSource& source, const Texture& texture, const GamePaletteData& game)
{
    KitPicture p;
    p.Width = texture.Width;
    p.Height = texture.Height;
    p.BitsPerPixel = 8;
    // One game colour index per pixel. Alpha is not set here, so only PngPicture adds
    // transparency; PCX and TGA show colour 255 as an ordinary palette entry.
    p.Pixels = DecodeToRaw(source, texture, game);
    std::copy(game.RgbTable().begin(), game.RgbTable().end(), p.Palette.begin());
    p.PaletteSize = 256;
    return p;
}

namespace {

// `frames` holds the pictures one after another without separators, so each must be exactly the
// size of `t`; SaveTexture cuts or pads those that differ. False means the GIF was not written,
// and the callers then leave it out of the result.
bool WriteGifFile(const std::string& fileName, std::span<const std::uint8_t> frames, const Texture& t,
                  const ExportOptions& options, const GamePaletteData& game, std::uint16_t delay, GifLoop loop)
{
    GifPalette palette{};
    std::copy(game.RgbTable().begin(), game.RgbTable().end(), palette.begin());
    return WriteGif(fileName, frames, palette, t.Width, t.Height, options.Transparent ? 1 : 0, TransparentColour,
                    delay, loop);
}

// Colour 255 first where it shows (see-through), so that the file's transparency chunk is one
// entry long instead of 256, and the palette only as long as the colours in use need; the importer
// knows that order (GamePaletteOrderOf).
KitPicture PngPicture(KitPicture p)
{
    std::array<bool, 256> used{};
    for (const std::uint8_t v : p.Pixels)
        used[v] = true;
    const unsigned shift = used[TransparentColour] ? 1 : 0;
    // The length is the highest index in use after the shift, plus one. With colours 3 and 255 in
    // use, 3 moves to 4 and 255 wraps to 0, giving 5 entries; with colour 3 alone it is 4.
    // Starting at 1 keeps the palette from being empty.
    unsigned entries = 1;
    for (unsigned k = 0; k < 256; ++k)
        if (used[k])
            entries = std::max(entries, ((k + shift) & 255) + 1);
    if (shift != 0) {
        p.Alpha.assign(p.Pixels.size(), 255);
        for (std::size_t i = 0; i < p.Pixels.size(); ++i) {
            // The alpha has to be taken before the next line changes the index. There the cast
            // wraps 255 + 1 to 0, while 0 becomes 1 and 254 becomes 255.
            p.Alpha[i] = p.Pixels[i] == TransparentColour ? 0 : 255;
            p.Pixels[i] = static_cast<std::uint8_t>(p.Pixels[i] + 1);
        }
        // Moves the last colour's three bytes to the front and every other colour up one entry,
        // matching the indices raised above. Both must change together or the picture shows wrong
        // colours.
        std::rotate(p.Palette.begin(), p.Palette.end() - 3, p.Palette.end());
    } else {
        p.Alpha.clear();
    }
    std::fill(p.Palette.begin() + 3 * entries, p.Palette.end(), 0);
    p.PaletteSize = static_cast<int>(entries);
    return p;
}

void WriteOne(const std::string& fileName, const Texture& t, const ExportOptions& options,
              const BitmapSource& source, const GamePaletteData& game, SaveResult& result)
{
    switch (options.Format) {
    case ExportFormat::Bmp: TextureToBmpFile(source, fileName, t, game); break;
    case ExportFormat::Gif: {
        const Bytes raw = DecodeToRaw(source, t, game);
        // A still is a GIF of one frame, with no delay and no looping. On failure the return skips
        // the push below, so Files lists only what was written.
        if (!WriteGifFile(fileName, raw, t, options, game, 0, GifLoop::Once))
            return;
        break;
    }
    case ExportFormat::Pcx:
    case ExportFormat::Tga: WriteGraphicFile(fileName, TexturePicture(source, t, game)); break;
    case ExportFormat::Png: WriteGraphicFile(fileName, PngPicture(TexturePicture(source, t, game))); break;
    }
    result.Files.push_back(fileName);
}

} // namespace

SaveResult SaveTexture(const Texture& texture, const std::string& fileName, ImageRow row,
                       const ExportOptions& options, const BitmapSource& source, const TextureList& bitmaps,
                       const GamePaletteData& game, SaveMessage message)
{
    SaveResult result;
    if (row != ImageRow::Animation) {
        WriteOne(fileName, texture, options, source, game, result);
        result.Frames = 1;
        return result;
    }

    const std::string dir = DirectoryPart(fileName);
    const std::string file = FileNamePart(fileName);
    // Four characters are cut because every export extension is a dot and three letters; a name of
    // four characters or fewer leaves an empty base.
    std::string base = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
    // A chosen name like robot_01 already carries the frame part.
    if (base.size() >= 6 && base[5] == '_')
        base = base.substr(0, 5);
    else
        base = ShortenName(base);
    result.Base = base;
    const std::string ext = ExportExtension(options.Format);

    // Empty when `texture` does not start an animation; saving frame by frame then writes no file.
    const auto frames = AnimationFrames(bitmaps, texture);
    Bytes stream;
    for (const Texture* f : frames) {
        const std::string frameName = dir + base + "_" + FrameNumberText(f->frame) + ext;
        if (options.OneAnimatedFile()) {
            const Bytes raw = DecodeToRaw(source, *f, game);
            if (f->Width == texture.Width && f->Height == texture.Height) {
                stream.insert(stream.end(), raw.begin(), raw.end());
            } else {
                // A frame of another size is placed at the top left of the animation's frame,
                // cut or filled with the transparent colour, so the timing stays whole.
                const std::size_t at = stream.size();
                // For an animation of 64 x 64 and a frame of 32 x 80, 64 rows of 32 pixels are
                // copied and the right half stays colour 255. The rows go one at a time because
                // source and target differ in width.
                stream.resize(at + std::size_t{texture.Width} * texture.Height, TransparentColour);
                const std::size_t w = std::min(f->Width, texture.Width);
                const std::size_t h = std::min(f->Height, texture.Height);
                for (std::size_t y = 0; y < h; ++y)
                    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(y * f->Width), w,
                                stream.begin() + static_cast<std::ptrdiff_t>(at + y * texture.Width));
            }
        } else {
            WriteOne(frameName, *f, options, source, game, result);
        }
        ++result.Frames;
    }
    // Written only after the loop, since the GIF needs all frames at once. Here `fileName` is used
    // as given; with one file per frame only its directory and base count.
    if (options.OneAnimatedFile()) {
        if (WriteGifFile(fileName, stream, texture, options, game, options.Delay, GifLoop::Forever))
            result.Files.push_back(fileName);
    }
    if (message == SaveMessage::Told && options.Separate)
        result.Message = FramesSavedMessage(result.Frames, base);
    return result;
}

std::string FramesSavedMessage(int frames, std::string_view base)
{
    const std::string b(base);
    // The count doubles as the last file number, because AnimationFrames returns frames numbered
    // from 01 without gaps.
    return std::to_string(frames) + " frames saved to disk (" + b + "_01 to " + b + "_" + IntToStrZero(frames, 2) +
           ").";
}

std::string ImagesSavedMessage(int selected)
{
    // The clamp comes before the cast, which would turn a negative count into a huge one.
    return CountText(static_cast<std::uint64_t>(std::max(selected, 0)), "image", "images") + " saved to disk.";
}

std::string ConfirmFramesMessage() { return "Please confirm saving all animation frames\rof this image."; }

} // namespace zev

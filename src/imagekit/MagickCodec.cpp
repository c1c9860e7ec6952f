// The image kit module: PCX, TGA and PNG through GraphicsMagick++, for the core's ImageKit. Built
// apart from the core so that only programs that read or write such pictures ever load the library.
#include "core/images/ImageKitModule.h"
#include "core/base/ImageKitPicture.h"

#include <Magick++.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <new>

namespace zev {

namespace {

// Pictures bigger than this are refused before GraphicsMagick allocates them: what the kit reads
// becomes a bitmap, and no bitmap side is larger than 4095 (the core looks at the headers first; this
// holds for formats it does not know). At that size a picture costs GraphicsMagick's pixel cache
// 134 MB and our copy of it 50 MB.
constexpr std::int64_t MaxKitSide = 4095;
constexpr std::int64_t MaxKitPixels = MaxKitSide * MaxKitSide;
constexpr std::int64_t MaxKitBytes = std::int64_t{512} << 20;

void EnsureMagick()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, MaxKitSide);
        MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, MaxKitSide);
        MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, MaxKitPixels);
        // No picture read may take more than this of memory, mapped files or disk (the pixel cache
        // would spill to temporary files otherwise), nor longer than the time limit.
        MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, MaxKitBytes);
        MagickLib::SetMagickResourceLimit(MagickLib::MapResource, MaxKitBytes);
        MagickLib::SetMagickResourceLimit(MagickLib::DiskResource, 0);
        // Our pictures are small: OpenMP workers would spend far more time waking up than working.
        MagickLib::SetMagickResourceLimit(MagickLib::ThreadsResource, 1);
    });
}

std::uint8_t ToByte(Magick::Quantum q)
{
    return static_cast<std::uint8_t>((static_cast<unsigned long>(q) * 255UL + MaxRGB / 2) / MaxRGB);
}

Magick::Quantum FromByte(std::uint8_t v)
{
    return static_cast<Magick::Quantum>(static_cast<unsigned long>(v) * MaxRGB / 255UL);
}

// A picture the module cannot read or make; its text goes back to the core.
struct Refusal {
    std::string What;
};

std::string Reason(const std::exception& e) { return e.what(); }


KitPicture ReadPicture(std::span<const std::uint8_t> bytes, const std::string& coder)
{
    EnsureMagick();
    Magick::Image image;
    try {
        image.quiet(true);
        // Our formats are read by their own coder whatever the bytes look like; a ".png" that is
        // really something else is refused, not handed to whichever coder claims it.
        if (!coder.empty()) {
            image.magick(coder);
            image.fileName(coder + ":picture");
        }
        Magick::Blob blob(bytes.data(), bytes.size());
        image.read(blob);
    } catch (const Magick::Exception& e) {
        throw Refusal{"cannot read the picture: " + Reason(e)};
    }

    KitPicture out;
    const unsigned width = image.columns();
    const unsigned height = image.rows();
    if (width == 0 || height == 0)
        throw Refusal{"the picture has no pixels"};
    out.Width = static_cast<int>(width);
    out.Height = static_cast<int>(height);
    const std::size_t count = std::size_t{width} * height;

    const Magick::PixelPacket* px = nullptr;
    try {
        // CMYK pictures (some JPEG and TIFF files) keep ink values in the red, green and blue slots.
        if (image.constImage()->colorspace == MagickLib::CMYKColorspace)
            image.colorSpace(Magick::RGBColorspace);
        px = image.getConstPixels(0, 0, width, height);
    } catch (const Magick::Exception& e) {
        throw Refusal{"cannot read the picture: " + Reason(e)};
    }
    if (!px)
        throw Refusal{"cannot read the picture's pixels"};
    const Magick::IndexPacket* ix = image.getConstIndexes();
    const MagickLib::Image* im = image.constImage();
    const bool matte = image.matte();

    // Paletted when GraphicsMagick kept the indices and they agree with the colours (a paletted
    // PNG with transparency reads as "direct" but keeps both).
    bool paletted = ix != nullptr && im->colormap != nullptr && im->colors > 0 && im->colors <= 256;
    if (paletted) {
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned k = ix[i];
            if (k >= im->colors || im->colormap[k].red != px[i].red || im->colormap[k].green != px[i].green ||
                im->colormap[k].blue != px[i].blue) {
                paletted = false;
                break;
            }
        }
    }
    if (paletted) {
        out.BitsPerPixel = 8;
        out.PaletteSize = static_cast<int>(im->colors);
        for (unsigned k = 0; k < im->colors; ++k) {
            out.Palette[k * 3] = ToByte(im->colormap[k].red);
            out.Palette[k * 3 + 1] = ToByte(im->colormap[k].green);
            out.Palette[k * 3 + 2] = ToByte(im->colormap[k].blue);
        }
        out.Pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            out.Pixels[i] = static_cast<std::uint8_t>(ix[i]);
    } else {
        out.BitsPerPixel = 24;
        out.Pixels.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            out.Pixels[i * 3] = ToByte(px[i].red);
            out.Pixels[i * 3 + 1] = ToByte(px[i].green);
            out.Pixels[i * 3 + 2] = ToByte(px[i].blue);
        }
    }
    if (matte) {
        out.Alpha.resize(count);
        bool any = false;
        for (std::size_t i = 0; i < count; ++i) {
            out.Alpha[i] = static_cast<std::uint8_t>(255 - ToByte(px[i].opacity));
            any = any || out.Alpha[i] != 255;
        }
        if (!any)
            out.Alpha.clear();
    }
    return out;
}

std::vector<std::uint8_t> EncodePicture(const KitPicture& picture, const std::string& coder)
{
    EnsureMagick();
    const auto width = static_cast<unsigned>(picture.Width);
    const auto height = static_cast<unsigned>(picture.Height);
    const bool png = coder == "PNG";
    try {
        const std::size_t count = std::size_t{width} * height;
        // A PNG's palette is as long as the picture's (PCX and TGA hold 256, and so does a PNG of a
        // picture with pixels past its palette); its see-through entries are those of the pixels
        // that are, or without opacities entry 255.
        unsigned entries = png && picture.PaletteSize >= 1 && picture.PaletteSize < 256
                               ? static_cast<unsigned>(picture.PaletteSize)
                               : 256;
        for (std::size_t i = 0; i < count && entries < 256; ++i)
            if (picture.Pixels[i] >= entries)
                entries = 256;
        std::array<bool, 256> clear{};
        if (png && picture.Alpha.size() == count) {
            for (std::size_t i = 0; i < count; ++i)
                clear[picture.Pixels[i]] = clear[picture.Pixels[i]] || picture.Alpha[i] == 0;
        } else if (png && entries == 256) {
            clear[255] = true;
        }
        Magick::Image image(Magick::Geometry(width, height), Magick::Color(0, 0, 0));
        image.modifyImage();
        MagickLib::Image* im = image.image();
        if (!MagickLib::AllocateImageColormap(im, entries))
            throw std::bad_alloc();
        for (std::size_t k = 0; k < entries; ++k) {
            im->colormap[k].red = FromByte(picture.Palette[k * 3]);
            im->colormap[k].green = FromByte(picture.Palette[k * 3 + 1]);
            im->colormap[k].blue = FromByte(picture.Palette[k * 3 + 2]);
            im->colormap[k].opacity = clear[k] ? TransparentOpacity : OpaqueOpacity;
        }
        // Set directly: Magick++'s setters turn a paletted image into a direct one.
        im->matte = png ? 1 : 0;
        const std::vector<Magick::PixelPacket> colours(im->colormap, im->colormap + entries);
        Magick::PixelPacket* px = image.getPixels(0, 0, width, height);
        Magick::IndexPacket* ix = image.getIndexes();
        if (!px || !ix)
            throw Refusal{"cannot make the picture"};
        for (std::size_t i = 0; i < count; ++i) {
            ix[i] = picture.Pixels[i];
            px[i] = colours[picture.Pixels[i]];
        }
        image.syncPixels();
        // zlib's own default level: a fifth faster than GraphicsMagick's 7 for 0.2 % more bytes
        // (level 9 gives 1.2 % fewer for twice the time).
        if (png)
            image.quality(60);
        image.magick(coder);
        Magick::Blob blob;
        image.write(&blob);
        const auto* data = static_cast<const std::uint8_t*>(blob.data());
        return std::vector<std::uint8_t>(data, data + blob.length());
    } catch (const Magick::Exception& e) {
        throw Refusal{"cannot write the picture: " + Reason(e)};
    }
}

template <typename Work>
std::string Guarded(Work&& work)
{
    try {
        work();
        return {};
    } catch (const Refusal& r) {
        return r.What.empty() ? std::string("the image kit failed") : r.What;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return "the image kit failed: " + Reason(e);
    }
}

std::string Read(std::span<const std::uint8_t> bytes, const std::string& coder, KitPicture& out)
{
    return Guarded([&] { out = ReadPicture(bytes, coder); });
}

std::string Encode(const KitPicture& picture, const std::string& coder, std::vector<std::uint8_t>& out)
{
    return Guarded([&] { out = EncodePicture(picture, coder); });
}

} // namespace

} // namespace zev

extern "C" __attribute__((visibility("default"))) const zev::ImageKitModule* ZevImageKitModule()
{
    static const zev::ImageKitModule module{zev::ImageKitModuleVersion, zev::Read, zev::Encode};
    return &module;
}

#include "core/images/ImageKit.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"

#include <Magick++.h>

#include <cstring>
#include <mutex>

namespace zev {

namespace {

constexpr std::int64_t MaxKitSide = MaxPictureSide;
constexpr std::int64_t MaxKitPixels = MaxPicturePixels;

void EnsureMagick()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, MaxKitSide);
        MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, MaxKitSide);
        MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, MaxKitPixels);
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

// The coder for a format whose files carry no signature, or that we name ourselves.
std::string CoderFor(std::string_view extUpper)
{
    if (extUpper == ".PCX" || extUpper == ".TGA" || extUpper == ".PNG")
        return std::string(extUpper.substr(1));
    return {};
}

std::string Reason(const std::exception& e) { return e.what(); }

} // namespace

bool KitWritesExtension(std::string_view extUpper) { return !CoderFor(extUpper).empty(); }

KitPicture ReadGraphicBytes(std::span<const std::uint8_t> bytes, std::string_view extUpper, std::string_view name)
{
    EnsureMagick();
    if (bytes.empty())
        ThrowFormat(name, "the picture file is empty");
    Magick::Image image;
    try {
        image.quiet(true);
        // Our formats are read by their own coder whatever the bytes look like; a ".png" that is
        // really something else is refused, not handed to whichever coder claims it.
        const std::string coder = CoderFor(extUpper);
        if (!coder.empty()) {
            image.magick(coder);
            image.fileName(coder + ":picture");
        }
        Magick::Blob blob(bytes.data(), bytes.size());
        image.read(blob);
    } catch (const Magick::Exception& e) {
        ThrowFormat(name, "cannot read the picture: " + Reason(e));
    }

    KitPicture out;
    const unsigned width = image.columns();
    const unsigned height = image.rows();
    if (width == 0 || height == 0)
        ThrowFormat(name, "the picture has no pixels");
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
        ThrowFormat(name, "cannot read the picture: " + Reason(e));
    }
    if (!px)
        ThrowFormat(name, "cannot read the picture's pixels");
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

KitPicture ReadGraphicFile(const std::string& path)
{
    const Bytes bytes = ReadWholeFile(path);
    return ReadGraphicBytes(bytes, ExtensionUpper(path), FileNamePart(path));
}

Bytes EncodeGraphic(const KitPicture& picture, std::string_view extUpper, std::string_view name)
{
    const std::string coder = CoderFor(extUpper);
    if (coder.empty())
        ThrowFormat(name, "pictures of type " + std::string(extUpper) + " are not written by the image kit");
    if (picture.BitsPerPixel != 8 || picture.Empty() ||
        picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
        ThrowFormat(name, "only 8-bit pictures are written by the image kit");
    EnsureMagick();
    const auto width = static_cast<unsigned>(picture.Width);
    const auto height = static_cast<unsigned>(picture.Height);
    const bool png = coder == "PNG";
    try {
        Magick::Image image(Magick::Geometry(width, height), Magick::Color(0, 0, 0));
        image.modifyImage();
        MagickLib::Image* im = image.image();
        if (!MagickLib::AllocateImageColormap(im, 256))
            throw std::bad_alloc();
        for (std::size_t k = 0; k < 256; ++k) {
            im->colormap[k].red = FromByte(picture.Palette[k * 3]);
            im->colormap[k].green = FromByte(picture.Palette[k * 3 + 1]);
            im->colormap[k].blue = FromByte(picture.Palette[k * 3 + 2]);
            im->colormap[k].opacity = png && k == 255 ? TransparentOpacity : OpaqueOpacity;
        }
        // Set directly: Magick++'s setters turn a paletted image into a direct one.
        im->matte = png ? 1 : 0;
        const std::vector<Magick::PixelPacket> colours(im->colormap, im->colormap + 256);
        Magick::PixelPacket* px = image.getPixels(0, 0, width, height);
        Magick::IndexPacket* ix = image.getIndexes();
        if (!px || !ix)
            ThrowFormat(name, "cannot make the picture");
        const std::size_t count = std::size_t{width} * height;
        for (std::size_t i = 0; i < count; ++i) {
            ix[i] = picture.Pixels[i];
            px[i] = colours[picture.Pixels[i]];
        }
        image.syncPixels();
        // zlib's own default level: a fifth faster than GraphicsMagick's 7 for 0.2 % more bytes.
        if (png)
            image.quality(60);
        image.magick(coder);
        Magick::Blob blob;
        image.write(&blob);
        const auto* data = static_cast<const std::uint8_t*>(blob.data());
        return Bytes(data, data + blob.length());
    } catch (const Magick::Exception& e) {
        ThrowFormat(name, "cannot write the picture: " + Reason(e));
    }
}

void WriteGraphicFile(const std::string& path, const KitPicture& picture)
{
    WriteWholeFile(path, EncodeGraphic(picture, ExtensionUpper(path), FileNamePart(path)));
}

KitPicture PictureFromDib(const Dib& dib)
{
    KitPicture out;
    out.Width = static_cast<int>(dib.Width());
    out.Height = static_cast<int>(dib.Height());
    const unsigned bits = dib.Header.BitCount;
    if (bits != 8 && bits != 24)
        ThrowFormat("", "only 8- and 24-bit bitmaps become pictures");
    out.BitsPerPixel = static_cast<int>(bits);
    if (bits == 8) {
        const std::size_t entries = std::min<std::size_t>(256, dib.ColourTable.size() / 4);
        for (std::size_t k = 0; k < entries; ++k) {
            out.Palette[k * 3] = dib.ColourTable[k * 4 + 2];
            out.Palette[k * 3 + 1] = dib.ColourTable[k * 4 + 1];
            out.Palette[k * 3 + 2] = dib.ColourTable[k * 4];
        }
        out.PaletteSize = static_cast<int>(entries);
    }
    const std::size_t rowBytes = out.RowBytes();
    out.Pixels.resize(rowBytes * dib.Height());
    for (unsigned y = 0; y < dib.Height(); ++y) {
        const auto row = dib.TopRow(y);
        std::uint8_t* o = out.Pixels.data() + y * rowBytes;
        if (bits == 8) {
            std::memcpy(o, row.data(), rowBytes);
        } else {
            for (std::size_t x = 0; x < dib.Width(); ++x) {
                o[x * 3] = row[x * 3 + 2];
                o[x * 3 + 1] = row[x * 3 + 1];
                o[x * 3 + 2] = row[x * 3];
            }
        }
    }
    return out;
}

Dib DibFromPicture(const KitPicture& picture)
{
    const auto width = static_cast<unsigned>(picture.Width);
    const auto height = static_cast<unsigned>(picture.Height);
    Dib dib;
    if (picture.BitsPerPixel == 8) {
        std::vector<std::uint8_t> table(1024, 0);
        for (std::size_t k = 0; k < 256; ++k) {
            table[k * 4] = picture.Palette[k * 3 + 2];
            table[k * 4 + 1] = picture.Palette[k * 3 + 1];
            table[k * 4 + 2] = picture.Palette[k * 3];
        }
        dib = MakeDib8(width, height, table);
    } else {
        dib.Header = InitDIBHeader(width, height, 24);
        dib.Pixels.assign(dib.Header.SizeImage, 0);
    }
    const std::size_t rowBytes = picture.RowBytes();
    for (unsigned y = 0; y < height; ++y) {
        auto row = dib.TopRow(y);
        const std::uint8_t* in = picture.Pixels.data() + y * rowBytes;
        if (picture.BitsPerPixel == 8) {
            std::memcpy(row.data(), in, rowBytes);
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                row[x * 3] = in[x * 3 + 2];
                row[x * 3 + 1] = in[x * 3 + 1];
                row[x * 3 + 2] = in[x * 3];
            }
        }
    }
    return dib;
}

void WriteGraphicFile(const std::string& path, const Dib& dib) { WriteGraphicFile(path, PictureFromDib(dib)); }

} // namespace zev

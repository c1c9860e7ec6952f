/*
 * Moves pictures between files, byte buffers and KitPicture by calling the Read and Encode
 * pointers of a shared module that is loaded when first needed. Reading goes from the whole file
 * to bytes, through a header check, and then to the module; writing encodes to bytes first and
 * hands those to the file writer. The upper-cased extension selects the coder on both ways. An
 * error text from the module is turned into a format error carrying the caller's name. Two
 * converters connect this with Dib, whose colours lie blue first where the picture's lie red
 * first.
 */
#include "core/images/ImageKit.h"

#include "core/base/Error.h"
#include "core/base/Modules.h"
#include "core/base/Paths.h"
#include "core/images/ImageKitModule.h"
#include "core/images/KitPictureHeader.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace zev {

namespace {

// The coder for a format whose files carry no signature, or that we name ourselves.
std::string CoderFor(std::string_view extUpper)
{
    // ".TGA" gives "TGA", while ".tga" or "TGA" gives the empty text, so callers must pass the dot
    // and capitals. Empty lets a read go by the file's own signature but makes EncodeGraphic
    // refuse.
    if (extUpper == ".PCX" || extUpper == ".TGA" || extUpper == ".PNG")
        return std::string(extUpper.substr(1));
    return {};
}

const ImageKitModule& Kit()
{
    // Loaded on first use; a failure is reported each time the kit is needed.
    static std::atomic<const ImageKitModule*> module{nullptr};
    if (!module.load()) {
        using Entry = const ImageKitModule* (*)();
        const auto entry = reinterpret_cast<Entry>(ModuleEntry(ImageKitModuleFile, "image kit", ImageKitModuleEntry));
        const ImageKitModule* m = entry();
        // Version is tested before the two pointers, so a struct of another layout is not looked
        // at any further. The pointer is stored after these tests, so a failed load leaves it null
        // and the next call tries again.
        if (!m || m->Version != ImageKitModuleVersion || !m->Read || !m->Encode)
            ThrowIo(ImageKitModuleFile, "the image kit module is of another version than the program");
        module = m;
    }
    return *module.load();
}

} // namespace

bool KitWritesExtension(std::string_view extUpper) { return !CoderFor(extUpper).empty(); }

KitPicture ReadGraphicBytes(std::span<const std::uint8_t> bytes, std::string_view extUpper, std::string_view name)
{
    if (bytes.empty())
        ThrowFormat(name, "the picture file is empty");
    // Done ahead of Kit(), so a file refused for its header does not even cause the module to be
    // loaded.
    CheckKitPictureHeader(bytes, CoderFor(extUpper), name);
    const ImageKitModule& kit = Kit();
    KitPicture out;
    const std::string failure = kit.Read(bytes, CoderFor(extUpper), out);
    if (!failure.empty())
        ThrowFormat(name, failure);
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
    // One byte a pixel: 320 by 200 needs at least 64000 bytes, and a longer buffer is accepted.
    // Both sides are widened before multiplying so that the product does not overflow an int.
    if (picture.BitsPerPixel != 8 || picture.Empty() ||
        picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
        ThrowFormat(name, "only 8-bit pictures are written by the image kit");
    const ImageKitModule& kit = Kit();
    Bytes out;
    const std::string failure = kit.Encode(picture, coder, out);
    if (!failure.empty())
        ThrowFormat(name, failure);
    return out;
}

void WriteGraphicFile(const std::string& path, const KitPicture& picture)
{
    // The argument is encoded in full before WriteExportFile starts, so a refused picture or a
    // failed encoding throws without touching the path.
    WriteExportFile(path, EncodeGraphic(picture, ExtensionUpper(path), FileNamePart(path)));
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
        // Four bytes an entry in the DIB, three in the palette: a 64-byte table gives 16 colours,
        // and anything past 256 is ignored.
        const std::size_t entries = std::min<std::size_t>(256, dib.ColourTable.size() / 4);
        for (std::size_t k = 0; k < entries; ++k) {
            out.Palette[k * 3] = dib.ColourTable[k * 4 + 2];
            out.Palette[k * 3 + 1] = dib.ColourTable[k * 4 + 1];
            out.Palette[k * 3 + 2] = dib.ColourTable[k * 4];
        }
        out.PaletteSize = static_cast<int>(entries);
    }
    // Asked for once width and depth are set, since the length of a row depends on both.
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
        // All 256 entries are written, whatever PaletteSize says. Palette bytes 3 to 5 holding 10,
        // 20, 30 become table bytes 4 to 7 holding 30, 20, 10, 0.
        std::vector<std::uint8_t> table(1024, 0);
        for (std::size_t k = 0; k < 256; ++k) {
            table[k * 4] = picture.Palette[k * 3 + 2];
            table[k * 4 + 1] = picture.Palette[k * 3 + 1];
            table[k * 4 + 2] = picture.Palette[k * 3];
        }
        dib = MakeDib8(width, height, table);
    } else {
        // Every depth other than 8 is handled as three bytes a pixel. The buffer starts zeroed, so
        // bytes the row loop does not reach, such as row padding, are defined.
        dib.Header = InitDibHeader(width, height, 24);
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

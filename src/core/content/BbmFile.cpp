/*
 * Decodes an IFF picture held in memory, of type PBM or ILBM, into one palette index per pixel.
 * ReadBbm first walks the chunks of the FORM, taking the header through ReadBmhd and keeping a
 * reader on the body; it decodes only after the walk, so chunks may come in any order. A
 * compressed body is unpacked by UnpackByteRun1, and from there on both types are read from plain
 * rows: PBM rows are copied, ILBM planes are gathered bit by bit.
 */
#include "core/content/BbmFile.h"

#include "core/base/ByteReader.h"
#include "core/base/FileIo.h"
#include "core/base/Error.h"
#include "core/base/Recognisers.h"

#include <algorithm>
#include <optional>
#include <string>

namespace zev {

namespace {

constexpr std::uint8_t MaskingHasMask = 1; // an extra plane follows each row's colour planes
constexpr std::uint8_t MaskingTransparentColour = 2;
constexpr std::uint8_t CompressionNone = 0;
constexpr std::uint8_t CompressionByteRun1 = 1;

// Masking is kept as read, without a check: ReadBbm acts on the two values named above and treats
// others as no mask and no transparent colour.
struct BmhdChunk {
    int Width = 0;
    int Height = 0;
    int Planes = 0;
    std::uint8_t Masking = 0;
    std::uint8_t Compression = 0;
    int TransparentColour = 0;
};

// Bytes outside printable ASCII become '?', which keeps error messages readable. Such a tag cannot
// equal a name ReadBbm looks for, as none of those holds a '?'.
std::string Tag(std::span<const std::uint8_t> id)
{
    std::string s;
    for (const std::uint8_t c : id)
        s.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return s;
}

BmhdChunk ReadBmhd(ByteReader r)
{
    r.Require(20, "BMHD chunk");
    BmhdChunk h;
    h.Width = r.U16BE();
    h.Height = r.U16BE();
    r.Skip(4); // x, y
    // The position is noted before the read so that an error points at the field itself, not past
    // it.
    const std::size_t planesAt = r.Position();
    h.Planes = r.U8();
    h.Masking = r.U8();
    const std::size_t compressionAt = r.Position();
    h.Compression = r.U8();
    r.Skip(1);
    h.TransparentColour = r.U16BE();
    if (h.Width == 0 || h.Height == 0)
        r.FailAt("picture of " + std::to_string(h.Width) + " × " + std::to_string(h.Height) + " pixels has no pixels", 0);
    if (h.Width > MaxBbmSide || h.Height > MaxBbmSide)
        r.FailAt("picture of " + std::to_string(h.Width) + " × " + std::to_string(h.Height) +
                     " pixels is larger than " + std::to_string(MaxBbmSide) + " on a side",
                 0);
    // Eight is the limit because ReadBbm gathers one bit per plane into a one-byte pixel.
    if (h.Planes < 1 || h.Planes > 8)
        r.FailAt(std::to_string(h.Planes) + " bit planes: only pictures of 1 to 8 planes are read", planesAt);
    if (h.Compression != CompressionNone && h.Compression != CompressionByteRun1)
        r.FailAt("unknown compression " + std::to_string(h.Compression), compressionAt);
    return h;
}

// Unpacks ByteRun1 until `size` bytes are out; runs may cross rows (some writers let them).
Bytes UnpackByteRun1(ByteReader r, std::size_t size)
{
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        if (r.AtEnd())
            r.Fail("compressed picture data ends after " + std::to_string(out.size()) + " of " +
                   std::to_string(size) + " bytes");
        const std::size_t runAt = r.Position();
        // The signed byte picks the run: 2 copies the next 3 bytes, -2 repeats the next byte 3
        // times, and -128 yields nothing.
        const std::int8_t n = r.S8();
        if (n >= 0) {
            const std::size_t count = static_cast<std::size_t>(n) + 1;
            // Comparing with the room left keeps the output at exactly the size asked for, which
            // the row arithmetic in ReadBbm counts on.
            if (count > size - out.size())
                r.FailAt("a literal run passes the end of the picture", runAt);
            const auto run = r.Bytes(count);
            out.insert(out.end(), run.begin(), run.end());
        } else if (n != -128) {
            const std::size_t count = static_cast<std::size_t>(1 - n);
            if (count > size - out.size())
                r.FailAt("a repeat run passes the end of the picture", runAt);
            out.insert(out.end(), count, r.U8());
        }
    }
    return out;
}

} // namespace

BbmPicture ReadBbm(std::span<const std::uint8_t> bytes, std::string_view name)
{
    ByteReader file(bytes, std::string(name));
    file.Require(12, "IFF header");
    if (!HasSignature(FileKind::Iff, bytes))
        file.FailAt("not an IFF file (no \"FORM\")", 0);
    file.Skip(4);
    const std::uint32_t formSize = file.U32BE();
    // The size counts the 4-byte type that follows, so less than 4 would make formSize - 4 wrap
    // below. Bytes after the FORM are allowed and ignored.
    if (formSize < 4 || formSize > file.Remaining())
        file.FailAt("FORM size " + std::to_string(formSize) + " does not fit the " + std::to_string(bytes.size()) +
                        "-byte file",
                    4);
    const std::string type = Tag(file.Bytes(4));
    BbmPicture result;
    if (type == "ILBM")
        result.Interleaved = true;
    else if (type != "PBM ")
        file.FailAt("IFF picture of type \"" + type + "\": only PBM and ILBM are read", 8);

    ByteReader form = file.Sub(12, formSize - 4);
    std::optional<BmhdChunk> header;
    std::optional<ByteReader> body;
    while (!form.AtEnd()) {
        const std::size_t chunkAt = form.Position();
        form.Require(8, "chunk header");
        const std::string id = Tag(form.Bytes(4));
        const std::uint32_t size = form.U32BE();
        if (size > form.Remaining())
            form.FailAt("chunk \"" + id + "\" of " + std::to_string(size) + " bytes passes the end of the FORM",
                        chunkAt);
        ByteReader chunk = form.Sub(form.Position(), size);
        form.Skip(size);
        // A chunk of odd size is followed by a pad byte that its size leaves out; a last chunk
        // without one is accepted.
        if (size % 2 != 0 && !form.AtEnd())
            form.Skip(1);
        if (id == "BMHD") {
            header = ReadBmhd(chunk);
        } else if (id == "CMAP") {
            // An incomplete last colour is dropped: 100 bytes give 33 colours.
            const std::size_t colours = std::min<std::size_t>(size / 3, 256);
            const auto rgb = chunk.Bytes(colours * 3);
            std::copy(rgb.begin(), rgb.end(), result.Picture.Palette.begin());
            result.Picture.PaletteSize = static_cast<int>(colours);
        } else if (id == "BODY") {
            body = chunk;
        }
    }
    if (!header)
        file.FailAt("no BMHD chunk", 12);
    if (!body)
        file.FailAt("no BODY chunk", 12);
    const BmhdChunk& h = *header;
    if (!result.Interleaved && h.Planes != 8)
        file.FailAt("PBM picture of " + std::to_string(h.Planes) + " bit planes: PBM pictures have 8", 12);

    // PBM rows are a byte a pixel, ILBM rows one word-aligned line per plane (and the mask's).
    const std::size_t width = static_cast<std::size_t>(h.Width);
    const std::size_t height = static_cast<std::size_t>(h.Height);
    // Width 20 gives 35 / 16 * 2 = 4 bytes per plane, so 4 planes and a mask make rows of 20
    // bytes.
    const std::size_t planeRow = (width + 15) / 16 * 2;
    const std::size_t planes = static_cast<std::size_t>(h.Planes) + (h.Masking == MaskingHasMask ? 1 : 0);
    const std::size_t rowBytes = result.Interleaved ? planeRow * planes : (width + 1) / 2 * 2;
    const std::size_t total = rowBytes * height;
    result.Compressed = h.Compression == CompressionByteRun1;
    // Declared outside the branch because data points into it until the pixels are done.
    Bytes packed;
    std::span<const std::uint8_t> data;
    if (result.Compressed) {
        // One packed byte pair yields at most 128 bytes: refuse a body far too small before allocating.
        if (total / 128 > body->Size())
            body->Fail("compressed picture data of " + std::to_string(body->Size()) + " bytes cannot hold " +
                       std::to_string(total) + " bytes of rows");
        packed = UnpackByteRun1(*body, total);
        data = packed;
    } else {
        if (body->Size() < total)
            body->Fail("picture data of " + std::to_string(body->Size()) + " bytes is shorter than its " +
                       std::to_string(total) + " bytes of rows");
        data = body->All().first(total);
    }

    KitPicture& pic = result.Picture;
    pic.Width = h.Width;
    pic.Height = h.Height;
    pic.BitsPerPixel = 8;
    // ILBM needs the zero fill, as its bits are ORed in.
    pic.Pixels.assign(width * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = data.data() + y * rowBytes;
        std::uint8_t* out = pic.Pixels.data() + y * width;
        if (!result.Interleaved) {
            std::copy_n(row, width, out);
            continue;
        }
        // The loop stops at h.Planes, so a mask plane is stepped over through rowBytes but never
        // adds a pixel bit. Plane 0 gives the lowest bit; pixel 10 is bit 0x20 of byte 1 in each
        // plane.
        for (std::size_t plane = 0; plane < static_cast<std::size_t>(h.Planes); ++plane) {
            const std::uint8_t* bits = row + plane * planeRow;
            for (std::size_t x = 0; x < width; ++x)
                if (bits[x / 8] & (0x80 >> (x % 8)))
                    out[x] = static_cast<std::uint8_t>(out[x] | (1u << plane));
        }
    }
    // A colour of 256 or more could match no one-byte pixel, so the result's field is then left as
    // it was.
    if (h.Masking == MaskingTransparentColour && h.TransparentColour < 256)
        result.TransparentColour = h.TransparentColour;
    return result;
}

} // namespace zev

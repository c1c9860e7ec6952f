/*
 * Turns a POG's bytes into records and records back into bytes. Behind a 12-byte header come a
 * 16-bit number for each bitmap, an 18-byte header for each, and then the data blocks. ParsePog
 * and BuildPogImage are the two directions; LoadPogDocument and SavePogDocument add the file
 * access and keep the records, PogDataStart and the modified state in step. The numbers in the
 * file count from 1, oldIndex from 0.
 */
#include "core/images/PogFile.h"

#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/SafeFileWriter.h"
#include "core/base/TextFunctions.h"
#include "core/images/BitmapCodec.h"

#include <algorithm>
#include <cstring>

namespace zev {

namespace {

// POG records never carry a palette of their own (neither read ones nor pasted copies), so
// decoding them matches no colours and needs no game palette.
const GamePaletteData NoOwnPalettes;

} // namespace

BitmapSource PogDocument::Source() const
{
    // An untitled document has no file behind it, so its records need Data of their own.
    return IsUntitled() ? BitmapSource() : BitmapSource(FileName(), PogDataStart);
}

TextureList ParsePog(std::span<const std::uint8_t> bytes, const std::string& name, const TextureList& pigList,
                     std::uint64_t* dataStart)
{
    ByteReader r(bytes, name);
    r.Require(12, "POG header");
    auto sig = r.Bytes(4);
    if (!HasSignature(FileKind::Pog, sig))
        ThrowFormat(name, "not a POG file (no \"DPOG\" at its start)", 0);
    r.S32(); // version, never tested
    std::int32_t count = r.S32();
    if (count < 0)
        ThrowFormat(name, "negative bitmap count " + std::to_string(count), 8);
    // Each bitmap takes 20 bytes of tables, 2 for its number and 18 for its header, so 100
    // remaining bytes allow 5. Dividing avoids a product that could overflow, and the test comes
    // before any vector is sized by the count.
    if (r.Remaining() / 20 < static_cast<std::size_t>(count))
        ThrowFormat(name, "the tables of " + GroupDigits(static_cast<std::uint64_t>(count)) +
                              " bitmaps run past the end of the file", bytes.size());
    // A POG without bitmaps still passes with no main PIG loaded.
    if (count > 0 && pigList.empty())
        ThrowFormat(name, "no main PIG file is loaded, and its bitmaps say which main PIG bitmap each replaces");
    const auto n = static_cast<std::size_t>(count);
    std::vector<std::uint16_t> numbers(n);
    for (std::size_t i = 0; i < n; ++i) {
        numbers[i] = r.U16();
        // Zero must be refused, as the number minus one becomes the index into pigList below. The
        // position reported is that of the number itself.
        if (numbers[i] == 0 || numbers[i] > pigList.size())
            ThrowFormat(name,
                        "bitmap " + std::to_string(i + 1) + " replaces main PIG bitmap " + std::to_string(numbers[i]) +
                            ", but the main PIG has bitmaps 1 to " + GroupDigits(pigList.size()),
                        12 + 2 * i);
    }
    TextureList out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto t = std::make_unique<Texture>(Texture::CreateFromFile(r));
        t->oldIndex = static_cast<std::uint16_t>(numbers[i] - 1);
        const Texture& main = *pigList[t->oldIndex];
        // The name in the POG is only a placeholder such as "new0000", so what identifies the
        // bitmap comes from the main PIG record it replaces.
        t->SetName(main.Name);
        t->DiskName = main.DiskName;
        t->frame = main.frame;
        out.push_back(std::move(t));
    }
    if (dataStart)
        *dataStart = r.Position();
    return out;
}

bool LoadPogDocument(PogDocument& document, const TextureList& pigList)
{
    if (!IsPogFile(document.FileName()))
        return false;
    Bytes bytes = ReadWholeFile(document.FileName());
    std::uint64_t start = 0;
    TextureList list = ParsePog(bytes, FileNamePart(document.FileName()), pigList, &start);
    // Reached only when parsing has succeeded; until then the document keeps its old records and
    // data start.
    document.PogBitmaps = std::move(list);
    document.PogDataStart = start;
    document.ClearModified();
    return true;
}

PogImage BuildPogImage(const PogDocument& document, bool noPogCompression)
{
    const std::size_t n = document.PogBitmaps.size();
    // The old file is read once; records with Data do not need it.
    bool needFile = false;
    for (const auto& t : document.PogBitmaps)
        needFile |= !t->Data;
    BitmapSource source;
    if (needFile) {
        if (document.IsUntitled())
            ThrowIo(UntitledName, "bitmaps without data and no file to read them from");
        source = BitmapSource::WholeFile(document.FileName(), document.PogDataStart);
    }

    PogImage image;
    image.Offsets.resize(n);
    image.Sizes.resize(n);
    image.Type1.resize(n);
    // `blocks` only points at bytes held elsewhere, so every record gets its own `decoded` and
    // `scratch` slot, which must live until the blocks are written at the end.
    std::vector<Bytes> decoded(n);
    std::vector<std::span<const std::uint8_t>> blocks(n);
    std::vector<Bytes> scratch(n);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Texture& t = *document.PogBitmaps[i];
        image.Type1[i] = t.type1;
        if (noPogCompression && t.IsCompressed()) {
            decoded[i] = DecodeToRaw(source, t, NoOwnPalettes);
            blocks[i] = decoded[i];
            // The block is raw now, so both flags go; left set, they would make a reader unpack
            // plain pixels. The change stays in the image, and the document's record keeps its
            // type until the save is done.
            image.Type1[i] = static_cast<std::uint8_t>(t.type1 & ~(TypeCompressed | TypeWideTable));
        } else {
            blocks[i] = source.Block(t, scratch[i]);
        }
        // As in the PIG, a block's start has to fit a signed 32-bit offset.
        if (total > 0x7FFFFFFF)
            ThrowFormat(document.FileName(), "data passes 2 GB");
        image.Offsets[i] = static_cast<std::int32_t>(total);
        image.Sizes[i] = static_cast<std::uint32_t>(blocks[i].size());
        total += blocks[i].size();
    }

    ByteWriter w;
    w.Buffer.reserve(12 + 20 * n + static_cast<std::size_t>(total));
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("DPOG"), 4));
    w.S32(PogWriteVersion);
    w.S32(static_cast<std::int32_t>(n));
    for (const auto& t : document.PogBitmaps)
        w.U16(static_cast<std::uint16_t>(t->oldIndex + 1));
    for (std::size_t i = 0; i < n; ++i) {
        // Readers go by the numbers; the names only number the bitmaps.
        auto h = document.PogBitmaps[i]->HeaderBytes();
        // Bitmap 12 is called "new0012"; LeftStr holds the name to the eight bytes of its field.
        const std::string name = LeftStr("new" + IntToStrZero(static_cast<long>(i), 4), 8);
        // Clearing first leaves nothing of the old name behind a shorter new one.
        std::fill(h.begin(), h.begin() + 8, 0);
        std::copy(name.begin(), name.end(), h.begin());
        // Byte 12 is the type, which may have lost its compression flags above.
        h[12] = image.Type1[i];
        for (int k = 0; k < 4; ++k)
            h[static_cast<std::size_t>(14 + k)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.Offsets[i]) >> (8 * k));
        w.Bytes(h);
    }
    // Same order as the offsets were given out, so offset 0 is the first byte after the tables.
    for (const auto& b : blocks)
        w.Bytes(b);
    image.File = std::move(w.Buffer);
    return image;
}

void SavePogDocument(PogDocument& document, const std::string& path, bool noPogCompression)
{
    // The whole file is built in memory before the writer is opened, so `path` may be the very
    // file the blocks come from.
    PogImage image = BuildPogImage(document, noPogCompression);
    SafeFileWriter out(path);
    out.Write(image.File);
    out.Commit();
    // The new file is in place: now the records may point into it.
    for (std::size_t i = 0; i < document.PogBitmaps.size(); ++i) {
        Texture& t = *document.PogBitmaps[i];
        t.Offset = image.Offsets[i];
        t.DataSize = image.Sizes[i];
        t.type1 = image.Type1[i];
        t.SaveOffset = 0;
        // From here the pixels are read from the saved file, so Offset, DataSize and type1 must
        // already describe it.
        t.Data.reset();
    }
    // The offsets count from the end of the new tables, 72 for three bitmaps, so this has to
    // change together with them.
    document.PogDataStart = 12 + 20 * document.PogBitmaps.size();
    document.MarkSaved(path);
}

} // namespace zev

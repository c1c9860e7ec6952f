/*
 * Reads a PIG's header table while the pixel data stay in the file. ReadPigFile fetches just as
 * many leading bytes as the count calls for and leaves the checking to ParsePigHeaders;
 * LoadMainPig moves the result into the MainPig. The data start travels with the list, since the
 * records' offsets mean nothing without it. The other functions find records whose block cannot be
 * read and put them into words for the user.
 */
#include "core/images/PigFile.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"

#include <cstring>

namespace zev {

PigContents ParsePigHeaders(std::span<const std::uint8_t> bytes, const std::string& name)
{
    ByteReader r(bytes, name);
    r.Require(PigHeaderSize, "PIG header");
    auto sig = r.Bytes(4);
    if (!HasSignature(FileKind::Pig, sig))
        ThrowFormat(name, "not a PIG file (no \"PPIG\" at its start)", 0);
    PigContents pig;
    pig.Version = r.S32();
    std::int32_t count = r.S32();
    // The 8 is the count's position in the file, after the signature and the version.
    if (count < 0)
        ThrowFormat(name, "negative bitmap count " + std::to_string(count), 8);
    // Checked against the bytes that are there before anything is allocated.
    if (r.Remaining() / BitmapHeaderSize < static_cast<std::size_t>(count))
        ThrowFormat(name,
                    "bitmap header " + std::to_string(r.Remaining() / BitmapHeaderSize + 1) +
                        " lies beyond the end of the file",
                    bytes.size());
    pig.Bitmaps.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        pig.Bitmaps.push_back(std::make_unique<Texture>(Texture::CreateFromFile(r)));
    // The reader now stands just behind the table: for 3 bitmaps at 12 + 18 x 3 = 66.
    pig.DataStart = r.Position();
    return pig;
}

PigContents ReadPigFile(const std::string& path)
{
    Bytes head = ReadFileHead(path, PigHeaderSize);
    std::string name = FileNamePart(path);
    if (head.size() < PigHeaderSize)
        return ParsePigHeaders(head, name); // reports the short file
    // This count is still unchecked. A negative one leaves `want` at the bare header, and
    // ParsePigHeaders then reports it.
    std::int32_t count = GetS32LE(head.data() + 8);
    std::uint64_t want = PigHeaderSize;
    if (count > 0)
        want += std::uint64_t{BitmapHeaderSize} * static_cast<std::uint32_t>(count);
    auto size = RegularFileSize(path);
    if (!size)
        ThrowIo(name, "cannot be opened");
    // Capping at the file's size keeps a wild count from asking for a huge buffer; the table then
    // comes out short and ParsePigHeaders names the first header that does not fit.
    Bytes table = ReadFileHead(path, static_cast<std::size_t>(std::min(want, *size)));
    return ParsePigHeaders(table, name);
}

std::vector<const Texture*> UnreadableBitmaps(const TextureList& bitmaps, const BitmapSource& source)
{
    std::vector<const Texture*> out;
    // Mapped once, so a compressed block's size field costs no read of its own.
    const BitmapSource whole = source.Path().empty() ? source : BitmapSource::WholeFile(source.Path(), source.DataStart());
    Bytes scratch;
    for (const auto& t : bitmaps) {
        if (t->Data)
            continue;
        // The block itself is not wanted, only whether fetching it throws; an Error puts the
        // record in the list and the loop goes on.
        try {
            (void)whole.Block(*t, scratch);
        } catch (const Error&) {
            out.push_back(t.get());
        }
    }
    return out;
}

std::string BitmapLabel(const Texture& bitmap)
{
    // FirstFrame is shown as frame 1, so the bitmap a picture calls "key01#0" reads "key01 frame
    // 1" here.
    return bitmap.frame >= FirstFrame ? bitmap.Name + " frame " + std::to_string(bitmap.frame - FirstFrame + 1)
                                      : bitmap.Name;
}

std::string UnreadableBitmapsText(const std::string& fileName, const std::vector<const Texture*>& damaged,
                                  std::size_t total)
{
    std::string names;
    for (std::size_t i = 0; i < damaged.size() && i < 8; ++i)
        names += (i ? ", " : "") + BitmapLabel(*damaged[i]);
    // Ten damaged bitmaps give eight names and ", and 2 more".
    if (damaged.size() > 8)
        names += ", and " + std::to_string(damaged.size() - 8) + " more";
    return fileName + " is damaged: " + std::to_string(damaged.size()) + " of its " + std::to_string(total) +
           (total == 1 ? " bitmap" : " bitmaps") + (damaged.size() == 1 ? " lies" : " lie") +
           " past the end of the file (" + names + ")";
}

bool LoadMainPig(MainPig& pig, const std::string& path, const PaletteLookup& palette)
{
    if (!IsPigFile(path))
        return false;
    // Read into a local first, so a file that fails to parse throws before `pig` changes.
    PigContents contents = ReadPigFile(path);
    pig.PigPath = path;
    pig.PigDataStart = contents.DataStart;
    pig.PigChanged = false;
    pig.VersionLabel = "1.x";
    pig.GameDir = DirectoryPart(path);
    pig.PigList = std::move(contents.Bitmaps);
    if (palette) {
        // An entry that is too short counts as none and the old palette stays; of a longer one
        // only the first PaletteBytes are used.
        if (auto p = palette(FileNamePart(path)); p && p->size() >= PaletteBytes)
            pig.Palette = GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(p->data(), PaletteBytes));
    }
    return true;
}

} // namespace zev

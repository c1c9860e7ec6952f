// zevtool hog show: what an entry holds, as a picture file or as text.
#include "tool/Commands.h"
#include "tool/ImageKitTool.h"

#include "core/base/Error.h"
#include "core/base/TextFunctions.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/content/EntryPicture.h"
#include "core/content/TxbText.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/images/ImageKit.h"
#include "core/images/GamePaletteData.h"
#include "core/base/Recognisers.h"

#include <algorithm>
#include <iostream>

namespace zev::tool {

namespace {

// Briefings are stored encoded and must be decoded first. Other text kinds pass through byte for
// byte, with no change of line ends or character set.
std::string ShownText(ContentKind kind, const Bytes& data)
{
    if (kind == ContentKind::Briefing)
        return DecodeTxb(data);
    return std::string(data.begin(), data.end());
}

} // namespace

// The entry's name, not its bytes, decides what happens: text goes out as text, a drawn kind
// becomes a picture file, and anything else is refused with a pointer to hog extract.
int CmdHogShow(const Args& args)
{
    auto p = ParseArgs(args, {"--palette"}, {});
    if (p.Positional.empty() || p.Positional.size() > 2)
        throw UsageError("expected ARCHIVE:ENTRY and perhaps the file to write");
    const std::string& spec = p.Positional[0];
    // Splitting at the last colon keeps a drive letter with the archive: "C:\a.hog:x.pcx" gives
    // "C:\a.hog" and "x.pcx". A colon at either end would leave one part empty, so it is refused.
    const auto colon = spec.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == spec.size())
        throw UsageError("name the entry as ARCHIVE:ENTRY");
    const std::string hog = spec.substr(0, colon);
    const std::string name = spec.substr(colon + 1);
    RequireRegularFile(hog);
    if (!IsHogFile(hog))
        ThrowFormat(hog, "not a HOG archive (it does not begin with \"DHF\")");
    const HogArchive archive = ReadHogArchive(hog);
    const HogEntry* entry = FindEntry(archive.Entries, name);
    if (!entry)
        ThrowFormat(FileNamePart(hog), "no entry named \"" + name + "\"");
    const ContentKind kind = ContentKindOfName(entry->Name);
    const Bytes data = HogEntryData(*entry, archive.Songs, hog);

    if (IsTextKind(kind)) {
        const std::string text = ShownText(kind, data);
        if (p.Positional.size() == 2)
            WriteWholeFile(p.Positional[1], Bytes(text.begin(), text.end()));
        else
            std::cout << text;
        return 0;
    }
    if (!IsDrawnKind(kind))
        ThrowFormat(FileNamePart(hog), "\"" + entry->Name +
                                           "\" is no picture, font, palette or text; hog extract writes it as it is");

    auto drawn = DrawEntry(entry->Name, data);
    KitPicture& picture = drawn->Picture;
    // Only pictures of 8 bits a pixel get past here, as the palette filled in below has a meaning
    // only for pixels that are colour indices.
    if (picture.BitsPerPixel != 8)
        ThrowFormat(entry->Name, "true-colour pictures are not written; hog extract writes it as it is");
    if (!drawn->OwnPalette) {
        // Drawn as the game draws it: on the main PIG's palette from the main HOG in the archive's folder.
        const GamePaletteData palette =
            ToolPalette(p.Value("--palette"), JoinPath(DirectoryPart(hog), "groupa.pig"), PaletteUse::Export);
        // An entry with a palette of its own keeps it; this copy serves only those drawn without
        // one, and the size must be set along with the colours.
        std::copy(palette.RgbTable().begin(), palette.RgbTable().end(), picture.Palette.begin());
        picture.PaletteSize = 256;
    }
    std::string out;
    if (p.Positional.size() == 2) {
        out = p.Positional[1];
    } else {
        // Named after the entry, in the current folder: the name may not lead anywhere else.
        CheckPlainFileName(entry->Name, FileNamePart(hog));
        // Only the length of the extension is used, so its upper case does no harm: "brief.pcx"
        // loses 4 characters and becomes "brief.png". A name with no extension loses none and just
        // gains ".png".
        const std::string ext = ExtensionUpper(entry->Name);
        out = entry->Name.substr(0, entry->Name.size() - ext.size()) + ".png";
    }
    // Checked before writing, since the output's extension chooses the format. A name made above
    // ends in ".png" and passes.
    if (!KitWritesExtension(ExtensionUpper(out)))
        throw UsageError("pictures are written as .png, .pcx or .tga");
    WriteGraphicFile(out, picture);
    std::cout << EscapeName(entry->Name) << ": " << drawn->Summary << " -> " << out << '\n';
    return 0;
}

} // namespace zev::tool

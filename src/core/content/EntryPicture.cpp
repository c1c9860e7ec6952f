/*
 * Turns a named entry's bytes into a picture with a one-line summary. DrawEntry picks a drawer
 * from the name's extension, and the drawer runs the matching reader, then fills an EntryPicture
 * whose OwnPalette tells whether the indices have colours of their own or need the game's. Errors
 * thrown by the readers pass straight through.
 */
#include "core/content/EntryPicture.h"

#include "core/base/Paths.h"
#include "core/content/BbmFile.h"
#include "core/content/FontFile.h"
#include "core/content/PaletteFile.h"
#include "core/images/ImageKit.h"

#include <string>

namespace zev {

namespace {

constexpr std::size_t PcxHeaderSize = 128;
constexpr std::uint8_t PcxPaletteMark = 0x0C;

std::string Size(const KitPicture& p) { return std::to_string(p.Width) + " × " + std::to_string(p.Height); }

// Bits per pixel (byte 3) and colour planes (byte 65) tell an indexed PCX from a true-colour one,
// which has 8 bits in three planes. The size test comes first so that neither byte is read past
// the end.
bool IsEightBitPcx(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= PcxHeaderSize && bytes[3] == 8 && bytes[65] == 1;
}

EntryPicture DrawPcx(std::string_view name, std::span<const std::uint8_t> bytes)
{
    EntryPicture out;
    out.OwnPalette = PcxHasPalette(bytes);
    if (!out.OwnPalette && IsEightBitPcx(bytes)) {
        // The kit wants the palette an 8-bit PCX ends with; any will do, the indices are game colours.
        Bytes withPalette(bytes.begin(), bytes.end());
        // The mark and 768 zeros put the mark 769 bytes from the end, where PcxHasPalette looks
        // for it too: 5000 bytes become 5769, with the mark at index 5000.
        withPalette.push_back(PcxPaletteMark);
        withPalette.resize(withPalette.size() + PaletteBytes, 0);
        out.Picture = ReadGraphicBytes(withPalette, ".PCX", name);
    } else {
        out.Picture = ReadGraphicBytes(bytes, ".PCX", name);
    }
    if (out.Picture.BitsPerPixel != 8) {
        // PcxHasPalette is false for true colour, but such pixels carry their own colours, so they
        // must not count as game colours.
        out.OwnPalette = true;
        out.Summary = Size(out.Picture) + " PCX picture, true colour";
        return out;
    }
    if (!out.OwnPalette) {
        out.Picture.Palette.fill(0);
        out.Picture.PaletteSize = 0;
    }
    out.Summary = Size(out.Picture) + " PCX picture, " + (out.OwnPalette ? "its own palette" : "game palette");
    return out;
}

EntryPicture DrawBbm(std::string_view name, std::span<const std::uint8_t> bytes)
{
    BbmPicture bbm = ReadBbm(bytes, name);
    EntryPicture out;
    out.Picture = std::move(bbm.Picture);
    out.OwnPalette = out.Picture.PaletteSize > 0;
    out.TransparentColour = bbm.TransparentColour;
    out.Summary = Size(out.Picture) + (bbm.Interleaved ? " ILBM picture" : " PBM picture") +
                  (bbm.Compressed ? ", compressed" : "") + (out.OwnPalette ? ", its own palette" : ", game palette");
    return out;
}

EntryPicture DrawPalette(std::string_view name, std::span<const std::uint8_t> bytes)
{
    const PaletteFile file = ReadPaletteFile(bytes, name);
    EntryPicture out;
    out.Picture = RenderSwatchSheet(file.Colours);
    out.Summary = "Palette of 256 colours and " + std::to_string(file.FadeTables) + " fade tables";
    return out;
}

EntryPicture DrawFont(std::string_view name, std::span<const std::uint8_t> bytes)
{
    const FontFile font = ReadFont(bytes, name);
    EntryPicture out;
    out.Picture = RenderGlyphSheet(font);
    out.TransparentColour = TransparentColour;
    std::string traits = font.IsColour() ? "Colour font" : "Monochrome font";
    if (font.Flags & FontProportional)
        traits += ", proportional";
    if (font.Flags & FontKerned)
        traits += ", kerned";
    out.Summary = traits + ": characters " + std::to_string(font.FirstChar) + " to " + std::to_string(font.LastChar) +
                  ", " + std::to_string(font.Height) + " pixels high";
    return out;
}

} // namespace

bool PcxHasPalette(std::span<const std::uint8_t> bytes)
{
    // The smallest size is 128 + 1 + 768 = 897 bytes; below it the index in the return line would
    // wrap or land in the header.
    if (bytes.size() < PcxHeaderSize + 1 + PaletteBytes)
        return false;
    return IsEightBitPcx(bytes) && bytes[bytes.size() - 1 - PaletteBytes] == PcxPaletteMark;
}

std::optional<EntryPicture> DrawEntry(std::string_view name, std::span<const std::uint8_t> bytes)
{
    // The three drawn cases are the kinds IsDrawnKind accepts; a kind added there needs a case
    // here, or it yields nothing.
    switch (ContentKindOfName(name)) {
    case ContentKind::Picture:
        return ExtensionUpper(std::string(name)) == ".PCX" ? DrawPcx(name, bytes) : DrawBbm(name, bytes);
    case ContentKind::Palette:
        return DrawPalette(name, bytes);
    case ContentKind::Font:
        return DrawFont(name, bytes);
    default:
        return std::nullopt;
    }
}

} // namespace zev

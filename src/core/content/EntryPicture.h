#pragma once
// The picture of a HOG entry that can be drawn: a PCX or BBM as it is, a palette as its swatch
// sheet, a font as its glyph sheet. PCX files go through the image kit.
#include "core/content/ContentKind.h"
#include "core/base/ImageKitPicture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zev {

struct EntryPicture {
    KitPicture Picture;         // 8-bit, or 24-bit from a true-colour PCX
    bool OwnPalette = true;     // false: the indices are game colours and Palette is left black
    int TransparentColour = -1; // the index drawn see-through, or -1
    std::string Summary;        // one line for the user: size, kind, palette
};

// Nothing for entries that are not drawn (see IsDrawnKind); FormatError naming `name` for data the
// kind's reader refuses.
std::optional<EntryPicture> DrawEntry(std::string_view name, std::span<const std::uint8_t> bytes);

// Whether an 8-bit PCX carries its 256-colour palette at the end (0x0C, then 768 bytes).
bool PcxHasPalette(std::span<const std::uint8_t> bytes);

} // namespace zev

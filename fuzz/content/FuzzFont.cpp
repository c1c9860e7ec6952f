// The font reader and the glyph sheet over arbitrary bytes.
#include "core/base/Error.h"
#include "core/content/FontFile.h"

#include <cstddef>
#include <cstdint>

// Traps when an accepted font contradicts its own sizes, first in the tables, then in each glyph,
// then in the rendered sheet; a zev::Error counts as a valid refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const zev::FontFile font = zev::ReadFont({data, size}, "fuzz.fnt");
        // Both ends count: characters 32 to 34 make 3 glyphs.
        const auto count = static_cast<std::size_t>(font.LastChar - font.FirstChar + 1);
        if (font.Glyphs.size() != count || font.Widths.size() != count)
            __builtin_trap();
        // The length check above keeps both indexes in range; a glyph 5 wide in a font 8 high must
        // hold 40 entries.
        for (std::size_t i = 0; i < count; ++i)
            if (font.Glyphs[i].size() != static_cast<std::size_t>(font.Widths[i]) * static_cast<std::size_t>(font.Height))
                __builtin_trap();
        const zev::KitPicture sheet = zev::RenderGlyphSheet(font);
        if (sheet.Pixels.size() != static_cast<std::size_t>(sheet.Width) * static_cast<std::size_t>(sheet.Height))
            __builtin_trap();
    } catch (const zev::Error&) {
    }
    return 0;
}

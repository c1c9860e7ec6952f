/*
 * Lays a POG's bitmaps out in rows and decodes them into one 8-bit picture. A first pass only
 * fixes positions and the final size, so the pixel buffer is allocated once; a second pass decodes
 * each placed bitmap and copies it in. A bitmap that fails to decode is counted and the drawing
 * goes on.
 */
#include "core/images/PogSheet.h"

#include "core/base/Error.h"
#include "core/images/BitmapCodec.h"
#include "core/images/GamePaletteData.h"
#include "core/images/PogFile.h"

#include <algorithm>

namespace zev {

namespace {

constexpr int Gap = 2;

// Bitmap points into the parsed list, which must outlive the placements.
struct Placed {
    const Texture* Bitmap;
    int X, Y;
};

} // namespace

PogSheet DrawPogSheet(std::span<const std::uint8_t> bytes, const std::string& name, const TextureList& pigList)
{
    std::uint64_t dataStart = 0;
    const TextureList bitmaps = ParsePog(bytes, name, pigList, &dataStart);
    PogSheet sheet;
    sheet.Bitmaps = bitmaps.size();

    // Rows from left to right, a new row when the next bitmap would pass the sheet's width.
    std::vector<Placed> placed;
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (const auto& b : bitmaps) {
        const int w = b->Width, h = b->Height;
        // The x > 0 test keeps a bitmap wider than the sheet from wrapping forever onto empty
        // rows. Bitmaps 64 wide start at 0, 66 and so on to 528; the tenth would end at 594 + 64 =
        // 658, past 640, and wraps.
        if (x > 0 && x + w > PogSheetWidth) {
            x = 0;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        const int newWidth = std::max(width, x + w);
        const int newHeight = std::max(y + rowHeight, y + h);
        // Tested before placing, and the loop ends here, so the shown bitmaps are an unbroken run
        // from the start of the POG.
        if (static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) > PogSheetMaxPixels)
            break;
        placed.push_back({b.get(), x, y});
        width = newWidth;
        rowHeight = std::max(rowHeight, h);
        x += w + Gap;
    }
    sheet.Shown = placed.size();
    const int height = placed.empty() ? 0 : y + rowHeight;
    sheet.Picture.Width = width;
    sheet.Picture.Height = height;
    sheet.Picture.BitsPerPixel = 8;
    sheet.Picture.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);

    const GamePaletteData noHoardColours;
    for (const Placed& p : placed) {
        const Texture& t = *p.Bitmap;
        const std::size_t w = t.Width, h = t.Height;
        Bytes raw(w * h, 255);
        // A negative Offset is clamped only to keep this sum from wrapping; the test below still
        // refuses it.
        const std::uint64_t at = dataStart + static_cast<std::uint64_t>(std::max<std::int32_t>(t.Offset, 0));
        bool whole = false;
        try {
            if (t.Offset >= 0 && at < bytes.size())
                whole = DecodeBlock(bytes.subspan(static_cast<std::size_t>(at)), raw, PixelLayout::Raw, t, noHoardColours);
        } catch (const Error&) {
            // A block cut short counts among the damaged; the sheet shows it see-through.
        }
        if (!whole)
            ++sheet.Damaged;
        for (std::size_t row = 0; row < h; ++row)
            std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(row * w), w,
                        sheet.Picture.Pixels.begin() +
                            static_cast<std::ptrdiff_t>((static_cast<std::size_t>(p.Y) + row) * static_cast<std::size_t>(width) +
                                                        static_cast<std::size_t>(p.X)));
    }
    return sheet;
}

} // namespace zev

/*
 * Reads a 768-byte colour table, scales its colours to 8 bits and draws them as a sheet of 16 × 16
 * swatches.
 */
#include "core/content/PaletteFile.h"

#include "core/base/Error.h"

#include <algorithm>
#include <string>

namespace zev {

PaletteFile ReadPaletteFile(std::span<const std::uint8_t> bytes, std::string_view name)
{
    if (bytes.size() < PaletteBytes)
        ThrowFormat(name, "a palette needs " + std::to_string(PaletteBytes) + " colour bytes, the file has " +
                              std::to_string(bytes.size()), 0);
    PaletteFile file;
    std::copy_n(bytes.begin(), PaletteBytes, file.Colours.begin());
    // A partial table at the end is not counted: 9472 bytes give 8704 / 256 = 34 tables, and so do
    // 9500.
    file.FadeTables = (bytes.size() - PaletteBytes) / PaletteColours;
    return file;
}

std::array<std::uint8_t, PaletteBytes> PaletteTo8Bit(const Rgb6Table& colours)
{
    std::array<std::uint8_t, PaletteBytes> rgb{};
    // 63 becomes 252, while 64 × 4 = 256 would wrap to 0 in a byte, hence the cap.
    for (std::size_t i = 0; i < PaletteBytes; ++i)
        rgb[i] = static_cast<std::uint8_t>(colours[i] > 63 ? 255 : colours[i] * 4);
    return rgb;
}

KitPicture RenderSwatchSheet(const Rgb6Table& colours)
{
    KitPicture sheet;
    sheet.Width = 16 * SwatchSize;
    sheet.Height = 16 * SwatchSize;
    sheet.Pixels.resize(static_cast<std::size_t>(sheet.Width) * static_cast<std::size_t>(sheet.Height));
    // Pixel (40, 20) is in swatch column 2 of row 1 and gets index 1 × 16 + 2 = 18.
    for (int y = 0; y < sheet.Height; ++y)
        for (int x = 0; x < sheet.Width; ++x)
            sheet.Pixels[static_cast<std::size_t>(y * sheet.Width + x)] =
                static_cast<std::uint8_t>((y / SwatchSize) * 16 + x / SwatchSize);
    sheet.Palette = PaletteTo8Bit(colours);
    sheet.PaletteSize = static_cast<int>(PaletteColours);
    return sheet;
}

} // namespace zev

/*
 * Copies palette indices or 24-bit pixels row by row into Qt images, and gives a null image for an
 * empty size or too short a buffer. TextureImage decodes a stored bitmap and hands the result to
 * GameColourImage, while PictureImage takes its pixels as they are.
 */
#include "editor/images/TextureImage.h"

#include "core/images/BitmapCodec.h"

#include <algorithm>
#include <cstring>

namespace zev::editor {

namespace {

QList<QRgb> ColourTable(const Rgb8Table& rgb)
{
    QList<QRgb> table(256);
    for (std::size_t i = 0; i < 256; ++i)
        table[static_cast<qsizetype>(i)] = qRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return table;
}

} // namespace

QImage GameColourImage(std::span<const std::uint8_t> pixels, int width, int height, const GamePaletteData& game)
{
    // The signs are tested first, since a negative size cast to size_t would become a huge count.
    // A longer buffer passes and its extra bytes are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(ColourTable(game.RgbTable()));
    // Qt pads scan lines to a multiple of 4 bytes: a row of 5 pixels takes 8 in the image, so one
    // copy of the whole buffer would shift the later rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    return image;
}

QImage TextureImage(const BitmapSource& source, const Texture& texture, const GamePaletteData& game)
{
    if (texture.Width == 0 || texture.Height == 0)
        return {};
    const Bytes raw = DecodeToRaw(source, texture, game);
    return GameColourImage(raw, texture.Width, texture.Height, game);
}

QImage PictureImage(const KitPicture& picture)
{
    if (picture.Empty())
        return {};
    const std::size_t rowBytes = picture.RowBytes();
    if (picture.Pixels.size() < rowBytes * static_cast<std::size_t>(picture.Height))
        return {};
    QImage image(picture.Width, picture.Height,
                 picture.BitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (picture.BitsPerPixel == 8) {
        // Starts as zeros, so entries the picture's palette does not fill are black.
        Rgb8Table rgb{};
        std::copy(picture.Palette.begin(), picture.Palette.end(), rgb.begin());
        image.setColorTable(ColourTable(rgb));
    }
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(image.scanLine(y), picture.Pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    return image;
}

} // namespace zev::editor

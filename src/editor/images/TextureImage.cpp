#include "editor/images/TextureImage.h"

#include "core/images/BitmapCodec.h"
#include "core/shell/GamePalette.h"

#include <cstring>

namespace zev::editor {

namespace {

// The palette changes only when a main PIG is loaded, so its table is made once per change.
const QList<QRgb>& GameColourTable()
{
    static QList<QRgb> table;
    static std::uint32_t generation = ~0u;
    if (generation != GamePaletteGeneration() || table.isEmpty()) {
        table.resize(256);
        for (std::size_t i = 0; i < 256; ++i)
            table[static_cast<qsizetype>(i)] = qRgb(GameRGBTable[3 * i], GameRGBTable[3 * i + 1], GameRGBTable[3 * i + 2]);
        generation = GamePaletteGeneration();
    }
    return table;
}

} // namespace

QImage GameColourImage(std::span<const std::uint8_t> pixels, int width, int height)
{
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(GameColourTable());
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    return image;
}

QImage TextureImage(const BitmapSource& source, const TTexture& texture)
{
    if (texture.Width == 0 || texture.Height == 0)
        return {};
    const Bytes raw = DecodeToRaw(source, texture);
    return GameColourImage(raw, texture.Width, texture.Height);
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
        QList<QRgb> table(256);
        for (std::size_t i = 0; i < 256; ++i)
            table[static_cast<qsizetype>(i)] =
                qRgb(picture.Palette[3 * i], picture.Palette[3 * i + 1], picture.Palette[3 * i + 2]);
        image.setColorTable(table);
    }
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(image.scanLine(y), picture.Pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    return image;
}

} // namespace zev::editor

/*
 * Turns a decoded picture into a QImage that owns its pixels: 24-bit pictures are copied whole,
 * 8-bit ones keep their indices and get a colour table.
 */
#include "editor/hog/PictureImage.h"

#include <algorithm>

namespace zev::editor {

QImage ImageOfPicture(const KitPicture& picture, const std::array<std::uint8_t, 768>* colours, int transparent)
{
    if (picture.Empty())
        return {};
    const int w = picture.Width;
    const int h = picture.Height;
    if (picture.BitsPerPixel != 8) {
        QImage image(picture.Pixels.data(), w, h, static_cast<qsizetype>(picture.RowBytes()), QImage::Format_RGB888);
        return image.copy(); // the picture's buffer goes with it
    }
    QImage image(w, h, QImage::Format_Indexed8);
    // A given `colours` wins over the picture's own palette.
    const auto& table = colours ? *colours : picture.Palette;
    QList<QRgb> rgb(256);
    for (int i = 0; i < 256; ++i) {
        const auto k = static_cast<std::size_t>(3 * i);
        rgb[i] = i == transparent ? qRgba(0, 0, 0, 0) : qRgb(table[k], table[k + 1], table[k + 2]);
    }
    image.setColorTable(rgb);
    // Rows are copied singly because QImage pads each to four bytes: a width of 10 takes 12.
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), w,
                    image.scanLine(y));
    return image;
}

} // namespace zev::editor

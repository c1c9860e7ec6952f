#pragma once
// Game bitmaps and imported pictures as screen images: 8-bit indexed images whose colour table is
// the game palette (or the picture's own), so the pixels shown are exactly the indices stored.
#include "core/base/ImageKitPicture.h"
#include "core/images/GamePaletteData.h"
#include "core/images/Texture.h"

#include <QImage>

#include <cstdint>
#include <span>

namespace zev::editor {

// The bitmap decoded onto the game palette; a null image for a bitmap without pixels.
QImage TextureImage(const BitmapSource& source, const Texture& texture, const GamePaletteData& game);
// Pixels of `width` x `height` game colours, rows from the top.
QImage GameColourImage(std::span<const std::uint8_t> pixels, int width, int height, const GamePaletteData& game);
// An imported picture as it looks: 8-bit on its own colour table, or 24-bit.
QImage PictureImage(const KitPicture& picture);

} // namespace zev::editor

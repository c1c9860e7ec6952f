#pragma once
// The pictures of HOG entries (and the mission's contact sheet) as Qt images for the picture view.
#include "core/base/ImageKitPicture.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace zev::editor {

// The picture as a Qt image: indices keep their colours (the picture's own, or `colours` when it has
// none), `transparent` (-1 for none) becomes see-through.
QImage ImageOfPicture(const KitPicture& picture, const std::array<std::uint8_t, 768>* colours, int transparent);

} // namespace zev::editor

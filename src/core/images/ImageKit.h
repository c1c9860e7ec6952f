#pragma once
// The image kit: PCX, TGA and PNG files (and, for reading, whatever else GraphicsMagick reads)
// through GraphicsMagick++. 8-bit paletted pictures keep their indices and their colour table
// exactly, in both directions. BMP and GIF are not the kit's business: we have our own codecs.
#include "core/base/FileIo.h"
#include "core/images/Dib.h"
#include "core/base/ImageKitPicture.h"

#include <span>
#include <string>
#include <string_view>

namespace zev {

// The formats the kit writes, by upper-cased extension with its dot.
bool KitWritesExtension(std::string_view extUpper);

// Reads a picture file. Paletted files come back as 8-bit pictures with their table in file order;
// others as 24-bit, with per-pixel alpha when the file has any. IoError when the file cannot be
// read, FormatError when it is no picture the kit understands.
KitPicture ReadGraphicFile(const std::string& path);
// The same from bytes; `extUpper` (".TGA") names the format where the bytes cannot say it
// themselves (TGA has no signature). `name` appears in messages.
KitPicture ReadGraphicBytes(std::span<const std::uint8_t> bytes, std::string_view extUpper, std::string_view name);

// Writes an 8-bit picture as an 8-bit paletted PCX, TGA or PNG (chosen by the extension) with the
// same 256 colours in the same order. In PNG, colour 255 is fully transparent and every other
// colour opaque. Through a scratch file, so a failure leaves the target untouched.
void WriteGraphicFile(const std::string& path, const KitPicture& picture);
Bytes EncodeGraphic(const KitPicture& picture, std::string_view extUpper, std::string_view name = {});

// The 8-bit DIB as a picture (rows turned to top-down, colour table to RGB), and back.
KitPicture PictureFromDib(const Dib& dib);
Dib DibFromPicture(const KitPicture& picture);
void WriteGraphicFile(const std::string& path, const Dib& dib);

} // namespace zev

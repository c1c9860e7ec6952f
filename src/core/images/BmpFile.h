#pragma once
// BMP files: bitmaps written as 8-bit BMP on the game palette; BMP files read by one reader that
// parses the two headers once, checks them against the limits of what is asked of it, then takes
// one of two pixel paths: onto the game palette as an 8-bit DIB (uncompressed 1, 4, 8 and 24 bits
// with the 40-byte header, the classic reader), or as a picture of its own colours (also the
// larger headers, bit fields, 16 and 32 bits) for the import.
#include "core/base/ImageKitPicture.h"
#include "core/images/Dib.h"
#include "core/images/GamePaletteData.h"
#include "core/images/Texture.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zev {

inline constexpr std::string_view CompressedBmpMessage = "Compressed images not supported";

// File header, information header, colour table and pixels of the DIB.
Bytes DibToBmpBytes(const Dib& dib);
// Writes the texture as an 8-bit BMP on the game palette (through a scratch file).
void TextureToBmpFile(const BitmapSource& source, const std::string& fileName, const Texture& texture,
                      const GamePaletteData& game);

// Reads a BMP file onto the game palette. Nothing (after "Strange bitmap format (DescDibFromFile)")
// for bit counts other than 1, 4, 8 and 24; FormatError for files that cannot be a BMP at all.
std::optional<Dib> DescDibFromFile(const std::string& path, const GamePaletteData& game);
std::optional<Dib> DescDibFromBytes(std::span<const std::uint8_t> bytes, const std::string& name,
                                    const GamePaletteData& game);

// BMP files the classic reader does not take (larger headers, bit fields, 16 and 32 bits) as a
// picture of their own colours.
KitPicture ReadBmpPicture(std::span<const std::uint8_t> bytes, std::string_view name);

// The import's reader: a classic BMP onto the game palette, any other readable one as a picture of
// its own colours.
std::variant<Dib, KitPicture> ReadImportBmp(std::span<const std::uint8_t> bytes, std::string_view name,
                                            const GamePaletteData& game);

// A BMP we can read: "BM", at least 54 bytes and as long as its file header says, an information
// header of 40, 108 or 124 bytes; uncompressed 1, 4, 8, 16, 24 or 32 bits, or 16 or 32 bits with
// bit-field masks. Reports (information) "Compressed images not supported" for other compressions
// and "<path> is not a valid BMP bitmap file" for the rest.
bool BmpCheck(const std::string& path);
bool BmpCheckBytes(std::span<const std::uint8_t> bytes, const std::string& path);

} // namespace zev

#pragma once
// BMP files: bitmaps written as 8-bit BMP on the game palette, and any 1-, 4-, 8- or 24-bit
// uncompressed BMP read into an 8-bit DIB on the game palette.
#include "core/images/Dib.h"
#include "core/images/GamePaletteData.h"
#include "core/images/Texture.h"

#include <optional>
#include <span>
#include <string>

namespace zev {

// File header, information header, colour table and pixels of the DIB.
Bytes DibToBmpBytes(const Dib& dib);
// Writes the texture as an 8-bit BMP on the game palette (through a scratch file).
void TextureToBmpFile(const BitmapSource& source, const std::string& fileName, const TTexture& texture,
                      const GamePaletteData& game);

// Reads a BMP file onto the game palette. Nothing (after "Strange bitmap format (DescDIBFromFile)") for bit counts other
// than 1, 4, 8 and 24; FormatError for files that cannot be a BMP at all.
std::optional<Dib> DescDIBFromFile(const std::string& path, const GamePaletteData& game);
std::optional<Dib> DescDIBFromBytes(std::span<const std::uint8_t> bytes, const std::string& name,
                                    const GamePaletteData& game);

} // namespace zev

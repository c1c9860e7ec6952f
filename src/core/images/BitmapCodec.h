#pragma once
// The game's bitmap data blocks to pixels and back. A block is Width x Height palette indices, rows
// from the top, or (type1 bit 8) the run-length form: a 4-byte total size, a table of row sizes
// (1 byte each, 2 with type1 bit 32) and the rows, each ending in 0xE0.
#include "core/images/Dib.h"
#include "core/images/GamePaletteData.h"
#include "core/images/Texture.h"

#include <cstdint>
#include <span>

namespace zev {

// How decoded pixels lie: Raw, Width bytes per row, top row first; Dib, DibRowBytes(Width x 8)
// bytes per row, bottom row first (as a picture on the screen is built).
enum class PixelLayout { Raw, Dib };

// Expands the texture's data block into `destination`, which the caller has filled with 255, in
// the layout asked for. A corrupt compressed row is reported once ("Error reading
// compressed bitmap! x = ..., y = ...") and decoding stops there; the result is then false.
// Hoard bitmaps (with a Palette) come out on `game`, colour 255 kept; other bitmaps are on the game
// palette already and do not look at it.
bool DecodeBitmap(const BitmapSource& source, std::span<std::uint8_t> destination, PixelLayout layout,
                  const Texture& texture, const GamePaletteData& game);
// The same from a block already in hand.
bool DecodeBlock(std::span<const std::uint8_t> block, std::span<std::uint8_t> destination, PixelLayout layout,
                 const Texture& texture, const GamePaletteData& game);

// Width x Height bytes, rows from the top, 255 where decoding could not reach.
Bytes DecodeToRaw(const BitmapSource& source, const Texture& texture, const GamePaletteData& game);
// The texture as an 8-bit DIB on the game palette (what the editor makes its screen image from).
Dib TextureToDib(const BitmapSource& source, const Texture& texture, const GamePaletteData& game);

// The result of encoding, with the findings the caller applies to type1.
struct EncodedBitmap {
    Bytes Block;
    bool Compressed = false;
    bool WideTable = false; // only together with Compressed
    bool Transparent = false;
    bool SeeThrough = false;
    // type1 with the four flags set or cleared and every other bit kept.
    std::uint8_t ApplyFlags(std::uint8_t type1) const;
};

// The inverse of DecodeBitmap for an 8-bit DIB on the game palette: compressed when that is smaller
// than Width x Height, else the plain rows.
EncodedBitmap EncodeBitmap(const Dib& dib);
// How rows are encoded: Best takes whole rows at once with AVX-512 where the processor has it; Plain
// never does. Both give the same bytes.
enum class EncoderRows { Best, Plain };
// The same from raw pixels (width x height bytes, rows from the top).
EncodedBitmap EncodePixels(std::span<const std::uint8_t> raw, unsigned width, unsigned height,
                           EncoderRows way = EncoderRows::Best);

// Byte ranges between blocks; every range is checked.
void CopyBlock(std::span<const std::uint8_t> from, std::size_t fromOffset, std::span<std::uint8_t> to,
               std::size_t toOffset, std::size_t count);
void FillBlock(std::span<std::uint8_t> block, std::uint8_t value);

} // namespace zev

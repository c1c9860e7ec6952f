#pragma once
// Picture files to game bitmaps: which files are accepted, loading them (BMP and GIF by our own
// readers, everything else through the image kit), the rectangles of stretch and cut-out, the new
// picture on the game palette, and the changes to the record it replaces.
#include "core/images/BitmapCodec.h"
#include "core/images/BmpFile.h"
#include "core/images/ColourMatcher.h"
#include "core/images/Dib.h"
#include "core/base/ImageKitPicture.h"
#include "core/images/Texture.h"

#include <span>
#include <string>
#include <string_view>

namespace zev {

inline constexpr std::string_view NotAnImageMessage = "This file is not in a recognizable image format";

// BmpCheck (BmpFile.h) says which BMP files are taken.
// ".GIF", at least 6 bytes, "GIF" first; else "<path> is not a valid GIF file".
bool GifCheck(const std::string& path);
// The replace command's rule: ".BMP" passing BmpCheck, ".GIF" passing GifCheck, ".PCX", ".TGA" or
// ".PNG". Otherwise the warning "This file is not in a recognizable image format" (after the
// check's own message) and false.
bool AcceptImportFile(const std::string& path);

struct ImportPicture {
    KitPicture Picture;
    bool OnGamePalette = false; // indices are game colours already (BMP read onto the game palette)
    std::string Name;           // the file it came from, for the messages about it
};

// Loads the chosen picture by its extension (the last four characters, upper-cased); a classic BMP
// is read onto `game` unless `ownColours` asks for its colours as they stand (for a rule other than
// the plain one to work on). FormatError for a file that is no picture (or an empty one), IoError
// when it cannot be read.
ImportPicture LoadImportPicture(const std::string& path, const GamePaletteData& game, bool ownColours = false);
ImportPicture LoadImportPictureBytes(std::span<const std::uint8_t> bytes, std::string_view extUpper,
                                     std::string_view name, const GamePaletteData& game, bool ownColours = false);

inline constexpr int ImportAreaWidth = 640;
inline constexpr int ImportAreaHeight = 480;

struct ImportRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const ImportRect&) const = default;
};

struct ImportSettings {
    int Width = 64;
    int Height = 64;
    int XOffset = 0;
    int YOffset = 0;
    bool Stretch = true;
    // The dialog's start: the old size, no offsets, stretching.
    static ImportSettings For(const Texture& target);
};

// The spin edits' limits: width 1 … 640, height 1 … 480, offsets ±640 and ±480.
int ClampImportWidth(int v);
int ClampImportHeight(int v);
int ClampImportXOffset(int v);
int ClampImportYOffset(int v);

// The whole picture when stretching, else Width × Height at the offsets.
ImportRect ImportSourceRect(const ImportSettings& s, int pictureWidth, int pictureHeight);
// Centred in the 640 × 480 working area.
ImportRect ImportDestRect(const ImportSettings& s);

// The Width × Height picture (nearest pixel, so paletted sources keep their indices) as an 8-bit
// DIB on the game palette. Pixels outside the picture and fully transparent ones become 255; a
// paletted picture whose colour table is the game palette keeps its indices (254 and 255 with them);
// every other colour goes through the matcher, which never gives 254 or 255.
Dib MakeImportDib(const ImportPicture& picture, const ImportSettings& s, const ColourMatcher& matcher);
// By the plain rule.
Dib MakeImportDib(const ImportPicture& picture, const ImportSettings& s, const GamePaletteData& game);

// The Width × Height picture as MakeImportDib samples it, in its own colours: red, green, blue per
// pixel from the top, and an alpha per pixel that is 0 outside the picture and where it is fully
// transparent, 255 elsewhere.
struct ImportSample {
    unsigned Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb, Alpha;
};
ImportSample SampleImportPicture(const ImportPicture& picture, const ImportSettings& s);

// How the first `entries` colours (red, green, blue) of a palette are the game palette's: in its
// order, with colour 255 first and the others after it (the PNG files this program writes where
// colour 255 shows, whose transparency chunk is then one entry long; `firstSeeThrough`: pixels of
// entry 0 are see-through), or not at all.
enum class GamePaletteOrder { None, Same, SeeThroughFirst };
GamePaletteOrder GamePaletteOrderOf(std::span<const std::uint8_t> rgb, std::size_t entries,
                                    const GamePaletteData& game, bool firstSeeThrough);

// The record after a replacement: Offset 0, the new size in all its forms, Data from EncodeBitmap,
// the encoder's four flags in type1; names, frame, type2 and oldIndex kept.
void ApplyImport(Texture& target, const Dib& importDib);

} // namespace zev

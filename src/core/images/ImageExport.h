#pragma once
// Game bitmaps to picture files: the file names the export suggests, single bitmaps, and
// animations as one looping GIF or as one file per frame. BMP and GIF through our own writers,
// PCX, TGA and PNG through the image kit.
#include "core/base/Limits.h"
#include "core/base/ImageKitPicture.h"
#include "core/images/Texture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

enum class ExportFormat { Bmp, Gif, Pcx, Tga, Png };

// ".bmp", ".gif", ".pcx", ".tga", ".png".
std::string ExportExtension(ExportFormat format);
// "BMP", "GIF", ... (the dialog's filter and title use it).
std::string ExportFormatName(ExportFormat format);
// From "gif", "GIF" or ".gif"; nothing for anything else.
std::optional<ExportFormat> ExportFormatFromText(std::string_view text);


struct ExportOptions {
    ExportFormat Format = ExportFormat::Gif;
    bool Transparent = true; // GIF: colour 255 is the transparent colour
    bool Animations = true;  // "Save as animations": GIF only, an animation becomes one file
    bool Separate = false;   // "Save as separate images"
    std::uint16_t Delay = 10; // hundredths of a second between frames
    // An animation is saved as one file.
    bool OneAnimatedFile() const { return Format == ExportFormat::Gif && Animations; }
};

// s itself up to 5 characters, else its first 4 and its last: "effect3" gives "effe3".
std::string ShortenName(std::string_view s);
// The two-digit frame number NN of a frame byte: 64 gives "01".
std::string FrameNumberText(int frame);
// The delay field's rule: no number or 0 gives "0", above 32760 "32760".
std::string NormaliseDelay(std::string_view text);
// A click on the delay's spin button: normalised first, then up by 1 (not past 32760) or down by 1
// (not below 0).
enum class DelayStep { Down, Up };
std::string SpinDelay(std::string_view text, DelayStep step);

// What a row of the Image Manager's list stands for, and so what is saved and how it is named
// (the tool's export treats each bitmap as the row it would have).
enum class ImageRow {
    Bitmap,    // a bitmap on its own
    Animation, // the row of an animation's first frame (frame 64, not expanded): all its frames
    Frame,     // one frame of an animation, as an expanded frame row
};

// Whether SaveTexture writes the information text for the user into its result.
enum class SaveMessage { Silent, Told };

// The default file name (no directory). The bitmap's name comes from a game file, so a name that
// could leave the chosen folder is refused (FormatError naming `source`).
std::string SuggestFileName(const Texture& texture, ImageRow row, const ExportOptions& options,
                            std::string_view source = {});
// The name no two bitmaps share: the game's own frame naming NAME#N (N from 0) for a frame on its
// own, the whole bitmap name otherwise.
std::string EngineFileName(const Texture& texture, ImageRow row, const ExportOptions& options,
                           std::string_view source = {});

// The frames of the animation that starts at `first`, as the Image Manager's name list holds them:
// sorted by name (without regard to case) and three-digit frame, walked from `first` while the
// frames run 64, 65, 66, ... in sequence (none for a still).
std::vector<const Texture*> AnimationFrames(const TextureList& bitmaps, const Texture& first);

struct SaveResult {
    std::vector<std::string> Files; // every file written
    int Frames = 0;                 // frames saved (1 for a single picture)
    std::string Base;               // the frame files' base name (animations)
    std::string Message;            // the information text to show afterwards, or empty
};

// Writes one bitmap, or for an animation row all frames of the animation it starts, to `fileName`
// in the chosen format. Frames are found in `bitmaps`; data is read from `source`; the pictures are
// on `game`. The message of a separate-images save is filled in when it is to be told.
SaveResult SaveTexture(const Texture& texture, const std::string& fileName, ImageRow row,
                       const ExportOptions& options, const BitmapSource& source, const TextureList& bitmaps,
                       const GamePaletteData& game, SaveMessage message);

// "5 frames saved to disk (effe3_01 to effe3_05)."
std::string FramesSavedMessage(int frames, std::string_view base);
// "3 images saved to disk."
std::string ImagesSavedMessage(int selected);
// The question before the frames of an animation are saved one by one.
std::string ConfirmFramesMessage();

// The bitmap as an 8-bit picture on the game palette, rows from the top.
KitPicture TexturePicture(const BitmapSource& source, const Texture& texture, const GamePaletteData& game);

} // namespace zev

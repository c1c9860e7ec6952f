#pragma once
// Pictures named after the PIG's bitmaps, made into the records of a POG: what "pog build" and the
// editor's per-level import share.
#include "core/images/ColourMatcher.h"
#include "core/images/GamePaletteData.h"
#include "core/images/PogFile.h"
#include "core/images/Texture.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// The frame byte of "N" (the game's frame naming counts from 0), or 0 when it is no such number.
int EngineFrameOf(std::string_view digits);

// The bitmap a picture file is named after: NAME for a still (or, for an animation, all of it),
// NAME#N for frame N counted from 0 (the game's own naming, as pig export writes it), NAME_NN for
// frame NN counted from 1 (NAME whole, or shortened to five characters as the Image Manager writes it).
// `whole` says the file stands for the whole animation that starts at the bitmap. FormatError naming
// the picture when it fits none or two.
const Texture* BitmapForPicture(const TextureList& bitmaps, const std::string& picture, std::size_t& index, bool& whole);

// A folder given as a picture: its numbered pictures are an animation's frames (a link to a folder
// counts, as the shell sees it).
bool IsFramesFolder(const std::string& path);

// FormatError naming the picture when it is of no kind an import reads.
void RequireImportable(const std::string& picture);

// A POG of `pictures` matched against `palette`, each picture replacing the bitmap of its name in
// `bitmaps` (the main PIG's; an animation's every frame for a picture or folder named after it).
PogDocument PogFromPictures(const std::vector<std::string>& pictures, const TextureList& bitmaps,
                            const GamePaletteData& palette, const MatchOptions& matching);

} // namespace zev

#pragma once
// Animations imported whole: an animated GIF, an APNG or a folder of numbered pictures replaces
// every frame of an animation in one step, each frame by the same size rules and colour matcher.
#include "core/images/ColourMatcher.h"
#include "core/images/ImageImport.h"
#include "core/images/Texture.h"

#include <string>
#include <vector>

namespace zev {

// A folder, a GIF of more than one image, or an APNG.
bool IsAnimationPicture(const std::string& path);

// The frames in order: the images of a GIF or APNG, or the pictures of a folder sorted by the
// number their names end in (name#0.png, name_01.bmp, 7.pcx ...). A single picture gives one frame.
// FormatError when there are none, or when two pictures of a folder have one number.
std::vector<ImportPicture> LoadAnimationFrames(const std::string& path, const GamePaletteData& game,
                                               bool ownColours = false);

// Replaces `frames` (the animation's records, first frame first) with the pictures, each made by
// MakeImportDib with `settings`. Refused, with both counts, unless there are as many pictures as
// frames; nothing changes then.
void ImportAnimation(const std::vector<Texture*>& frames, const std::vector<ImportPicture>& pictures,
                     const ImportSettings& settings, const ColourMatcher& matcher, std::string_view source);

} // namespace zev

#pragma once
// What the picture commands (pig export, pig replace, pog build, image quantize) share.
#include "core/images/ColourMatcher.h"
#include "core/images/GamePaletteData.h"
#include "core/images/PigFile.h"
#include "core/images/PicturesToPog.h"
#include "core/images/PogFile.h"
#include "tool/ToolSupport.h"

#include <optional>
#include <string>

namespace zev::tool {

// The game palette named by --palette (HOG[:ENTRY], a .256 file or 768 bytes of palette), the entry
// defaulting to the PIG's name with ".256"; without the option our own fallback palette.
// PigExportCommand.cpp.
GamePaletteData ToolPalette(const std::optional<std::string>& option, const std::string& pigPath);

// --match nearest|perceptual and --dither none|floyd-steinberg|ordered; the plain rule without them.
// ImageKitCommands.cpp.
MatchOptions ToolMatchOptions(const ParsedArgs& args);

// `pog build --mission MISSION --pig PIG PICTURES...`: one POG per level, matched against the palette
// the level is drawn in, into the mission's HOG. MissionPogCommand.cpp.
int MissionPogBuild(const ParsedArgs& args);

} // namespace zev::tool
